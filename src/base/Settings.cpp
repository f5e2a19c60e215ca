#include "base/Settings.h"

#include "base/PrivateFile.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

namespace Settings {

namespace {

const QString kTokenRefreshedAt = QStringLiteral("tokenRefreshedAt");
const QString kIgUserID = QStringLiteral("igUserID");
const QString kTextSize = QStringLiteral("textSize");

struct TextSizeName {
    TextSize size;
    const char* name;
};
constexpr TextSizeName kTextSizeNames[] = {
    {TextSize::standard, "default"},
    {TextSize::large, "large"},
    {TextSize::larger, "larger"},
};

QSettings open()
{
    return QSettings(QStringLiteral("Tallywick"), QStringLiteral("Tallywick"));
}

// The account id and dates are the user's business only. QSettings replaces the file with one of the
// old file's mode, so a file that starts out 0600 stays so; an older, wider one is tightened.
QSettings openForWriting()
{
    const QString file = open().fileName();
    if (PrivateFile::makeFolder(QFileInfo(file).path())) {
        if (QFileInfo(file).isSymLink() || QFileInfo::exists(file))
            PrivateFile::tighten(file);
        else
            PrivateFile::write(file, {});
    }
    return open();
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
    openForWriting().setValue(kTokenRefreshedAt, time.toUTC());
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
    openForWriting().setValue(kIgUserID, id);
}

void removeIgUserID()
{
    openForWriting().remove(kIgUserID);
}

TextSize textSize()
{
    const QVariant value = open().value(kTextSize);
    if (value.typeId() != QMetaType::QString)
        return TextSize::standard;
    for (const TextSizeName& entry : kTextSizeNames) {
        if (value.toString() == QLatin1String(entry.name))
            return entry.size;
    }
    return TextSize::standard;
}

void setTextSize(TextSize size)
{
    for (const TextSizeName& entry : kTextSizeNames) {
        if (entry.size == size)
            openForWriting().setValue(kTextSize, QString::fromLatin1(entry.name));
    }
}

bool notifyBreakouts()
{
    const QVariant value = open().value(QStringLiteral("notifyBreakouts"));
    // Only a stored false turns it off (the file keeps it as text); anything else leaves the default.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    return value.toString() != QLatin1String("false");
}

void setNotifyBreakouts(bool on)
{
    openForWriting().setValue(QStringLiteral("notifyBreakouts"), on);
}

QString language()
{
    const QVariant value = open().value(QStringLiteral("language"));
    if (value.typeId() != QMetaType::QString)
        return {};
    static const QRegularExpression name(QStringLiteral("^[a-z]{2,3}(_[A-Z]{2})?$"));
    const QString text = value.toString();
    return name.match(text).hasMatch() ? text : QString();
}

void setLanguage(const QString& language)
{
    if (language.isEmpty())
        openForWriting().remove(QStringLiteral("language"));
    else
        openForWriting().setValue(QStringLiteral("language"), language);
}

bool increaseContrast()
{
    const QVariant value = open().value(QStringLiteral("increaseContrast"));
    // Only a stored true turns it on (the file keeps it as text); anything else leaves the default.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    return value.toString() == QLatin1String("true");
}

void setIncreaseContrast(bool on)
{
    openForWriting().setValue(QStringLiteral("increaseContrast"), on);
}

} // namespace Settings
