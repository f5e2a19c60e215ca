#pragma once

#include <QDBusArgument>
#include <QDBusVariant>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace TestSupport {

// A menu entry as a host unpacks GetLayout's (ia{sv}av), by hand rather than with the menu's own
// operators, so a mistake there cannot cancel out.
struct MenuEntry {
    int id = -1;
    QVariantMap properties;
    QList<MenuEntry> children;
};

inline MenuEntry menuEntry(const QDBusArgument& argument)
{
    MenuEntry read;
    argument.beginStructure();
    argument >> read.id >> read.properties;
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        read.children.append(menuEntry(child.variant().value<QDBusArgument>()));
    }
    argument.endArray();
    argument.endStructure();
    return read;
}

// How a host shows the entry: its label, or "---" for a separator.
inline QString menuText(const MenuEntry& entry)
{
    return entry.properties.value(QStringLiteral("type")).toString() == u"separator"
               ? QStringLiteral("---")
               : entry.properties.value(QStringLiteral("label")).toString();
}

// Every entry below `root` by id, and by text.
inline void collectMenu(const MenuEntry& root, QHash<int, QString>& texts, QHash<QString, int>& ids)
{
    for (const MenuEntry& child : root.children) {
        texts.insert(child.id, menuText(child));
        ids.insert(menuText(child), child.id);
        collectMenu(child, texts, ids);
    }
}

// The tree as text, e.g. "(_Open, ---, _More(Deep))", naming the entries from `texts` (the menu
// itself has no name).
inline QString menuShape(const MenuEntry& entry, const QHash<int, QString>& texts)
{
    QString shape = entry.id == 0 ? QString() : texts.value(entry.id, QStringLiteral("?"));
    if (!entry.children.isEmpty()) {
        QStringList children;
        for (const MenuEntry& child : entry.children)
            children.append(menuShape(child, texts));
        shape += u'(' + children.join(QStringLiteral(", ")) + u')';
    }
    return shape;
}

// The names of the properties anywhere in the tree, sorted.
inline QStringList menuPropertyNames(const MenuEntry& root)
{
    QStringList names;
    QList<MenuEntry> pending{root};
    while (!pending.isEmpty()) {
        const MenuEntry entry = pending.takeFirst();
        for (const QString& name : entry.properties.keys()) {
            if (!names.contains(name))
                names.append(name);
        }
        pending.append(entry.children);
    }
    names.sort();
    return names;
}

} // namespace TestSupport
