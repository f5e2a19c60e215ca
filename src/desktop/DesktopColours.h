#pragma once

#include <QByteArray>
#include <QColor>
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class QDBusMessage;
class QDBusVariant;

// The colour Plasma draws its own panel icons and text in, and word of when the user picks another
// colour scheme. Plasma's panel takes it from [Colors:Window] ForegroundNormal of kdeglobals, and
// announces a new scheme on the session bus; a Qt 6 program gets no KDE palette to follow it by.
class DesktopColours : public QObject {
    Q_OBJECT
public:
    explicit DesktopColours(QDBusConnection bus, QObject* parent = nullptr);

    // Whether the session is Plasma's: elsewhere a kdeglobals left over says nothing of the panel.
    static bool isPlasmaSession();
    // The panel's foreground as kdeglobals and the scheme it names say; none outside Plasma.
    static std::optional<QColor> readPlasmaForeground();
    // "r,g,b" of 0 to 255 each as KConfig writes colours (an alpha after them is dropped), or
    // "#rrggbb"; anything else is no colour.
    static std::optional<QColor> parseColour(const QString& text);

    // As last read.
    std::optional<QColor> plasmaForeground() const { return m_foreground; }

Q_SIGNALS:
    // The desktop announced another colour scheme; the foreground may be new.
    void changed();

private Q_SLOTS:
    void configChanged(const QDBusMessage& message);
    void globalSettingsChanged(const QDBusMessage& message);
    void portalSettingChanged(const QDBusMessage& message);

private:
    void scheduleReread();
    void reread();

    QDBusConnection m_bus;
    bool m_rereadPending = false;
    std::optional<QColor> m_foreground;
};
