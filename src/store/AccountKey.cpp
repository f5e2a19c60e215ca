#include "store/AccountKey.h"

QString accountKey(const IGAccount& account)
{
    if (account.userID == QLatin1String("me"))
        return QStringLiteral("@") + account.username;
    return account.userID;
}
