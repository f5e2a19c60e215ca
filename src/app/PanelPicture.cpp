#include "app/PanelPicture.h"

#include "base/Settings.h"
#include "graph/Demo.h"
#include "panel/NotchContainer.h"
#include "panel/PanelState.h"
#include "store/Store.h"
#include "views/Animation.h"
#include "views/HistoryView.h"
#include "views/PanelView.h"
#include "views/Render.h"
#include "views/Theme.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QThread>
#include <QWidget>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The container on a gradient, with room on three sides.
class Backdrop : public QWidget {
public:
    explicit Backdrop(NotchContainer* container)
        : m_container(container)
    {
        // Reparenting gives the backdrop ownership: the container, made with new in render, is
        // deleted together with it.
        container->setParent(this);
    }

    QSize sizeHint() const override
    {
        // A container of 300 by 400 gives 380 by 440: the margin of 40 counts twice across and
        // once down, as the top has none.
        return m_container->sizeHint() + QSize(2 * PanelPicture::margin, PanelPicture::margin);
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        m_container->setGeometry(QRect(QPoint(PanelPicture::margin, 0), m_container->sizeHint()));
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QLinearGradient gradient(width() / 2.0, 0, width() / 2.0, height());
        gradient.setColorAt(0, QColor::fromRgbF(0.62f, 0.72f, 0.78f));
        gradient.setColorAt(1, QColor::fromRgbF(0.35f, 0.45f, 0.50f));
        painter.fillRect(rect(), gradient);
    }

private:
    NotchContainer* m_container;
};

// Why the bytes could not be written; empty once they are. Only a regular file is written: opening
// a FIFO waits for a reader, and a device is no picture.
QString writeRegularFile(const QString& path, const QByteArray& bytes)
{
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK makes a FIFO without a reader fail at once instead of hanging. O_TRUNC is left
    // out because the kind of file is not known yet; ftruncate empties it after the check.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        const int error = errno;
        // What a FIFO without a reader answers.
        return error == ENXIO ? QStringLiteral("not a regular file") : qt_error_string(error);
    }
    QString problem;
    struct stat info {};
    // Asking the descriptor, not the path, checks the very file that is then written, even if the
    // path is renamed meanwhile.
    if (::fstat(fd, &info) != 0) {
        problem = qt_error_string(errno);
    } else if (!S_ISREG(info.st_mode)) {
        problem = S_ISDIR(info.st_mode) ? qt_error_string(EISDIR) : QStringLiteral("not a regular file");
    } else if (::ftruncate(fd, 0) != 0) {
        problem = qt_error_string(errno);
    } else {
        // One write may take less than it was given: if 4096 of 10000 bytes go out, the next round
        // offers the remaining 5904 from offset 4096.
        for (qsizetype written = 0; written < bytes.size();) {
            const ssize_t count = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
            if (count < 0 && errno == EINTR)
                continue;
            // A count of zero sets no errno and would repeat forever, so it ends the loop as EIO.
            if (count <= 0) {
                problem = qt_error_string(count < 0 ? errno : EIO);
                break;
            }
            written += count;
        }
    }
    // Closing can report a write error that was held back; an earlier problem is kept, being
    // nearer the cause.
    if (::close(fd) != 0 && problem.isEmpty())
        problem = qt_error_string(errno);
    return problem;
}

} // namespace

namespace PanelPicture {

QImage render(const LaunchMode& mode)
{
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    Animations::setInstant(true);

    Store store(/*autoload=*/false);
    store.setPosts(Demo::posts());
    store.setUsername(QStringLiteral("demo"));
    store.setLastUpdated(QDateTime::currentDateTimeUtc().addSecs(-120));

    PanelState state;
    state.setExpanded(true);
    if (mode.collapsed)
        state.setExpanded(false);

    auto* view = new PanelView(store);
    if (mode.trials)
        view->selectedTab().setTab(Tab::trials);
    if (mode.history) {
        // The store works the figures out on the writer thread; the picture waits for them.
        view->setShowHistory(true);
        QEventLoop loop;
        QObject::connect(view->historyView(), &HistoryView::loaded, &loop, &QEventLoop::quit);
        if (!view->historyView()->chart())
            loop.exec();
    }
    Backdrop backdrop(new NotchContainer(topInset, notchWidth, state, view));
    return renderWidget(backdrop, scale);
}

int run(const LaunchMode& mode)
{
    // The stored choice, not the desktop's: the same settings draw the same picture anywhere.
    Theme::setIncreaseContrast(Settings::increaseContrast());
    const QImage image = render(mode);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG")) {
        std::fprintf(stderr, "tallywick: could not render the snapshot\n");
        return 1;
    }
    // A plain write that replaces an existing file.
    const QString problem = writeRegularFile(mode.snapshotPath, png);
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "tallywick: cannot write the snapshot to %s: %s\n",
                     qPrintable(mode.snapshotPath), qPrintable(problem));
        return 1;
    }
    return 0;
}

} // namespace PanelPicture
