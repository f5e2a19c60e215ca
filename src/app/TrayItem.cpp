#include "app/TrayItem.h"

#include "store/Statistics.h"
#include "store/Store.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QSystemTrayIcon>

// Resources live in the static core library; naming the initialiser keeps the linker from
// dropping them.
static void initResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace {

// Light enough to read on the dark panels most desktops use.
constexpr QRgb kTint = qRgb(0xF2, 0xF2, 0xF2);

QPixmap renderSymbol(QSvgRenderer& renderer, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    // Keep the shape's coverage, replace its colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), QColor(kTint));
    painter.end();
    return QPixmap::fromImage(image);
}

} // namespace

TrayItem::TrayItem(QObject* parent)
    : QObject(parent)
    , m_icon(new QSystemTrayIcon(symbolIcon(), this))
{
    m_icon->setToolTip(toolTip(std::nullopt));
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            Q_EMIT clicked();
    });
    // Without a tray host only X11 notices one that turns up later; elsewhere showing the icon
    // achieves nothing but a warning from Qt.
    if (isAvailable() || QGuiApplication::platformName() == u"xcb")
        m_icon->show();
}

TrayItem::~TrayItem() = default;

bool TrayItem::isAvailable()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

QIcon TrayItem::symbolIcon()
{
    initResources();
    QSvgRenderer renderer(QStringLiteral(":/icons/chart-bar-fill.svg"));
    QIcon icon;
    if (!renderer.isValid())
        return icon;
    for (int size : {16, 22, 24, 32, 48, 64})
        icon.addPixmap(renderSymbol(renderer, size));
    return icon;
}

std::optional<qint64> TrayItem::headline(const Store& store)
{
    const QList<Post> posted = store.posts(Store::Tab::posted);
    if (posted.isEmpty())
        return std::nullopt;
    return posted.first().value();
}

QString TrayItem::toolTip(std::optional<qint64> headline)
{
    QString text = QStringLiteral("Tallywick");
    if (headline)
        text += u' ' + compact(*headline);
    return text;
}

void TrayItem::setHeadline(std::optional<qint64> headline)
{
    m_icon->setToolTip(toolTip(headline));
}

QString TrayItem::toolTip() const
{
    return m_icon->toolTip();
}

QRect TrayItem::geometry() const
{
    return m_icon->geometry();
}
