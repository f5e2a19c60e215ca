#include "relay/SignedState.h"

#include <QMessageAuthenticationCode>

namespace SignedState {

namespace {

constexpr qsizetype kAppStateLength = 36;
constexpr qsizetype kMaxSecondsDigits = 12;
constexpr auto kBase64 = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

// Bound to this use, so that a key shared with anything else signs nothing that passes here.
QByteArray signature(QStringView signedPart, const QByteArray& key)
{
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, key);
    mac.addData("tallywick-relay state 1\n");
    mac.addData(signedPart.toLatin1());
    return mac.result();
}

bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return difference == 0;
}

bool isDigits(QStringView text)
{
    if (text.isEmpty() || text.size() > kMaxSecondsDigits || (text.size() > 1 && text.front() == u'0'))
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace

bool isAppState(QStringView state)
{
    if (state.size() != kAppStateLength)
        return false;
    for (qsizetype i = 0; i < state.size(); ++i) {
        const QChar c = state.at(i);
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? c != u'-' : !((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F')))
            return false;
    }
    return true;
}

QString sign(const QString& appState, const QDateTime& issued, const QByteArray& key)
{
    const QString signedPart = appState + u'.' + QString::number(issued.toSecsSinceEpoch());
    return signedPart + u'.' + QString::fromLatin1(signature(signedPart, key).toBase64(kBase64));
}

std::optional<QString> open(QStringView state, const QDateTime& now, const QList<QByteArray>& keys)
{
    const qsizetype firstDot = state.indexOf(u'.');
    const qsizetype lastDot = state.lastIndexOf(u'.');
    if (firstDot != kAppStateLength || lastDot == firstDot)
        return std::nullopt;
    const QStringView appState = state.left(firstDot);
    const QStringView seconds = state.mid(firstDot + 1, lastDot - firstDot - 1);
    if (!isAppState(appState) || !isDigits(seconds))
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(state.mid(lastDot + 1).toLatin1(),
                                                        kBase64 | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;

    // Every key is tried, so the time taken tells nothing about which one matched.
    const QStringView signedPart = state.left(lastDot);
    bool signedByUs = false;
    for (const QByteArray& key : keys)
        signedByUs |= sameBytes(signature(signedPart, key), *decoded);
    if (!signedByUs)
        return std::nullopt;

    const qint64 issued = seconds.toLongLong();
    const qint64 at = now.toSecsSinceEpoch();
    if (issued < at - qint64(kLifetime.count()) || issued > at + qint64(kClockSkew.count()))
        return std::nullopt;
    return appState.toString();
}

} // namespace SignedState
