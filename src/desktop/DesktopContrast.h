#pragma once

#include <QByteArray>
#include <QDBusVariant>
#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

using GSettings = struct _GSettings;

// Whether the desktop asks programs for more contrast, followed while it runs. Any of three
// places may say so: the settings portal's org.freedesktop.appearance "contrast" (where a portal
// runs), GNOME's org.gnome.desktop.a11y.interface "high-contrast" (on a GNOME desktop, through
// GSettings, which tells of changes itself), and KDE's kdeglobals (on KDE, read again whenever KDE
// announces a change of its settings on the bus). Every answer is checked for its type and range.
class DesktopContrast : public QObject {
    Q_OBJECT

public:
    explicit DesktopContrast(QObject* parent = nullptr);
    ~DesktopContrast() override;

    bool isHigh() const { return m_portal || m_gnome || m_kde; }

    // The portal's answer: an unsigned 1 asks for more contrast; anything else does not. A Read
    // (the portal's first version) wraps the value in one more variant.
    static bool portalAsksHigh(const QVariant& value);
    // kdeglobals' text: a [KDE] contrast of 9 or 10 (KDE's own default is 7 of 10), or a colour
    // scheme that calls itself high-contrast.
    static bool kdeglobalsAsksHigh(const QByteArray& text);
    // Whether XDG_CURRENT_DESKTOP names a desktop of that family ("GNOME", "KDE").
    static bool onDesktop(const QString& family);

Q_SIGNALS:
    // isHigh() changed.
    void changed();

private Q_SLOTS:
    void portalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);
    void kdeSettingsChanged();

private:
    void readPortal();
    void readPortalWith(const QString& method);
    void setPortal(bool high);
    void watchGnome();
    void readGnome();
    void readKde();
    void update(bool& source, bool high);
    static void gnomeChanged(GSettings* settings, const char* key, void* self);

    bool m_portal = false;
    bool m_gnome = false;
    bool m_kde = false;
    GSettings* m_gsettings = nullptr;
    unsigned long m_gsettingsHandler = 0;
};
