/*
 * Takes a token from a descriptor and puts it in the store, or signs out when the input is empty.
 * Reading and storing are separate steps joined by a TokenInput, so the input can be read before
 * the application object exists and acted on once it does. A refusal travels in the same value and
 * is printed by runWithToken, which then leaves the stored token alone.
 */
#include "app/WithToken.h"

#include "store/StoredToken.h"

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
    TokenInput parsed = StoredToken::parse(bytes);
    if (!parsed.token)
        parsed.refusal += QStringLiteral(" Nothing was stored.");
    return parsed;
}

TokenInput readTokenFrom(int fd)
{
    // Never more than one byte past the limit, which is enough to refuse it.
    QByteArray bytes;
    char buffer[4096];
    while (bytes.size() <= StoredToken::maxBytes) {
        // The loop condition keeps this at one or more, so a read of zero can only mean the end.
        // With exactly maxBytes held, one more byte is asked for: none means the input fits.
        const size_t wanted = std::min(sizeof buffer, size_t(StoredToken::maxBytes + 1 - bytes.size()));
        const ssize_t got = ::read(fd, buffer, wanted);
        // Bytes already read are dropped, as a token cut short must not be stored.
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
    // An empty token is a request to sign out; a refused input has no token at all and returned
    // above.
    const bool signOut = parsed.token->isEmpty();
    // waitFor spins an event loop until the task ends, so the application object must exist by
    // now.
    const StoredToken::Outcome stored =
        QCoro::waitFor(signOut ? StoredToken::signOut() : StoredToken::replace(*parsed.token));
    if (!stored) {
        std::fprintf(stderr, "tallywick: %s\n", qPrintable(stored.problem));
        return 1;
    }
    if (signOut) {
        std::printf("Signed out: no token is stored any more.\n");
    } else {
        std::printf("Stored the token in the keyring; Tallywick uses it from its next refresh.\n");
    }
    return 0;
}
