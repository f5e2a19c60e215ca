#pragma once

#include "graph/Post.h"
#include "history/HistoryChart.h"
#include "store/Store.h"
#include "views/PanelView.h"

#include <QList>
#include <QObject>
#include <QPaintDevice>
#include <QPoint>
#include <QPointer>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

class QImage;
class QWidget;

// Pieces the view suites share: posts made to measure, a signed-in store without network, probes
// of rendered pictures, and a panel on screen.
namespace TestSupport {

// A post whose main number is `views` when given, else `likes`, posted on Monday 5 January 2026 at
// noon UTC.
Post viewPost(const QString& id, qint64 likes, std::optional<qint64> views = std::nullopt,
              bool isTrial = false);

// Leaves `store` signed in (a token in the keyring) with a Graph API that cannot be reached: the
// refresh ends with isDemo false and an error message, and the shown posts stay.
void signInUnreachable(Store& store);

// The colour of the pixel at a point given in logical pixels of the rendered image.
QColor pixelAt(const QImage& image, QPointF logical);
// Whether two colours are within `tolerance` (0-255) per channel, alpha included.
bool near(const QColor& a, const QColor& b, int tolerance = 6);

// The centre of a child widget in its top-level's coordinates.
QPointF centreIn(const QWidget& widget, const QWidget& root);
// The same in whole pixels, as the pointer goes there.
QPoint centreOf(QWidget* widget, QWidget* root);

// The texts of a tab's button, e.g. {"posted", "8"}.
QStringList tabLabel(PanelView& view, Tab tab);

// A panel on screen (the offscreen platform's), so the pointer can enter and leave tiles;
// `shortBy` pixels shorter than its rows need when given, so that the grid scrolls.
struct ShownPanel {
    explicit ShownPanel(Store& store, int shortBy = 0);
    void hover(int tile);
    void hoverOutside();

    PanelView view;
    const QSize natural; // before any limit
};

// A paint device that keeps, for every text drawn on it, its pixel size, where it went and the
// widget whose paint event drew it.
class TextRecorder : public QPaintDevice {
public:
    struct Text {
        QString text;
        double pixelSize;
        QRectF rect;               // in the device's coordinates
        QWidget* widget = nullptr; // null when no widget was painting
    };

    explicit TextRecorder(QSize size);
    ~TextRecorder() override;
    QPaintEngine* paintEngine() const override;
    const QList<Text>& texts() const { return m_texts; }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    struct Engine;
    struct PaintWatch;

    QSize m_size;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<PaintWatch> m_watch;
    QPointer<QWidget> m_painting;
    QList<Text> m_texts;
};

// The base of the view suites: a throwaway home, animations that end at once, a relay (so the
// settings offer the browser's sign-in and the token as an option), and every address the views
// hand to the browser in m_opened instead, cleared before each test.
class ViewSuite : public QObject {
    Q_OBJECT

protected:
    QList<QUrl> m_opened;

private Q_SLOTS:
    void initTestCase();
    void init();
};

// A history chart with every figure: a line, the band and a week of followers.
HistoryChart fullChart();

} // namespace TestSupport
