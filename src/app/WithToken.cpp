#include "app/WithToken.h"

#include "desktop/Settings.h"
#include "store/StoredToken.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <unistd.h>

namespace {

TokenInput refused(const QString& reason)
{
    return {std::nullopt, reason + QStringLiteral(" Nothing was stored.")};
}

TokenInput refused(const char* reason)
{
    return refused(QString::fromUtf8(reason));
}

TokenInput readFailed(int error)
{
    switch (error) {
    case EBADF:
        return refused("Standard input is closed.");
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
        return refused("Standard input does not wait for its writer and had nothing to read yet.");
    case EINTR:
        return refused("Reading standard input was interrupted.");
    default:
        return refused(QStringLiteral("Could not read standard input: %1.").arg(qt_error_string(error)));
    }
}

} // namespace

TokenInput readTokenInput(const QByteArray& bytes)
{
    if (bytes.size() > StoredToken::maxBytes)
        return refused("The input is larger than 64 KiB, which no access token is.");
    if (bytes.contains('\0'))
        return refused("The input holds a NUL byte, which no access token does.");
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return refused("The input is not UTF-8 text.");
    if (text.startsWith(QChar::ByteOrderMark)) // some editors save one in front of the token
        text.remove(0, 1);

    // Any line break counts, a lone CR as well: two tokens on "one line" would be stored as one.
    static const QRegularExpression lineBreak(QStringLiteral(R"(\r\n|[\n\r\v\f\x{85}\x{2028}\x{2029}])"));
    QString token;
    for (const QString& line : text.split(lineBreak)) {
        if (line.trimmed().isEmpty())
            continue;
        if (!token.isEmpty())
            return refused("The input has more than one line; give only the token.");
        token = line.trimmed();
    }
    return {token, {}};
}

TokenInput readTokenFrom(int fd)
{
    // Never more than one byte past the limit, which is enough to refuse it.
    QByteArray bytes;
    char buffer[4096];
    while (bytes.size() <= StoredToken::maxBytes) {
        const size_t wanted = std::min(sizeof buffer, size_t(StoredToken::maxBytes + 1 - bytes.size()));
        const ssize_t got = ::read(fd, buffer, wanted);
        if (got < 0)
            return readFailed(errno);
        if (got == 0)
            break;
        bytes.append(buffer, got);
    }
    return readTokenInput(bytes);
}

int runWithToken(const TokenInput& parsed)
{
    if (!parsed.token) {
        std::fprintf(stderr, "tallywick: %s\n", qPrintable(parsed.refusal));
        return 1;
    }
    const bool signOut = parsed.token->isEmpty();
    if (!QCoro::waitFor(StoredToken::replace(*parsed.token))) {
        const QString message =
            signOut ? StoredToken::noKeyringToRemoveMessage : StoredToken::noKeyringMessage;
        std::fprintf(stderr, "tallywick: %s\n", qPrintable(message));
        return 1;
    }
    if (signOut) {
        // The remembered account belongs to the token that just went.
        Settings::removeIgUserID();
        std::printf("Signed out: no token is stored any more.\n");
    } else {
        std::printf("Stored the token in the keyring; Tallywick uses it from its next refresh.\n");
    }
    return 0;
}
