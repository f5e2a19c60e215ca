// A Graph API answer (status and body) through the reader of one request, chosen at build time by
// FUZZ_ANSWER: media, insights, account, followers or renewal.
#include "FuzzEnvironment.h"
#include "graph/APIError.h"
#include "graph/GraphRequests.h"
#include "graph/InstagramAPI.h"

#include <QDateTime>
#include <QJsonDocument>

#include <cmath>

namespace {

const QString kToken = QStringLiteral("IGAAfuzz-token");
const InstagramAPI::Parameters kParameters{{QStringLiteral("access_token"), kToken},
                                           {QStringLiteral("input_token"), kToken}};

void readMedia(const QJsonObject& answer)
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'750'000'000, Qt::UTC);
    const QList<QJsonObject> items = InstagramAPI::mediaItemsIn(answer, 40);
    for (const QJsonObject& item : items) {
        const std::optional<Post> post = InstagramAPI::postFrom(item, now);
        if (!post)
            continue;
        FUZZ_CHECK(post->timestamp.isValid());
        FUZZ_CHECK(!post->thumbURL || post->thumbURL->isValid());
        // The post's JSON form is always valid JSON that reads back as an object.
        const QByteArray written = QJsonDocument(post->toJson()).toJson(QJsonDocument::Compact);
        FUZZ_CHECK(QJsonDocument::fromJson(written).isObject());
    }
}

void readInsights(const QJsonObject& answer)
{
    Post post;
    InstagramAPI::applyInsights(post, InstagramAPI::readInsights(answer));
    FUZZ_CHECK(!post.skipRate || std::isfinite(*post.skipRate));
    const QByteArray written = QJsonDocument(post.toJson()).toJson(QJsonDocument::Compact);
    FUZZ_CHECK(QJsonDocument::fromJson(written).isObject());
}

void readAccount(const QJsonObject& answer)
{
    const QString root = QStringLiteral("https://graph.facebook.com/v24.0");
    if (auto account = InstagramAPI::linkedAccountIn(answer, root, kToken))
        FUZZ_CHECK(account->token == kToken);
    if (auto account = InstagramAPI::facebookMeAccountIn(answer, root, kToken))
        FUZZ_CHECK(answer.contains(QLatin1String("username")));
    for (const QString& id : InstagramAPI::candidateIDs(answer))
        (void)InstagramAPI::endpoint(root, {id});
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzEnvironment(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the status: mostly 200, sometimes an error status.
    const int status = data[0] < 200 ? 200 : 300 + data[0];
    const QByteArray body(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    try {
        const QJsonObject answer = InstagramAPI::readAnswer(status, body, kParameters);
        const QString answerKind = QStringLiteral(FUZZ_ANSWER);
        if (answerKind == u"media") {
            readMedia(answer);
        } else if (answerKind == u"insights") {
            readInsights(answer);
        } else if (answerKind == u"account") {
            readAccount(answer);
        } else if (answerKind == u"followers") {
            if (const auto count = InstagramAPI::followersIn(answer))
                FUZZ_CHECK(answer.value(QLatin1String("followers_count")).isDouble());
        } else if (answerKind == u"renewal") {
            FUZZ_CHECK(!InstagramAPI::renewedTokenIn(answer).trimmed().isEmpty());
        }
    } catch (const APIError& error) {
        // The server's error text reaches the user: never with the token in it.
        FUZZ_CHECK(!error.message.contains(kToken));
    }
    return 0;
}
