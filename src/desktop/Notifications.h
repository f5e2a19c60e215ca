#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

// A client of the desktop's notification server (org.freedesktop.Notifications on the session
// bus). Without a server, or with one that refuses, a notification is logged and dropped.
class Notifications : public QObject {
    Q_OBJECT

public:
    explicit Notifications(QObject* parent = nullptr);

    // Shows one notification; its default action opens `link` as a post link (nothing else).
    void show(const QString& summary, const QString& body, const std::optional<QUrl>& link);

Q_SIGNALS:
    // The server took a notification (for tests and logs).
    void shown(uint id);

private Q_SLOTS:
    void actionInvoked(uint id, const QString& action);
    void closed(uint id, uint reason);

private:
    QHash<uint, QUrl> m_links; // of the notifications still open, by the server's id
};
