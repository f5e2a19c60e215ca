#include "app/WithToken.h"

#include "desktop/Settings.h"
#include "store/StoredToken.h"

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

} // namespace

TokenInput readTokenInput(const QByteArray& bytes)
{
    TokenInput parsed = StoredToken::parse(bytes);
    if (!parsed.token)
        parsed.refusal += QStringLiteral(" Nothing was stored.");
    return parsed;
}

int runWithToken(QIODevice& input)
{
    const TokenInput parsed = readTokenInput(readAtMost(input, StoredToken::maxBytes));
    if (!parsed.token) {
        std::fprintf(stderr, "tallywick: %s\n", qPrintable(parsed.refusal));
        return 1;
    }
    const bool signOut = parsed.token->isEmpty();
    const StoredToken::Outcome stored = QCoro::waitFor(StoredToken::replace(*parsed.token));
    if (!stored) {
        std::fprintf(stderr, "tallywick: %s\n", qPrintable(stored.problem));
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
