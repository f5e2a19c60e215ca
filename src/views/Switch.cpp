#include "views/Switch.h"

#include "views/PainterHighQuality.h"
#include "views/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QSignalBlocker>

#include <cmath>

namespace {

constexpr double kTrackWidth = 38; // the platform's regular switch
constexpr double kTrackHeight = 22;
constexpr double kLabelSpacing = 8;
constexpr int kSlideMs = 150;

} // namespace

Switch::Switch(const QString& text, QWidget* parent)
    : QAbstractButton(parent)
{
    setText(text);
    setCheckable(true);
    setFont(Theme::font(Theme::controlFontSize));
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Switch::setCheckedSilently(bool checked)
{
    const QSignalBlocker blocker(this);
    setChecked(checked);
    m_knob.stop();
    update();
}

QSize Switch::sizeHint() const
{
    const QFontMetricsF metrics(font());
    const double width = metrics.horizontalAdvance(text()) + kLabelSpacing + kTrackWidth;
    return {int(std::ceil(width)), int(std::ceil(std::max(metrics.height(), kTrackHeight)))};
}

bool Switch::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}

void Switch::checkStateSet()
{
    QAbstractButton::checkStateSet();
    update();
}

void Switch::nextCheckState()
{
    const bool on = !isChecked();
    m_knob.start([this] { update(); }, on ? 0 : 1, on ? 1 : 0, kSlideMs);
    QAbstractButton::nextCheckState();
}

void Switch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PainterHighQuality hq(painter);
    const QFontMetricsF metrics(font());
    const double middle = height() / 2.0;

    // Label
    painter.setPen(QColor(isEnabled() ? Theme::white : Theme::controlDisabledText));
    painter.drawText(QPointF(0, middle - metrics.height() / 2 + metrics.ascent()), text());

    // Track: green when on, a dark grey when off
    const double on = m_knob.value(isChecked() ? 1 : 0);
    const QRectF track(width() - kTrackWidth, middle - kTrackHeight / 2, kTrackWidth, kTrackHeight);
    const QColor off = Theme::controlFace;
    const QColor onColour = Theme::green;
    const QColor fill = QColor::fromRgbF(float(off.redF() + (onColour.redF() - off.redF()) * on),
                                         float(off.greenF() + (onColour.greenF() - off.greenF()) * on),
                                         float(off.blueF() + (onColour.blueF() - off.blueF()) * on));
    painter.fillPath(Theme::capsule(track), fill);

    // Knob
    const double inset = 1.5;
    const double knob = kTrackHeight - 2 * inset;
    const double x = track.left() + inset + (track.width() - 2 * inset - knob) * on;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(Theme::white));
    painter.drawEllipse(QRectF(x, track.top() + inset, knob, knob));
}
