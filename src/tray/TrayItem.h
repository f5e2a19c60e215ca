#pragma once

#include "base/Clock.h"

#include <QColor>
#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>
#include <optional>

class DesktopColours;
class QDBusServiceWatcher;
class QMenu;
class QSystemTrayIcon;
class StatusNotifierItem;
class Store;
class TrayWatch;

// The tray entry: the bar-chart symbol with the headline number. Where a StatusNotifierItem watcher
// runs it is our own item, whose label shows the number beside the symbol on hosts that show
// labels; elsewhere, and whenever the watcher goes away, an XEmbed icon with the number in its
// tooltip. A click emits clicked(); the context menu and a middle click ask for the rest.
class TrayItem : public QObject {
    Q_OBJECT
public:
    explicit TrayItem(QObject* parent = nullptr);
    ~TrayItem() override;

    // Whether a tray host (StatusNotifierItem watcher or XEmbed tray) is there to show the item.
    static bool isAvailable();
    // Light bars for dark trays, dark bars for light ones.
    enum class Shade { light, dark };
    // The symbol in that shade, drawn at each of the usual tray sizes (no scaling between them).
    static QIcon symbolIcon(Shade shade = Shade::light);
    static QIcon symbolIcon(const QColor& tint);
    static constexpr int symbolSizes[] = {16, 22, 24, 32, 48, 64};
    // The shade that reads on a tray: like the tray's own foreground where it names one, else
    // against its background; light when neither is known.
    static Shade shadeFor(const std::optional<QColor>& trayForeground,
                          const std::optional<QColor>& background);
    Shade shade() const { return m_shade; }
    // The headline rule (headlineNumber) over the store's posts; none without a post that is not a trial
    // reel.
    static std::optional<qint64> headline(const Store& store);
    // "Tallywick 48K"; a demo number says it is one.
    static QString toolTip(std::optional<qint64> headline, bool demo = false);
    // The text beside the symbol: a space and the compact number, e.g. " 48K"; empty without one.
    static QString label(std::optional<qint64> headline);

    void setHeadline(std::optional<qint64> headline, bool demo = false);
    QString toolTip() const;
    // Where the tray shows the icon, or near where the host last reported a click on it; invalid
    // where neither is known.
    QRect geometry() const;
    // Our StatusNotifierItem rather than the XEmbed icon.
    bool usesStatusNotifier() const { return m_item != nullptr && m_icon == nullptr; }
    QMenu* menu() const { return m_menu.get(); }

    // Whether the panel is open. A host that answers a left click with the menu (GNOME Shell's
    // AppIndicator extension) then finds no entries, so the click only closes the panel. Only
    // where the X server shows us the press on the host's bar: elsewhere that menu opening is all
    // that tells us of the click.
    void setPanelOpen(bool open);
    // The program that owns the watcher's name, as /proc names it ("gnome-shell"); empty if unknown.
    static QString watcherProgram();
    // Whether the host of that program shows the item's menu on a left click and sends Activate
    // only for a double click, or for a single one while the menu is empty.
    static bool menuOnClick(const QString& program);

Q_SIGNALS:
    // A click on the item; the second click of a double click is part of the first.
    void clicked();
    // The item's menu opens, in a host or as our popup: the user has turned to the tray.
    void menuOpened();
    // "Open Panel" in the menu: hosts that answer a click with the menu (GNOME's) need the way in.
    void openRequested();
    void refreshRequested();
    void settingsRequested();
    void quitRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillMenu();
    void useSystemTrayIcon();
    void followTrayColours();
    void useStatusNotifier();
    // The pixmaps our StatusNotifierItem carries: in Plasma's panel colour there, else light.
    QIcon itemIcon() const;
    void followDesktopColours();
    void click();
    void noteClick(QPoint point);
    void popUpMenu(QPoint point);
    void followWatcher();
    bool withholdsMenu() const;
    void withholdMenu();

    std::unique_ptr<QMenu> m_menu;
    std::optional<qint64> m_headline;
    bool m_demo = false;
    QSystemTrayIcon* m_icon = nullptr;
    StatusNotifierItem* m_item = nullptr;
    QDBusServiceWatcher* m_watcher = nullptr; // who owns the watcher's name
    std::optional<QPoint> m_lastClick;
    bool m_panelOpen = false;
    bool m_menuOnClick = false; // the watcher's host, as last looked at
    bool m_pressesSeen = false; // on the host's bar, by the X server we talk to
    Clock::Stopwatch m_sinceClick;
    Shade m_shade = Shade::light;
    QColor m_tint;                    // the XEmbed icon's, once the tray's colours were looked at
    TrayWatch* m_trayWatch = nullptr; // while the XEmbed icon shows on X11
    DesktopColours* m_colours = nullptr;
};
