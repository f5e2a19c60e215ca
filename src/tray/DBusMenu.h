#pragma once

#include <QDBusContext>
#include <QDBusVariant>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class QAction;
class QDBusArgument;
class QMenu;
class DBusMenuAdaptor;

// One entry with its properties, as GetGroupProperties and ItemsPropertiesUpdated carry it.
struct DBusMenuItem {
    int id = 0;
    QVariantMap properties;
};
using DBusMenuItemList = QList<DBusMenuItem>;

// The names of the properties an entry no longer has.
struct DBusMenuItemKeys {
    int id = 0;
    QStringList properties;
};
using DBusMenuItemKeysList = QList<DBusMenuItemKeys>;

// An entry and, as deep as asked, the entries under it; on the bus each child is a variant
// holding the same structure.
struct DBusMenuLayoutItem {
    int id = 0;
    QVariantMap properties;
    QList<DBusMenuLayoutItem> children;
};

struct DBusMenuEvent {
    int id = 0;
    QString eventId;
    QDBusVariant data;
    uint timestamp = 0;
};
using DBusMenuEventList = QList<DBusMenuEvent>;

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItem& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItem& item);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItemKeys& keys);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItemKeys& keys);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuLayoutItem& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuLayoutItem& item);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuEvent& event);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuEvent& event);

Q_DECLARE_METATYPE(DBusMenuItem)
Q_DECLARE_METATYPE(DBusMenuItemKeys)
Q_DECLARE_METATYPE(DBusMenuLayoutItem)
Q_DECLARE_METATYPE(DBusMenuEvent)

// A QMenu as hosts read menus over the bus (com.canonical.dbusmenu): id 0 is the menu itself, and
// every action under it, in submenus too, has an id of its own for as long as it stays. Hosts draw
// the entries themselves and report clicks, which trigger the actions. Whoever owns the connection
// registers this object with QDBusConnection::ExportAdaptors; errors go back to the caller as
// D-Bus errors.
class DBusMenu : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    static constexpr const char* interfaceName = "com.canonical.dbusmenu";
    // Where a StatusNotifierItem's menu usually lives; hosts take any path the item's Menu names.
    static constexpr const char* objectPath = "/MenuBar";
    static constexpr uint version = 3;

    explicit DBusMenu(QMenu* menu, QObject* parent = nullptr);
    ~DBusMenu() override;

    // Grows whenever entries come, go or change kind; hosts match it with LayoutUpdated's.
    uint revision() const { return m_revision; }

    // While withheld the menu has no entries on the bus, so a host that shows the menu on a click
    // has none to show. Entries that come back have new ids: a host's old ones answer "unknown".
    void setWithheld(bool withheld);
    bool isWithheld() const { return m_withheld; }

    // Entry `id` with its children down to `depth` levels (negative: all); none for an unknown id.
    std::optional<DBusMenuLayoutItem> layout(int id, int depth, const QStringList& names);
    // The properties of `id`, only those named unless `names` is empty; none for an unknown id.
    std::optional<QVariantMap> properties(int id, const QStringList& names);
    QList<int> ids();
    // Acts on a host's event for `id`; false when no entry has that id.
    bool handleEvent(int id, const QString& eventId);

    // The text as hosts read labels: "_" marks the access key, "__" stands for an underscore.
    static QString label(const QString& text);

Q_SIGNALS:
    // The host says it shows the menu (its "opened" event on the menu itself). A host's
    // AboutToShow says nothing of the kind: some call it ahead, to fetch the entries.
    void opened();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class DBusMenuAdaptor;

    void sync();
    // handleEvent() on the ids as the last sync() left them.
    bool act(int id, const QString& eventId);
    void walk(QMenu* menu, int parent, QHash<QAction*, int>& seen, QSet<QMenu*>& menus);
    void watch(QMenu* menu);
    QAction* actionOf(int id) const;
    QVariantMap propertiesOf(int id) const;
    DBusMenuLayoutItem layoutOf(int id, int depth, const QStringList& names) const;
    void scheduleAnnouncement();
    void announce();

    QPointer<QMenu> m_menu;
    DBusMenuAdaptor* m_adaptor = nullptr;
    QHash<QAction*, int> m_ids;
    QHash<int, QPointer<QAction>> m_actions;
    QHash<int, QList<int>> m_children;
    QSet<QMenu*> m_watched;
    // The entries as last announced, so an announcement carries only what differs.
    QHash<int, QVariantMap> m_announced;
    QHash<int, QList<int>> m_announcedChildren;
    bool m_announcementDue = false;
    bool m_withheld = false;
    int m_nextId = 1;
    uint m_revision = 1;
};
