#include "desktop/Settings.h"

#include <QSettings>

namespace Settings {

namespace {

const QString kTokenRefreshedAt = QStringLiteral("tokenRefreshedAt");
const QString kIgUserID = QStringLiteral("igUserID");

QSettings open()
{
    return QSettings(QStringLiteral("Tallywick"), QStringLiteral("Tallywick"));
}

} // namespace

std::optional<QDateTime> tokenRefreshedAt()
{
    const QVariant value = open().value(kTokenRefreshedAt);
    if (value.typeId() != QMetaType::QDateTime)
        return std::nullopt;
    const QDateTime time = value.toDateTime();
    return time.isValid() ? std::optional(time) : std::nullopt;
}

void setTokenRefreshedAt(const QDateTime& time)
{
    open().setValue(kTokenRefreshedAt, time.toUTC());
}

std::optional<QString> igUserID()
{
    const QVariant value = open().value(kIgUserID);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

void setIgUserID(const QString& id)
{
    open().setValue(kIgUserID, id);
}

void removeIgUserID()
{
    open().remove(kIgUserID);
}

} // namespace Settings
