#include "base/DiagnosticLog.h"
#include "graph/APIError.h"
#include "graph/GraphJson.h"
#include "graph/GraphRequests.h"
#include "graph/InstagramAPI.h"
#include <QCoreApplication>

namespace InstagramAPI {

namespace {

QString usernameIn(const QJsonObject& object)
{
    return GraphJson::text(object, QStringLiteral("username")).value_or(QString());
}

} // namespace

// Ids named by the token's Instagram scopes, then the remembered one; each once, first place kept.
QStringList candidateIDs(const std::optional<QJsonObject>& debugAnswer,
                         const std::optional<QString>& remembered)
{
    QStringList ids;
    if (debugAnswer) {
        const QJsonObject data = debugAnswer->value(QLatin1String("data")).toObject();
        for (const QJsonObject& scope : GraphJson::objects(data.value(QLatin1String("granular_scopes")))) {
            const QString name = GraphJson::text(scope, QStringLiteral("scope")).value_or(QString());
            if (name.startsWith(QLatin1String("instagram"), Qt::CaseSensitive))
                ids += GraphJson::texts(scope.value(QLatin1String("target_ids")));
        }
    }
    if (remembered)
        ids.append(*remembered);
    ids.removeDuplicates();
    return ids;
}

std::optional<IGAccount> linkedAccountIn(const QJsonObject& pagesAnswer, const QString& root,
                                         const QString& token)
{
    for (const QJsonObject& page : GraphJson::objects(pagesAnswer.value(QLatin1String("data")))) {
        const QJsonObject linked = page.value(QLatin1String("instagram_business_account")).toObject();
        if (auto id = GraphJson::text(linked, QStringLiteral("id")))
            return IGAccount{root, *id, usernameIn(linked), token};
    }
    return std::nullopt;
}

std::optional<IGAccount> facebookMeAccountIn(const QJsonObject& answer, const QString& root,
                                             const QString& token)
{
    if (auto id = GraphJson::text(answer, QStringLiteral("id"));
        id && answer.contains(QLatin1String("username")))
        return IGAccount{root, *id, usernameIn(answer), token};
    return std::nullopt;
}

QCoro::Task<Resolution> resolveAccount(QString token, std::optional<QString> remembered)
{
    // One arg() call: a "%2" among the token's first characters must stay text.
    DiagnosticLog::write(QStringLiteral("--- resolving account (token type %1..., length %2)")
                             .arg(token.left(3), QString::number(token.size())));
    ProbeOutcomes outcomes;
    const QString fields = QStringLiteral("fields");
    const QString accessToken = QStringLiteral("access_token");

    // 1. A token of the Instagram API.
    const Parameters instagramMe{{accessToken, token}, {fields, QStringLiteral("user_id,username")}};
    if (auto me = co_await attempt(QStringLiteral("instagram /me"), instagramRoot() + QStringLiteral("/me"),
                                   instagramMe, &outcomes);
        me && me->contains(QLatin1String("username")))
        co_return {IGAccount{instagramRoot(), QStringLiteral("me"), usernameIn(*me), token}, std::nullopt};

    // 2. A Facebook user token: the first page with a linked Instagram account.
    const Parameters pages{{accessToken, token},
                           {fields, QStringLiteral("name,instagram_business_account{id,username}")},
                           {QStringLiteral("limit"), QStringLiteral("100")}};
    if (auto answer = co_await attempt(QStringLiteral("facebook /me/accounts"),
                                       facebookRoot() + QStringLiteral("/me/accounts"), pages, &outcomes)) {
        if (auto account = linkedAccountIn(*answer, facebookRoot(), token))
            co_return {*account, std::nullopt};
    }

    // 3 and 4. Accounts the token was granted for, and the one that worked before.
    const Parameters debug{{accessToken, token}, {QStringLiteral("input_token"), token}};
    const auto granted = co_await attempt(QStringLiteral("facebook /debug_token"),
                                          facebookRoot() + QStringLiteral("/debug_token"), debug, &outcomes);
    const Parameters candidate{{accessToken, token}, {fields, QStringLiteral("id,username")}};
    for (const QString& id : candidateIDs(granted, remembered)) {
        const QString address = endpoint(facebookRoot(), {id});
        const auto account =
            co_await attempt(QStringLiteral("facebook /") + id, address, candidate, &outcomes);
        if (auto username = account ? GraphJson::text(*account, QStringLiteral("username")) : std::nullopt)
            co_return {IGAccount{facebookRoot(), id, *username, token}, id};
    }

    // 5. A token issued for the Instagram account itself on the Facebook host.
    const Parameters facebookMe{{accessToken, token}, {fields, QStringLiteral("id,username,name")}};
    if (auto me = co_await attempt(QStringLiteral("facebook /me"), facebookRoot() + QStringLiteral("/me"),
                                   facebookMe, &outcomes)) {
        if (auto account = facebookMeAccountIn(*me, facebookRoot(), token))
            co_return {*account, std::nullopt};
    }

    // 6. Only for the log: what the token may do.
    const Parameters permissions{{accessToken, token}};
    co_await attempt(QStringLiteral("facebook /me/permissions"),
                     facebookRoot() + QStringLiteral("/me/permissions"), permissions, &outcomes);
    // Why nothing was found: the log holds each probe's own answer.
    if (outcomes.rateLimited)
        throw APIError(QStringLiteral("Instagram limited the requests of account resolution"),
                       APIError::Kind::rateLimited);
    if (outcomes.unanswered > 0)
        throw TransportError(QStringLiteral("No answer to %1 of the account probes; the last: %2")
                                 .arg(QString::number(outcomes.unanswered), outcomes.lastUnanswered),
                             true);
    if (outcomes.answered > 0 && outcomes.tokenRefusals == outcomes.answered)
        throw APIError(QStringLiteral("Every Graph API host refused the token"),
                       outcomes.tokenExpired ? APIError::Kind::tokenExpired : APIError::Kind::tokenRefused);
    //: %1 is the path of the diagnostic log file.
    throw APIError(QCoreApplication::translate(
                       "InstagramAPI", "Couldn't find your Instagram account with this token. Details "
                                       "are in %1.")
                       .arg(DiagnosticLog::pathForUser()),
                   APIError::Kind::noAccount);
}

} // namespace InstagramAPI
