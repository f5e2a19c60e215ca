/*
 * Renders the demo panel to an image and saves it as a PNG through QFile. The data goes from a
 * hand-filled Store and PanelState into the panel widgets, from there through renderWidget into a
 * QImage, and then through a memory buffer into the file. Encoding comes before opening because
 * opening truncates: a picture that cannot be made costs no existing file. Widgets are built here,
 * so a QApplication must exist and the call must come from its thread.
 */
#include "app/SnapshotRendering.h"

#include "model/Demo.h"
#include "panel/NotchContainer.h"
#include "panel/PanelState.h"
#include "store/Store.h"
#include "views/Animation.h"
#include "views/PanelView.h"
#include "views/Render.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QThread>
#include <QWidget>

#include <cstdio>

namespace {

// The container on a gradient, with room on three sides.
class Backdrop : public QWidget {
public:
    explicit Backdrop(NotchContainer* container)
        : m_container(container)
    {
        // The backdrop becomes the parent and thereby the owner, so the container needs no delete
        // of its own.
        container->setParent(this);
    }

    QSize sizeHint() const override
    {
        return m_container->sizeHint() + QSize(2 * SnapshotRendering::margin, SnapshotRendering::margin);
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        // The container gets its own size hint and starts at the top edge, leaving the gradient
        // visible at the left, right and bottom.
        m_container->setGeometry(QRect(QPoint(SnapshotRendering::margin, 0), m_container->sizeHint()));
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

} // namespace

namespace SnapshotRendering {

QImage render(const LaunchMode& mode)
{
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    // Set before the widgets exist, and not switched back afterwards.
    Animations::setInstant(true);

    Store store(/*autoload=*/false);
    store.setPosts(Demo::posts());
    store.setUsername(QStringLiteral("demo"));
    store.setLastUpdated(QDateTime::currentDateTimeUtc().addSecs(-120));
    if (mode.trials)
        store.setTab(Store::Tab::trials);

    PanelState state;
    state.setExpanded(true);
    if (mode.collapsed)
        state.setExpanded(false);

    // Last in, first out: the widgets go before the state and store they were given.
    Backdrop backdrop(new NotchContainer(topInset, notchWidth, state, new PanelView(store)));
    return renderWidget(backdrop, scale);
}

int run(const LaunchMode& mode)
{
    const QImage image = render(mode);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG")) {
        std::fprintf(stderr, "tallywick: could not render the snapshot\n");
        return 1;
    }
    // A plain write that replaces an existing file.
    QFile file(mode.snapshotPath);
    // QFile buffers, so a full count from write does not prove that the bytes left the process;
    // flush brings an error such as a full disk to light while errorString can still be reported.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(png) != png.size() ||
        !file.flush()) {
        std::fprintf(stderr, "tallywick: cannot write the snapshot to %s: %s\n",
                     qPrintable(mode.snapshotPath), qPrintable(file.errorString()));
        return 1;
    }
    return 0;
}

} // namespace SnapshotRendering
