#include "desktop/Autostart.h"

#include "base/Logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace {

// Characters after which an Exec argument must be quoted.
constexpr QStringView kReserved = u" \t\"'\\><~|&;$*?#()`";

bool isTrue(QStringView value)
{
    return value.trimmed() == u"true";
}
bool isFalse(QStringView value)
{
    return value.trimmed() == u"false";
}

} // namespace

namespace Autostart {

QString entryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/tallywick.desktop");
}

Status status()
{
    QFile file(entryPath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return Status::notRegistered;

    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            inMainGroup = line == u"[Desktop Entry]";
            continue;
        }
        if (!inMainGroup)
            continue;
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        const QStringView key = QStringView(line).left(equals).trimmed();
        const QStringView value = QStringView(line).mid(equals + 1);
        if ((key == u"Hidden" && isTrue(value)) || (key == u"X-GNOME-Autostart-enabled" && isFalse(value)))
            return Status::notRegistered;
    }
    return Status::enabled;
}

QString execArgument(const QString& argument)
{
    QString text = argument;
    const bool needsQuotes = text.isEmpty() || std::any_of(text.cbegin(), text.cend(),
                                                           [](QChar c) { return kReserved.contains(c); });
    if (needsQuotes) {
        QString quoted;
        for (QChar c : text) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                quoted += u'\\';
            quoted += c;
        }
        // The string-level escape applies first when the entry is read, so every backslash doubles.
        quoted.replace(u'\\', QStringLiteral("\\\\"));
        text = u'"' + quoted + u'"';
    }
    text.replace(u'%', QStringLiteral("%%"));
    return text;
}

QString entryText(const QString& program)
{
    if (program.contains(u'\n') || program.contains(u'\r'))
        return {};
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Tallywick\n"
                          "Comment=Your newest Instagram post's numbers in the tray\n"
                          "Exec=%1\n"
                          "Icon=tallywick\n"
                          "Terminal=false\n")
        .arg(execArgument(program));
}

bool registerLoginItem()
{
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).absoluteFilePath();
    const QString text = entryText(program);
    if (text.isEmpty()) {
        qCWarning(lcApp) << "login item not registered: the program path cannot go into an Exec line";
        return false;
    }
    const QString path = entryPath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        qCWarning(lcApp) << "login item not registered: cannot create" << QFileInfo(path).absolutePath();
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        qCWarning(lcApp) << "login item not registered:" << file.errorString();
        return false;
    }
    return true;
}

bool unregisterLoginItem()
{
    QFile file(entryPath());
    if (!file.exists())
        return true;
    if (!file.remove()) {
        qCWarning(lcApp) << "login item not removed:" << file.errorString();
        return false;
    }
    return true;
}

} // namespace Autostart
