#include "views/Switch.h"

#include "views/FocusRing.h"
#include "views/HitArea.h"
#include "views/Keys.h"
#include "views/Mirror.h"
#include "views/PainterHighQuality.h"
#include "views/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QSignalBlocker>

#include <cmath>

namespace {

constexpr double kSwitchRadius = -1; // the focus ring: a capsule round label and track, like the track

} // namespace

Switch::Switch(const QString& text, const Theme::SwitchStyle& style, QWidget* parent)
    : QAbstractButton(parent)
    , m_st(style)
{
    setText(text);
    setCheckable(true);
    setFont(Theme::font(style.fontSize));
    setFocusPolicy(Qt::TabFocus);
    FocusRing::setShape(this, kSwitchRadius);
    HitArea::extend(this);
    // As tall as its lines once the label wraps.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
}

void Switch::setCheckedSilently(bool checked)
{
    // Holds back toggled() until the end of this method, so listeners don't take the change for a
    // user's choice.
    const QSignalBlocker blocker(this);
    setChecked(checked);
    m_knob.stop();
    update();
}

QSize Switch::sizeHint() const
{
    const QFontMetricsF metrics(font());
    const double width = metrics.horizontalAdvance(text()) + m_st.labelSpacing + m_st.trackWidth;
    return {int(std::ceil(width)), int(std::ceil(std::max<double>(metrics.height(), m_st.trackHeight)))};
}

QSize Switch::minimumSizeHint() const
{
    // Room for a few letters a line beside the track.
    const QFontMetricsF metrics(font());
    return {int(std::ceil(4 * metrics.averageCharWidth() + m_st.labelSpacing + m_st.trackWidth)),
            sizeHint().height()};
}

double Switch::labelRoom(double width) const
{
    return std::max(0.0, width - m_st.labelSpacing - m_st.trackWidth);
}

int Switch::heightForWidth(int width) const
{
    const QSize line = sizeHint();
    if (width >= line.width())
        return line.height();
    const double wrapped = Theme::wrappedSize(font(), text(), labelRoom(width)).height();
    return int(std::ceil(std::max<double>(wrapped, m_st.trackHeight)));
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
    // Has to be read before the base class flips the state: the slide runs from the old state to
    // the new one.
    const bool on = !isChecked();
    m_knob.start([this] { update(); }, on ? 0 : 1, on ? 1 : 0, m_st.durationMs);
    QAbstractButton::nextCheckState();
}

void Switch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PainterHighQuality hq(painter);
    const QFontMetricsF metrics(font());
    const double middle = height() / 2.0;
    // Right to left the label is on the right, the track on the left, and "on" is leftwards.
    const Mirror mirror(layoutDirection(), width());
    const TextDirection sentences(painter, TextDirection::sentences(layoutDirection(), painter));

    // Label, wrapped when the row is too narrow for it, centred on the track
    painter.setPen(QColor(isEnabled() ? m_st.text : m_st.textDisabled));
    if (width() >= sizeHint().width()) {
        painter.drawText(mirror.baseline(QPointF(0, middle - metrics.height() / 2 + metrics.ascent()),
                                         metrics.horizontalAdvance(text())),
                         text());
    } else {
        const double room = labelRoom(width());
        const double lines = Theme::wrappedSize(font(), text(), room).height();
        Theme::paintWrapped(painter, font(), text(), QPointF(mirror.left(0, room), middle - lines / 2), room);
    }

    // Track: from the off colour to the on colour as the knob slides
    const double on = m_knob.value(isChecked() ? 1 : 0);
    const QRectF track(width() - m_st.trackWidth, middle - m_st.trackHeight / 2, m_st.trackWidth,
                       m_st.trackHeight);
    painter.fillPath(Theme::capsule(mirror.rect(track)), QColor(Theme::mix(m_st.trackOff, m_st.trackOn, on)));

    // Knob
    const double inset = m_st.knobInset;
    const double knob = m_st.trackHeight - 2 * inset;
    const double x = track.left() + inset + (track.width() - 2 * inset - knob) * on;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(m_st.knob));
    painter.drawEllipse(mirror.rect(QRectF(x, track.top() + inset, knob, knob)));
}

void Switch::keyPressEvent(QKeyEvent* event)
{
    // Returns without the base class, so that one key press can't be handled twice.
    if (Keys::activates(*event)) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}
