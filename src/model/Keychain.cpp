#include "model/Keychain.h"

#include <QLoggingCategory>
#include <QStringDecoder>

#include <QCoro/QCoroSignal>

#include <qt6keychain/keychain.h>

#include <memory>

namespace {

Q_LOGGING_CATEGORY(lcKeychain, "tallywick.keychain")

const QString kService = QStringLiteral("Tallywick");
const QString kKey = QStringLiteral("instagram-token");

template <typename Job> std::unique_ptr<Job> makeJob()
{
    auto job = std::make_unique<Job>(kService);
    job->setKey(kKey);
    // The job lives in the awaiting coroutine's frame, not until the event loop gets to it.
    job->setAutoDelete(false);
    // Without a keyring the token must not land in a plain settings file instead.
    job->setInsecureFallback(false);
    return job;
}

// Runs a job to its end. start() only queues it, so the wait is in place before it can finish.
QCoro::Task<void> run(QKeychain::Job* job)
{
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
}

QCoro::Task<bool> removeItem()
{
    const auto job = makeJob<QKeychain::DeletePasswordJob>();
    co_await run(job.get());
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound) {
        qCWarning(lcKeychain) << "could not remove the token from the keyring:" << job->errorString();
        co_return false;
    }
    co_return true;
}

} // namespace

namespace Keychain {

QCoro::Task<std::optional<QString>> load()
{
    const auto job = makeJob<QKeychain::ReadPasswordJob>();
    co_await run(job.get());
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError) {
        qCWarning(lcKeychain) << "the keyring could not be reached:" << job->errorString();
        co_return std::nullopt;
    }

    // Stateless: a truncated sequence at the end is an error too. A leading BOM belongs to the token.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString token = utf8.decode(job->binaryData());
    if (utf8.hasError()) {
        qCWarning(lcKeychain) << "the stored token is not valid UTF-8; ignoring it";
        co_return std::nullopt;
    }
    co_return token;
}

QCoro::Task<bool> save(QString token)
{
    // Replace, never update: at most one item, and a failed add leaves none behind.
    co_await removeItem();

    const auto job = makeJob<QKeychain::WritePasswordJob>();
    job->setBinaryData(token.toUtf8());
    co_await run(job.get());
    if (job->error() != QKeychain::NoError) {
        qCWarning(lcKeychain) << "could not store the token in the keyring:" << job->errorString();
        co_return false;
    }
    co_return true;
}

QCoro::Task<bool> remove()
{
    co_return co_await removeItem();
}

} // namespace Keychain
