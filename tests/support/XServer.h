#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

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

// For a suite that needs a display of its own: runs the suite again, with the same arguments, on a
// private Xvfb (800 x 600) and returns its exit code. The run finds the display in
// `displayVariable`; where Xvfb cannot start, that is empty and `unavailableVariable` says why.
// `prepare` may add to the run's environment first (told whether the display started).
int rerunOnOwnDisplay(int argc, char** argv, const char* displayVariable, const char* unavailableVariable,
                      const std::function<void(QProcessEnvironment&, bool started)>& prepare = {});

} // namespace TestSupport
