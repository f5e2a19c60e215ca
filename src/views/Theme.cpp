#include "views/Theme.h"

#include "views/BundledFonts.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>
#include <QTextLayout>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

static void initViewResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace {

struct SymbolFile {
    const char16_t* name;
    const char* file;
    bool mirrored; // Phosphor's bubble has its tail on the left; the panel's points right
};

// The panel's symbol names and the vendored icons that stand for them.
constexpr SymbolFile kSymbols[] = {
    {u"chart.bar.fill", ":/icons/chart-bar-fill.svg", false},
    {u"xmark", ":/icons/x-bold.svg", false},
    {u"ellipsis", ":/icons/dots-three-bold.svg", false},
    {u"play.rectangle.fill", ":/icons/play-rectangle-fill.svg", false},
    {u"heart.fill", ":/icons/heart-fill.svg", false},
    {u"bubble.right.fill", ":/icons/chat-circle-fill.svg", true},
    {u"bookmark.fill", ":/icons/bookmark-simple-fill.svg", false},
    {u"paperplane.fill", ":/icons/paper-plane-tilt-fill.svg", false},
    {u"flame.fill", ":/icons/flame-fill.svg", false},
    {u"clock", ":/icons/clock.svg", false},
};

const SymbolFile* symbolFile(const QString& name)
{
    for (const SymbolFile& symbol : kSymbols) {
        if (name == QStringView(symbol.name))
            return &symbol;
    }
    return nullptr;
}

QSvgRenderer* renderer(const SymbolFile& symbol)
{
    static QHash<const SymbolFile*, std::shared_ptr<QSvgRenderer>> loaded;
    auto found = loaded.constFind(&symbol);
    if (found != loaded.constEnd())
        return found->get();
    initViewResources();
    auto created = std::make_shared<QSvgRenderer>(QString::fromLatin1(symbol.file));
    loaded.insert(&symbol, created);
    return created.get();
}

QImage render(const SymbolFile& symbol, int devicePixels, QRgb colour)
{
    QImage image(devicePixels, devicePixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer* svg = renderer(symbol);
    if (svg->isValid()) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        if (symbol.mirrored) {
            painter.translate(devicePixels, 0);
            painter.scale(-1, 1);
        }
        svg->render(&painter, QRectF(0, 0, devicePixels, devicePixels));
        painter.resetTransform();
        // Keep the shape's coverage, replace its colour.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), QColor::fromRgba(colour));
    }
    return image;
}

// One tinted bitmap per symbol, device size and colour: the panel uses a few dozen.
QImage tinted(const SymbolFile& symbol, int devicePixels, QRgb colour)
{
    static QHash<QString, QImage> cache;
    const QString key = QStringLiteral("%1/%2/%3")
                            .arg(QStringView(symbol.name))
                            .arg(devicePixels)
                            .arg(colour, 8, 16, QChar(u'0'));
    auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    QImage image = render(symbol, devicePixels, colour);
    cache.insert(key, image);
    return image;
}

} // namespace

namespace Theme {

namespace {

TextSize g_textSize = TextSize::standard;
bool g_increaseContrast = false;
bool g_desktopContrast = false;

struct ContrastFollower {
    QPointer<QObject> context;
    std::function<void()> apply;
};

std::vector<ContrastFollower>& contrastFollowers()
{
    static std::vector<ContrastFollower> followers;
    return followers;
}

void forgetGoneFollowers()
{
    std::erase_if(contrastFollowers(), [](const ContrastFollower& follower) { return !follower.context; });
}

void contrastChanged(bool wasHigh)
{
    if (highContrast() == wasHigh)
        return;
    forgetGoneFollowers();
    // A follower may build widgets that follow too: those already applied the new contrast.
    const std::vector<ContrastFollower> followers = contrastFollowers();
    for (const ContrastFollower& follower : followers) {
        if (follower.context)
            follower.apply();
    }
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        for (QWidget* window : QApplication::topLevelWidgets())
            window->update();
    }
}

} // namespace

bool highContrast()
{
    return g_increaseContrast || g_desktopContrast;
}

bool increaseContrast()
{
    return g_increaseContrast;
}

void setIncreaseContrast(bool on)
{
    const bool wasHigh = highContrast();
    g_increaseContrast = on;
    contrastChanged(wasHigh);
}

bool desktopContrast()
{
    return g_desktopContrast;
}

void setDesktopContrast(bool high)
{
    const bool wasHigh = highContrast();
    g_desktopContrast = high;
    contrastChanged(wasHigh);
}

void followContrast(QObject* context, std::function<void()> apply)
{
    apply();
    forgetGoneFollowers();
    contrastFollowers().push_back({context, std::move(apply)});
}

double textScale()
{
    switch (g_textSize) {
    case TextSize::standard:
        break;
    case TextSize::large:
        return 1.25;
    case TextSize::larger:
        return 1.5;
    }
    return 1;
}

double panelScale()
{
    return basePanelScale * textScale();
}

TextSize textSize()
{
    return g_textSize;
}

void setTextSize(TextSize size)
{
    g_textSize = size;
}

QFont font(double pixelSize, Weight weight)
{
    if (g_textSize != TextSize::standard)
        pixelSize = std::max(pixelSize, minimumLargeText);
    BundledFonts::ensureLoaded();
    QFont font(QStringLiteral("Noto Sans"));
    // Qt's logical resolution is 96 dots per inch, so a point is 4/3 of a logical pixel.
    font.setPointSizeF(pixelSize * 72.0 / 96.0);
    switch (weight) {
    case Weight::regular:
        font.setWeight(QFont::Normal);
        break;
    case Weight::medium:
        font.setWeight(QFont::Medium);
        break;
    case Weight::semibold:
        font.setWeight(QFont::DemiBold);
        break;
    case Weight::bold:
        font.setWeight(QFont::Bold);
        break;
    }
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

bool hasSymbol(const QString& name)
{
    const SymbolFile* symbol = symbolFile(name);
    return symbol && renderer(*symbol)->isValid();
}

QImage symbolImage(const QString& name, int devicePixels, const QColor& colour)
{
    const SymbolFile* symbol = symbolFile(name);
    if (!symbol || devicePixels <= 0)
        return {};
    return render(*symbol, devicePixels, colour.rgba());
}

QColor mix(const QColor& from, const QColor& to, double t)
{
    const auto lerp = [t](float a, float b) { return float(a + (b - a) * t); };
    return QColor::fromRgbF(lerp(from.redF(), to.redF()), lerp(from.greenF(), to.greenF()),
                            lerp(from.blueF(), to.blueF()), lerp(from.alphaF(), to.alphaF()));
}

Colour mix(const Colour& from, const Colour& to, double t)
{
    // Through the QColor mix, so that the usual palette's blends stay exactly what they were.
    const auto rgba = [](const QColor& colour) {
        return Rgba{colour.redF(), colour.greenF(), colour.blueF(), colour.alphaF()};
    };
    return {rgba(mix(from.standard().toQColor(), to.standard().toQColor(), t)),
            rgba(mix(from.high().toQColor(), to.high().toQColor(), t))};
}

void paintSymbol(QPainter& painter, const QString& name, QPointF centre, double size, const QColor& colour)
{
    const SymbolFile* symbol = symbolFile(name);
    if (!symbol || size <= 0)
        return;
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const double scale = ratio * std::hypot(painter.worldTransform().m11(), painter.worldTransform().m12());
    const int devicePixels = std::max(1, int(std::ceil(size * scale)));
    const QImage image = tinted(*symbol, devicePixels, colour.rgba());
    const QRectF target(centre.x() - size / 2, centre.y() - size / 2, size, size);
    painter.drawImage(target, image);
}

namespace {

// Lays out the lines; the layout's positions are relative to the top-left corner.
void layOut(QTextLayout& layout, double width, Qt::LayoutDirection direction = Qt::LayoutDirectionAuto)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // A text layout takes its alignment literally: right to left, the lines keep to the right.
    if (direction == Qt::RightToLeft) {
        option.setTextDirection(direction);
        option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    }
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    const QFontMetricsF metrics(layout.font());
    double y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // Every baseline one font height below the last: a fallback font (CJK in a date) would
        // lower its line's and crowd the next.
        line.setPosition(QPointF(0, y + metrics.ascent() - line.ascent()));
        y += metrics.height();
    }
    layout.endLayout();
}

} // namespace

const QTextLayout& Label::shaped(QPainter& painter, const QString& text, const QFont& font) const
{
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 0;
    if (m_layout && m_text == text && m_font == font && m_dpi == dpi &&
        m_direction == painter.layoutDirection())
        return *m_layout;
    auto layout = std::make_shared<QTextLayout>(text, font, painter.device());
    QTextOption option;
    option.setTextDirection(painter.layoutDirection());
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    layout->createLine();
    layout->endLayout();
    m_layout = std::move(layout);
    m_text = text;
    m_font = font;
    m_dpi = dpi;
    m_direction = painter.layoutDirection();
    return *m_layout;
}

void Label::paint(QPainter& painter, QPointF baseline, const QString& text, const QFont& font) const
{
    const QTextLayout& layout = shaped(painter, text, font);
    if (layout.lineCount() == 0)
        return;
    // drawText keeps the baseline's fraction as given, the layout rounds its origin to 1/64: the
    // vertical offset goes through the transform so that glyphs land on the same pixels.
    const QTextLine line = layout.lineAt(0);
    painter.save();
    painter.translate(0, baseline.y() - line.ascent());
    layout.draw(&painter, QPointF(baseline.x(), 0));
    painter.restore();
}

double Label::advance(QPainter& painter, const QString& text, const QFont& font) const
{
    const QTextLayout& layout = shaped(painter, text, font);
    return layout.lineCount() ? layout.lineAt(0).horizontalAdvance() : 0.0;
}

QSizeF wrappedSize(const QFont& font, const QString& text, double width)
{
    QTextLayout layout(text, font);
    layOut(layout, width);
    double widest = 0;
    for (int i = 0; i < layout.lineCount(); ++i)
        widest = std::max(widest, layout.lineAt(i).naturalTextWidth());
    return {widest, layout.lineCount() * QFontMetricsF(font).height()};
}

void paintWrapped(QPainter& painter, const QFont& font, const QString& text, QPointF topLeft, double width)
{
    QTextLayout layout(text, font);
    layOut(layout, width, painter.layoutDirection());
    layout.draw(&painter, topLeft);
}

QPainterPath continuousRect(const QRectF& rect, double radius)
{
    QPainterPath path;
    // The smoothed corner reaches 1.528665 radii along each edge; shrink the radius when the
    // rectangle is too small for that.
    constexpr double reach = 1.52866483;
    const double limit = std::min(rect.width(), rect.height()) / 2 / reach;
    const double r = std::clamp(radius, 0.0, limit);
    if (r <= 0) {
        path.addRect(rect);
        return path;
    }
    const double l = rect.left(), t = rect.top(), ri = rect.right(), b = rect.bottom();
    // Corner points as (along the edge, away from the edge) in radii, mirrored into each corner,
    // clockwise from the top right.
    const std::array<std::function<QPointF(double, double)>, 4> corners{
        [&](double x, double y) { return QPointF(ri - x * r, t + y * r); },
        [&](double x, double y) { return QPointF(ri - y * r, b - x * r); },
        [&](double x, double y) { return QPointF(l + x * r, b - y * r); },
        [&](double x, double y) { return QPointF(l + y * r, t + x * r); },
    };

    path.moveTo(l + reach * r, t);
    for (const auto& at : corners) {
        path.lineTo(at(reach, 0));
        path.cubicTo(at(1.08849323, 0), at(0.86840689, 0), at(0.66993427, 0.06549600));
        path.lineTo(at(0.63149399, 0.07491100));
        path.cubicTo(at(0.37282392, 0.16905899), at(0.16906013, 0.37282401), at(0.07491176, 0.63149399));
        path.cubicTo(at(0, 0.86840701), at(0, 1.08849299), at(0, reach));
    }
    path.closeSubpath();
    return path;
}

QPainterPath capsule(const QRectF& rect)
{
    QPainterPath path;
    const double radius = std::min(rect.width(), rect.height()) / 2;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QPalette darkPalette()
{
    QPalette palette;
    const QColor text = controlText;
    const QColor disabled = controlDisabledText;
    palette.setColor(QPalette::Window, menuFace);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, controlFace);
    palette.setColor(QPalette::AlternateBase, menuFace);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::PlaceholderText, placeholderText);
    palette.setColor(QPalette::Button, controlFace);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, white);
    palette.setColor(QPalette::Highlight, blueMenuHighlight);
    palette.setColor(QPalette::HighlightedText, white);
    palette.setColor(QPalette::Light, bevelLight);
    palette.setColor(QPalette::Midlight, bevelMidlight);
    palette.setColor(QPalette::Mid, bevelMid);
    palette.setColor(QPalette::Dark, bevelDark);
    palette.setColor(QPalette::Shadow, black);
    palette.setColor(QPalette::ToolTipBase, menuFace);
    palette.setColor(QPalette::ToolTipText, text);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabled);
    return palette;
}

} // namespace Theme
