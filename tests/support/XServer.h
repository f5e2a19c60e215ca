#pragma once

#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>

namespace TestSupport {

// A private X display on Xvfb for the processes a suite starts; stopped with the object.
class XServer {
public:
    XServer() = default;
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Starts on the first free display number, with more of Xvfb's options when given (-wr: a
    // white root); false with errorString() when it cannot.
    bool start(QSize screen = QSize(1280, 800), const QStringList& options = {});
    // Ends the display now, once the clients on it have gone, rather than with the object.
    void stop();
    bool isRunning() const { return m_xvfb.state() == QProcess::Running; }
    // ":91" and the like.
    const QString& display() const { return m_display; }
    const QString& errorString() const { return m_error; }

private:
    QProcess m_xvfb;
    QString m_display;
    QString m_error;
};

} // namespace TestSupport
