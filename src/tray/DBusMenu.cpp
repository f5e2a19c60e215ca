#include "tray/DBusMenu.h"

#include <QAction>
#include <QActionEvent>
#include <QActionGroup>
#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QGuiApplication>
#include <QMenu>

#include <algorithm>

// The menu's face on the bus. Every id, name and depth comes from whoever calls: unknown ids answer
// an error, and no call costs more than the menu and the call's own length.
class DBusMenuAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)

public:
    explicit DBusMenuAdaptor(DBusMenu* menu)
        : QDBusAbstractAdaptor(menu)
        , m_menu(menu)
    {
    }

    uint version() const { return DBusMenu::version; }
    QString textDirection() const
    {
        return QGuiApplication::layoutDirection() == Qt::RightToLeft ? QStringLiteral("rtl")
                                                                     : QStringLiteral("ltr");
    }
    QString status() const { return QStringLiteral("normal"); }
    QStringList iconThemePath() const { return {}; }

public Q_SLOTS:
    uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                   DBusMenuLayoutItem& layout)
    {
        const std::optional<DBusMenuLayoutItem> found =
            m_menu->layout(parentId, recursionDepth, propertyNames);
        if (!found)
            refuse(parentId);
        else
            layout = *found;
        return m_menu->revision();
    }

    // Unknown ids are left out rather than failing the rest; no ids asks for every entry.
    DBusMenuItemList GetGroupProperties(const QList<int>& ids, const QStringList& propertyNames)
    {
        const QList<int> all = m_menu->ids();
        QSet<int> pending(all.begin(), all.end());
        DBusMenuItemList items;
        for (const int id : ids.isEmpty() ? all : ids) {
            if (!pending.remove(id))
                continue;
            if (const std::optional<QVariantMap> properties = m_menu->properties(id, propertyNames))
                items.append({id, *properties});
        }
        return items;
    }

    QDBusVariant GetProperty(int id, const QString& name)
    {
        const std::optional<QVariantMap> properties = m_menu->properties(id, {name});
        if (!properties) {
            refuse(id);
            return QDBusVariant(QString());
        }
        if (!properties->contains(name)) {
            refuse(QStringLiteral("Menu item %1 has no property %2").arg(id).arg(name.left(64)));
            return QDBusVariant(QString());
        }
        return QDBusVariant(properties->value(name));
    }

    void Event(int id, const QString& eventId, const QDBusVariant& data, uint timestamp)
    {
        Q_UNUSED(data)
        Q_UNUSED(timestamp)
        if (!m_menu->handleEvent(id, eventId))
            refuse(id);
    }

    // The same event twice in one group counts once: a group is not a way to click a thousand times.
    QList<int> EventGroup(const DBusMenuEventList& events)
    {
        QList<int> idErrors;
        QSet<int> unknown;
        QSet<QPair<int, QString>> handled;
        bool any = false;
        m_menu->sync();
        for (const DBusMenuEvent& event : events) {
            const QPair<int, QString> key(event.id, event.eventId);
            if (handled.contains(key) || unknown.contains(event.id))
                continue;
            handled.insert(key);
            if (m_menu->act(event.id, event.eventId)) {
                any = true;
            } else {
                unknown.insert(event.id);
                idErrors.append(event.id);
            }
        }
        if (!any && !idErrors.isEmpty())
            refuse(idErrors);
        return idErrors;
    }

    // The entries never change as a menu opens, so nothing needs fetching again.
    bool AboutToShow(int id)
    {
        if (!m_menu->properties(id, {}))
            refuse(id);
        return false;
    }

    QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors)
    {
        idErrors.clear();
        const QList<int> all = m_menu->ids();
        const QSet<int> known(all.begin(), all.end());
        QSet<int> unknown;
        bool any = false;
        for (const int id : ids) {
            if (known.contains(id)) {
                any = true;
            } else if (!unknown.contains(id)) {
                unknown.insert(id);
                idErrors.append(id);
            }
        }
        if (!any && !idErrors.isEmpty())
            refuse(idErrors);
        return {};
    }

Q_SIGNALS:
    void LayoutUpdated(uint revision, int parent);
    void ItemsPropertiesUpdated(const DBusMenuItemList& updatedProps,
                                const DBusMenuItemKeysList& removedProps);

private:
    void refuse(int id) const { refuse(QStringLiteral("No menu item has the id %1").arg(id)); }

    void refuse(const QList<int>& ids) const
    {
        QStringList names;
        for (const int id : ids.mid(0, 8))
            names.append(QString::number(id));
        if (ids.size() > names.size())
            names.append(QStringLiteral("…"));
        refuse(QStringLiteral("No menu item has any of the ids %1").arg(names.join(u", ")));
    }

    void refuse(const QString& message) const
    {
        if (m_menu->calledFromDBus())
            m_menu->sendErrorReply(QDBusError::InvalidArgs, message);
    }

    DBusMenu* m_menu;
};

namespace {

const QString kType = QStringLiteral("type");
const QString kChildrenDisplay = QStringLiteral("children-display");
const QString kSubmenu = QStringLiteral("submenu");

void registerTypes()
{
    static const bool registered = [] {
        qDBusRegisterMetaType<DBusMenuItem>();
        qDBusRegisterMetaType<DBusMenuItemList>();
        qDBusRegisterMetaType<DBusMenuItemKeys>();
        qDBusRegisterMetaType<DBusMenuItemKeysList>();
        qDBusRegisterMetaType<DBusMenuLayoutItem>();
        qDBusRegisterMetaType<DBusMenuEvent>();
        qDBusRegisterMetaType<DBusMenuEventList>();
        // The adaptor's signatures name the lists by their aliases.
        qRegisterMetaType<DBusMenuItemList>("DBusMenuItemList");
        qRegisterMetaType<DBusMenuItemKeysList>("DBusMenuItemKeysList");
        qRegisterMetaType<DBusMenuEventList>("DBusMenuEventList");
        return true;
    }();
    Q_UNUSED(registered)
}

QVariantMap only(const QVariantMap& properties, const QStringList& names)
{
    if (names.isEmpty())
        return properties;
    QVariantMap chosen;
    for (const QString& name : names) {
        const auto found = properties.constFind(name);
        if (found != properties.constEnd())
            chosen.insert(name, *found);
    }
    return chosen;
}

} // namespace

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItem& item)
{
    argument.beginStructure();
    argument << item.id << item.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItem& item)
{
    argument.beginStructure();
    argument >> item.id >> item.properties;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItemKeys& keys)
{
    argument.beginStructure();
    argument << keys.id << keys.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItemKeys& keys)
{
    argument.beginStructure();
    argument >> keys.id >> keys.properties;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuLayoutItem& item)
{
    argument.beginStructure();
    argument << item.id << item.properties;
    argument.beginArray(QMetaType::fromType<QDBusVariant>());
    for (const DBusMenuLayoutItem& child : item.children)
        argument << QDBusVariant(QVariant::fromValue(child));
    argument.endArray();
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuLayoutItem& item)
{
    argument.beginStructure();
    argument >> item.id >> item.properties;
    item.children.clear();
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        // Anything but the same structure in a child's place is skipped, not guessed at.
        if (child.variant().metaType() != QMetaType::fromType<QDBusArgument>())
            continue;
        const auto inner = child.variant().value<QDBusArgument>();
        if (inner.currentSignature() != QLatin1String("(ia{sv}av)"))
            continue;
        DBusMenuLayoutItem childItem;
        inner >> childItem;
        item.children.append(childItem);
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuEvent& event)
{
    argument.beginStructure();
    argument << event.id << event.eventId << event.data << event.timestamp;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuEvent& event)
{
    argument.beginStructure();
    argument >> event.id >> event.eventId >> event.data >> event.timestamp;
    argument.endStructure();
    return argument;
}

DBusMenu::DBusMenu(QMenu* menu, QObject* parent)
    : QObject(parent)
    , m_menu(menu)
    , m_adaptor(new DBusMenuAdaptor(this))
{
    registerTypes();
    sync();
    for (const int id : ids())
        m_announced.insert(id, propertiesOf(id));
    m_announcedChildren = m_children;
}

DBusMenu::~DBusMenu()
{
    for (QMenu* menu : std::as_const(m_watched))
        menu->removeEventFilter(this);
}

std::optional<DBusMenuLayoutItem> DBusMenu::layout(int id, int depth, const QStringList& names)
{
    sync();
    if (id != 0 && !actionOf(id))
        return std::nullopt;
    return layoutOf(id, depth, names);
}

std::optional<QVariantMap> DBusMenu::properties(int id, const QStringList& names)
{
    sync();
    if (id != 0 && !actionOf(id))
        return std::nullopt;
    return only(propertiesOf(id), names);
}

QList<int> DBusMenu::ids()
{
    sync();
    QList<int> all{0};
    all.append(m_actions.keys());
    std::sort(all.begin(), all.end());
    return all;
}

bool DBusMenu::handleEvent(int id, const QString& eventId)
{
    sync();
    return act(id, eventId);
}

bool DBusMenu::act(int id, const QString& eventId)
{
    if (id == 0) {
        if (eventId == u"opened")
            QMetaObject::invokeMethod(this, &DBusMenu::opened, Qt::QueuedConnection);
        return true;
    }
    QAction* action = actionOf(id);
    if (!action)
        return false;
    // Hosts also report hovering, opening and closing; only a click does anything. One on an entry
    // the user cannot see or use, or that only opens a submenu, comes from a confused host.
    if (eventId == u"clicked" && !action->isSeparator() && !action->menu() && action->isEnabled() &&
        action->isVisible()) {
        // After the reply: the action may quit, or open a window, while the host still waits.
        QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
    }
    return true;
}

QString DBusMenu::label(const QString& text)
{
    // What follows a tab is the shortcut column of a QMenu entry, not part of the label.
    const QString shown = text.section(u'\t', 0, 0);
    QString label;
    label.reserve(shown.size() + 2);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QChar c = shown.at(i);
        if (c == u'_') {
            label += QStringLiteral("__");
        } else if (c != u'&') {
            label += c;
        } else if (i + 1 < shown.size()) {
            // Qt's "&&" is an ampersand, "&x" makes x the access key; a trailing "&" shows nothing.
            const QChar next = shown.at(++i);
            if (next == u'&')
                label += u'&';
            else if (next == u'_')
                label += QStringLiteral("__");
            else
                label += u'_' + QString(next);
        }
    }
    return label;
}

bool DBusMenu::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ActionAdded:
    case QEvent::ActionRemoved:
    case QEvent::ActionChanged:
        scheduleAnnouncement();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void DBusMenu::setWithheld(bool withheld)
{
    if (withheld == m_withheld)
        return;
    m_withheld = withheld;
    scheduleAnnouncement();
}

void DBusMenu::sync()
{
    QHash<QAction*, int> seen;
    QSet<QMenu*> menus;
    m_children.clear();
    if (m_menu && !m_withheld)
        walk(m_menu, 0, seen, menus);
    else
        m_children.insert(0, {});

    // An action that left the menu loses its id: events for it answer "unknown" from now on.
    for (auto it = m_actions.begin(); it != m_actions.end();) {
        if (it.value() && seen.value(it.value().data()) == it.key()) {
            ++it;
        } else {
            m_announced.remove(it.key());
            it = m_actions.erase(it);
        }
    }
    m_ids = seen;

    for (QMenu* menu : std::as_const(menus))
        watch(menu);
    for (auto it = m_watched.begin(); it != m_watched.end();) {
        if (menus.contains(*it)) {
            ++it;
        } else {
            (*it)->removeEventFilter(this);
            disconnect(*it, nullptr, this, nullptr);
            it = m_watched.erase(it);
        }
    }
}

void DBusMenu::walk(QMenu* menu, int parent, QHash<QAction*, int>& seen, QSet<QMenu*>& menus)
{
    menus.insert(menu);
    QList<int> children;
    for (QAction* action : menu->actions()) {
        // An action or a submenu in two places is shown in the first: ids stay unique, and a menu
        // that holds itself ends.
        if (seen.contains(action))
            continue;
        int id = m_ids.value(action);
        if (id == 0 || m_actions.value(id) != action) {
            id = m_nextId++;
            m_actions.insert(id, action);
        }
        seen.insert(action, id);
        children.append(id);
        QMenu* submenu = action->menu();
        if (submenu && !menus.contains(submenu))
            walk(submenu, id, seen, menus);
    }
    m_children.insert(parent, children);
}

void DBusMenu::watch(QMenu* menu)
{
    if (m_watched.contains(menu))
        return;
    m_watched.insert(menu);
    menu->installEventFilter(this);
    connect(menu, &QObject::destroyed, this, [this, menu] {
        m_watched.remove(menu);
        scheduleAnnouncement();
    });
}

QAction* DBusMenu::actionOf(int id) const
{
    return m_actions.value(id).data();
}

QVariantMap DBusMenu::propertiesOf(int id) const
{
    if (id == 0)
        return {{kChildrenDisplay, kSubmenu}};
    const QAction* action = actionOf(id);
    if (!action)
        return {};
    // Enabled and visible go along even at their defaults: a host then never has to work out
    // a default from a property that went missing.
    QVariantMap properties{
        {kType, action->isSeparator() ? QStringLiteral("separator") : QStringLiteral("standard")},
        {QStringLiteral("enabled"), action->isEnabled()},
        {QStringLiteral("visible"), action->isVisible()},
    };
    if (!action->isSeparator())
        properties.insert(QStringLiteral("label"), label(action->text()));
    if (action->isCheckable()) {
        const bool radio = action->actionGroup() &&
                           action->actionGroup()->exclusionPolicy() != QActionGroup::ExclusionPolicy::None;
        properties.insert(QStringLiteral("toggle-type"),
                          radio ? QStringLiteral("radio") : QStringLiteral("checkmark"));
        properties.insert(QStringLiteral("toggle-state"), action->isChecked() ? 1 : 0);
    }
    if (action->menu())
        properties.insert(kChildrenDisplay, kSubmenu);
    return properties;
}

DBusMenuLayoutItem DBusMenu::layoutOf(int id, int depth, const QStringList& names) const
{
    DBusMenuLayoutItem item{id, only(propertiesOf(id), names), {}};
    if (depth == 0)
        return item;
    // m_children holds no cycles, so the tree bounds the recursion whatever depth a caller asks for.
    for (const int child : m_children.value(id))
        item.children.append(layoutOf(child, depth < 0 ? -1 : depth - 1, names));
    return item;
}

void DBusMenu::scheduleAnnouncement()
{
    if (m_announcementDue)
        return;
    m_announcementDue = true;
    // Changes made together go out together, once the code making them is done.
    QMetaObject::invokeMethod(this, &DBusMenu::announce, Qt::QueuedConnection);
}

void DBusMenu::announce()
{
    m_announcementDue = false;
    sync();

    bool layoutChanged = m_children != m_announcedChildren;
    DBusMenuItemList updated;
    DBusMenuItemKeysList removed;
    const QList<int> all = ids();
    for (const int id : all) {
        const QVariantMap before = m_announced.value(id);
        const QVariantMap now = propertiesOf(id);
        // A separator or a submenu is a different kind of entry to a host: it rebuilds them.
        if (before.value(kType) != now.value(kType) ||
            before.value(kChildrenDisplay) != now.value(kChildrenDisplay)) {
            layoutChanged = true;
            break;
        }
        QVariantMap changed;
        for (auto it = now.constBegin(); it != now.constEnd(); ++it) {
            if (before.value(it.key()) != it.value())
                changed.insert(it.key(), it.value());
        }
        QStringList gone;
        for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
            if (!now.contains(it.key()))
                gone.append(it.key());
        }
        if (!changed.isEmpty())
            updated.append({id, changed});
        if (!gone.isEmpty())
            removed.append({id, gone});
    }

    m_announced.clear();
    for (const int id : all)
        m_announced.insert(id, propertiesOf(id));
    m_announcedChildren = m_children;

    if (layoutChanged) {
        ++m_revision;
        Q_EMIT m_adaptor->LayoutUpdated(m_revision, 0);
    } else if (!updated.isEmpty() || !removed.isEmpty()) {
        Q_EMIT m_adaptor->ItemsPropertiesUpdated(updated, removed);
    }
}

#include "DBusMenu.moc"
