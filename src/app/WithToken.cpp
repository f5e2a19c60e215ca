#include "app/WithToken.h"

#include "desktop/Settings.h"
#include "store/StoredToken.h"
#include <QStringDecoder>

#include <QCoro/QCoroTask>

#include <cstdio>

namespace {

// Reads to the end, but never keeps more than one byte past the limit.
QByteArray readAtMost(QIODevice& input, qsizetype limit)
{
    QByteArray bytes;
    while (bytes.size() <= limit) {
        const QByteArray chunk = input.read(limit + 1 - bytes.size());
        if (chunk.isEmpty())
            break;
        bytes += chunk;
    }
    return bytes;
}

TokenInput refused(const char* reason)
{
    return {std::nullopt, QString::fromUtf8(reason) + QStringLiteral(" Nothing was stored.")};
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

    QString token;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty())
            continue;
        if (!token.isEmpty())
            return refused("The input has more than one line; give only the token.");
        token = line.trimmed();
    }
    return {token, {}};
}

int runWithToken(QIODevice& input)
{
    const TokenInput parsed = readTokenInput(readAtMost(input, StoredToken::maxBytes));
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
