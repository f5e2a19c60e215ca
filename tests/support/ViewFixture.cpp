#include "support/ViewFixture.h"

#include "desktop/DesktopServices.h"
#include "desktop/Keychain.h"
#include "store/Store.h"
#include "support/Async.h"
#include "support/Posts.h"
#include "support/TestEnvironment.h"
#include "views/Animation.h"
#include "views/CapsuleButton.h"
#include "views/PostGrid.h"
#include "views/TabBar.h"
#include "views/Tile.h"
#include "views/TopBar.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QTest>
#include <QTimeZone>
#include <QWidget>

#include <climits>
#include <cmath>

namespace TestSupport {

Post viewPost(const QString& id, qint64 likes, std::optional<qint64> views, bool isTrial)
{
    Post made = post(id, likes, views, isTrial);
    made.timestamp = QDateTime(QDate(2026, 1, 5), QTime(12, 0), Qt::UTC);
    return made;
}

void signInUnreachable(Store& store)
{
    // Port 9 (discard) is closed on test machines: every request fails at once.
    qputenv("TALLYWICK_INSTAGRAM_GRAPH_URL", "http://127.0.0.1:9");
    qputenv("TALLYWICK_FACEBOOK_GRAPH_URL", "http://127.0.0.1:9");
    if (!await(Keychain::save(QStringLiteral("IGviewtest"))))
        qFatal("the test keyring did not take the token");
    await(store.refresh());
    if (store.isDemo() || !store.errorMessage())
        qFatal("the unreachable refresh did not leave the store signed in with an error");
}

QColor pixelAt(const QImage& image, QPointF logical)
{
    const qreal dpr = image.devicePixelRatio();
    const QPoint device(int(std::floor(logical.x() * dpr)), int(std::floor(logical.y() * dpr)));
    // Un-premultiplied, so colours compare as painted.
    return image.pixelColor(device);
}

bool near(const QColor& a, const QColor& b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

QPointF centreIn(const QWidget& widget, const QWidget& root)
{
    return QPointF(widget.mapTo(&root, QPoint(0, 0))) + QPointF(widget.width() / 2.0, widget.height() / 2.0);
}

QPoint centreOf(QWidget* widget, QWidget* root)
{
    return centreIn(*widget, *root).toPoint();
}

QStringList tabLabel(PanelView& view, Tab tab)
{
    QStringList texts;
    for (const CapsuleButton::Part& part : view.tabBar()->button(tab)->parts())
        texts.append(part.text);
    return texts;
}

ShownPanel::ShownPanel(Store& store, int shortBy)
    : view(store)
    , natural(view.sizeHint())
{
    if (shortBy > 0)
        view.setMaximumHeight(natural.height() - shortBy);
    view.resize(view.sizeHint());
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        qFatal("the panel was not exposed");
}

void ShownPanel::hover(int tile)
{
    QTest::mouseMove(&view, centreOf(view.grid()->tiles().at(tile), &view));
}

void ShownPanel::hoverOutside()
{
    QTest::mouseMove(&view, centreOf(view.topBar(), &view));
}

struct TextRecorder::Engine : QPaintEngine {
    explicit Engine(TextRecorder* owner)
        : m_owner(owner)
    {
    }
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        const QFont font = item.font();
        const double pixels = font.pointSizeF() > 0 ? font.pointSizeF() * 96.0 / 72.0 : font.pixelSize();
        // The line box of the font asked for, which the views lay out with: a fallback font's
        // (CJK's for "万") is taller than the glyphs it draws.
        const QFontMetricsF metrics(font);
        const QRectF local(p.x(), p.y() - metrics.ascent(), item.width(),
                           metrics.ascent() + metrics.descent());
        m_owner->m_texts.append(
            {item.text(), pixels, painter()->deviceTransform().mapRect(local), m_owner->m_painting.data()});
    }
    Type type() const override { return User; }
    TextRecorder* m_owner;
};

// QWidget::render sends each widget its paint event in turn, a parent's before its children's:
// what is drawn until the next one is that widget's.
struct TextRecorder::PaintWatch : QObject {
    explicit PaintWatch(TextRecorder* owner)
        : m_owner(owner)
    {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType())
            m_owner->m_painting = static_cast<QWidget*>(watched);
        return false;
    }
    TextRecorder* m_owner;
};

TextRecorder::TextRecorder(QSize size)
    : m_size(size)
    , m_engine(std::make_unique<Engine>(this))
    , m_watch(std::make_unique<PaintWatch>(this))
{
}

TextRecorder::~TextRecorder() = default;

QPaintEngine* TextRecorder::paintEngine() const
{
    return m_engine.get();
}

int TextRecorder::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_size.width();
    case PdmHeight:
        return m_size.height();
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 96;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(QPaintDevice::devicePixelRatioFScale());
    case PdmDepth:
        return 32;
    case PdmNumColors:
        return INT_MAX;
    default:
        return 0;
    }
}

void ViewSuite::initTestCase()
{
    requireIsolatedHome();
    Animations::setInstant(true);
    DesktopServices::setUrlOpener([this](const QUrl& url) {
        m_opened.append(url);
        return true;
    });
    qputenv("TALLYWICK_RELAY_URL", "http://127.0.0.1:9/relay");
}

void ViewSuite::init()
{
    m_opened.clear();
}

HistoryChart fullChart()
{
    constexpr qint64 hour = 3600;
    HistoryChart chart;
    chart.post = QStringLiteral("demo1");
    chart.views = true;
    for (qint64 h = 0; h <= 40; h += 2) {
        chart.line.append({h * hour, 500 * h});
        chart.usual.append({.age = h * hour,
                            .low = 150.0 * double(h),
                            .median = 250.0 * double(h),
                            .high = 400.0 * double(h),
                            .peers = 12});
    }
    chart.multiple = 2.0;
    for (int i = 0; i < 10; ++i)
        chart.followers.append({1767614400 + i * 24 * hour, 10000 + i * 30});
    chart.followersWeek = 210;
    return chart;
}

} // namespace TestSupport
