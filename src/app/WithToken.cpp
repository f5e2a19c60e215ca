#include "app/WithToken.h"

#include "store/Store.h"

#include <QSettings>

#include <QCoro/QCoroTask>

#include <cstdio>

int runWithToken(QIODevice& input)
{
    QString text = QString::fromUtf8(input.readAll());
    if (text.startsWith(QChar::ByteOrderMark)) // some editors save one in front of the token
        text.remove(0, 1);
    const bool signOut = text.trimmed().isEmpty();
    if (!QCoro::waitFor(Store::storeToken(text))) {
        const QString message =
            signOut ? QStringLiteral("Couldn't remove the token: no keyring is available. Start your "
                                     "desktop's keyring (Secret Service) and try again.")
                    : Store::noKeyringMessage;
        std::fprintf(stderr, "tallywick: %s\n", qPrintable(message));
        return 1;
    }
    if (signOut) {
        // The remembered account belongs to the token that just went.
        QSettings(QStringLiteral("Tallywick"), QStringLiteral("Tallywick"))
            .remove(QStringLiteral("igUserID"));
        std::printf("Signed out: no token is stored any more.\n");
    } else {
        std::printf("Stored the token in the keyring; Tallywick uses it from its next refresh.\n");
    }
    return 0;
}
