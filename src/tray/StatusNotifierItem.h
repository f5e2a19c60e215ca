#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPoint>
#include <QString>

class DBusMenu;
class QDBusArgument;
class QIcon;
class QDBusServiceWatcher;
class QMenu;
class StatusNotifierItemAdaptor;

// One icon image as the item carries it over the bus: ARGB32 pixels in network byte order.
struct SniPixmap {
    int width = 0;
    int height = 0;
    QByteArray bytes;
};
using SniPixmaps = QList<SniPixmap>;

struct SniToolTip {
    QString iconName;
    SniPixmaps pixmaps;
    QString title;
    QString description;
};

QDBusArgument& operator<<(QDBusArgument& argument, const SniPixmap& pixmap);
const QDBusArgument& operator>>(const QDBusArgument& argument, SniPixmap& pixmap);
QDBusArgument& operator<<(QDBusArgument& argument, const SniToolTip& toolTip);
const QDBusArgument& operator>>(const QDBusArgument& argument, SniToolTip& toolTip);

Q_DECLARE_METATYPE(SniPixmap)
Q_DECLARE_METATYPE(SniToolTip)

// The tray entry as a StatusNotifierItem on the session bus: the bar-chart symbol, the headline as
// a label beside it where the host shows labels, and the headline in the tooltip. It registers
// with the watcher, and again whenever a watcher takes over the name. Its menu goes out over the
// bus too, for hosts that draw menus themselves (GNOME Shell's AppIndicator extension shows no item
// without one); hosts that ask through ContextMenu instead get the owner's own popup.
class StatusNotifierItem : public QObject {
    Q_OBJECT
public:
    static constexpr const char* watcherService = "org.kde.StatusNotifierWatcher";
    static constexpr const char* watcherPath = "/StatusNotifierWatcher";
    static constexpr const char* objectPath = "/StatusNotifierItem";
    // What Menu says when there is no menu on the bus.
    static constexpr const char* noMenuPath = "/NO_DBUSMENU";
    // The single-colour symbol installed beside the app icon; hosts tint it like their own icons.
    static constexpr const char* symbolicIconName = "tallywick-symbolic";

    // Exports the item with the icon's pixmaps and `menu` (which must outlive the item, or be
    // null for none), then registers with the watcher.
    StatusNotifierItem(const QIcon& icon, QMenu* menu, QObject* parent = nullptr);
    ~StatusNotifierItem() override;

    // Whether anyone owns the watcher's name on the session bus now.
    static bool watcherRegistered();
    // Text as wide as any label of the same unit, for hosts that reserve the label's width.
    static QString labelGuide(const QString& label);

    // The well-known name the item owns, e.g. org.kde.StatusNotifierItem-4242-1.
    const QString& serviceName() const { return m_service; }

    const QString& label() const { return m_label; }
    // Announces a changed label to the hosts; the same text again announces nothing.
    void setLabel(const QString& label);
    const QString& toolTipText() const { return m_toolTipText; }
    void setToolTipText(const QString& text);

    // The symbolic icon's name where it is installed, else empty: hosts then draw the pixmaps.
    QString iconName() const;
    // Whether an icon folder of $XDG_DATA_HOME or $XDG_DATA_DIRS holds the symbolic icon.
    static bool symbolicIconInstalled();
    // The object path Menu names.
    QString menuPath() const;
    const SniPixmaps& iconPixmaps() const { return m_pixmaps; }
    // New pixmaps, and word to the hosts to draw the icon again: one that draws the symbolic icon
    // by name tints it anew, in the colours it has now.
    void setIcon(const QIcon& icon);
    SniToolTip toolTip() const;

Q_SIGNALS:
    // The host's click points, in its idea of screen coordinates: nothing checks them.
    void activated(QPoint point);
    void secondaryActivated(QPoint point);
    void contextMenuRequested(QPoint point);
    // A host shows the item's menu over the bus.
    void menuOpened();

private:
    void registerWithWatcher();

    QDBusConnection m_bus;
    QString m_service;
    StatusNotifierItemAdaptor* m_adaptor = nullptr;
    DBusMenu* m_menu = nullptr;
    QDBusServiceWatcher* m_watcher = nullptr;
    bool m_exported = false;
    bool m_menuExported = false;
    SniPixmaps m_pixmaps;
    QString m_label;
    QString m_toolTipText;
};
