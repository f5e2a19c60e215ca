#pragma once

#include <QIcon>
#include <QObject>
#include <QRect>
#include <QString>

#include <optional>

class QSystemTrayIcon;
class Store;

// The tray entry: the bar-chart symbol, with "Tallywick" and the headline number as its tooltip
// (trays show no text next to an icon). A click emits clicked().
class TrayItem : public QObject {
    Q_OBJECT
public:
    explicit TrayItem(QObject* parent = nullptr);
    ~TrayItem() override;

    // Whether a tray host (StatusNotifierItem watcher or XEmbed tray) is there to show the item.
    static bool isAvailable();
    // The symbol drawn in a light tint for dark panels, at the usual tray sizes.
    static QIcon symbolIcon();
    // Views, else likes, of the newest post on the posted tab; none without posts there.
    static std::optional<qint64> headline(const Store& store);
    static QString toolTip(std::optional<qint64> headline);

    void setHeadline(std::optional<qint64> headline);
    QString toolTip() const;
    // Where the tray shows the icon; invalid where the tray does not say.
    QRect geometry() const;

Q_SIGNALS:
    void clicked();

private:
    QSystemTrayIcon* m_icon = nullptr;
};
