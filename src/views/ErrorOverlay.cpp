#include "views/ErrorOverlay.h"

#include "views/CapsuleButton.h"

#include "views/Mirror.h"
#include "views/PainterHighQuality.h"
#include "views/Theme.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

constexpr Theme::Length kFontSize = Theme::scaled(6);
constexpr Theme::Length kShift =
    Theme::scaled(11); // the panel's row spacing: the first line lands in the gap
constexpr Theme::Length kCloseSpacing = Theme::scaled(2);

constexpr qsizetype kBriefLength = 240; // about four lines across the panel
constexpr int kBriefSentences = 2;

QFont overlayFont()
{
    return Theme::font(kFontSize);
}

// The × as a borderless symbol button a line high.
const Theme::CapsuleStyle& closeStyle()
{
    static const Theme::CapsuleStyle style = [] {
        const double padding = (QFontMetricsF(overlayFont()).height() - Theme::symbolBox(kFontSize)) / 2;
        return Theme::CapsuleStyle{.paddingH = Theme::Length::fromCurrent(padding),
                                   .paddingV = Theme::Length::fromCurrent(padding),
                                   .fontSize = kFontSize,
                                   .foreground = Theme::errorText};
    }();
    return style;
}

} // namespace

ErrorOverlay::ErrorOverlay(QWidget* parent)
    : QWidget(parent)
    , m_close(new CapsuleButton(closeStyle(), this))
{
    const Theme::CapsuleStyle& st = closeStyle();
    m_close->setParts({CapsuleButton::Part::symbolPart(QStringLiteral("xmark"), Theme::symbolBox(st.fontSize),
                                                       st.foreground)});
    retranslate();
    connect(m_close, &QAbstractButton::clicked, this, &ErrorOverlay::dismissRequested);
}

void ErrorOverlay::retranslate()
{
    //: Accessible name of the × beside an error message
    m_close->setAccessibleName(tr("Dismiss error"));
}

void ErrorOverlay::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    if (event->type() == QEvent::LayoutDirectionChange) {
        m_close->setGeometry(closeRect().toAlignedRect());
        update();
    }
}

QString ErrorOverlay::brief(const QString& message)
{
    // Twice the length shown: collapsing runs of spaces may shorten it.
    const qsizetype window = 2 * kBriefLength;
    QString text = message.left(window);
    if (!text.isEmpty() && text.back().isHighSurrogate())
        text.chop(1);
    // Line breaks, tabs, escapes and direction overrides become spaces, so the text stays one
    // paragraph in reading order.
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = u' ';
    }
    text = text.simplified();

    qsizetype sentences = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool stop = c == u'.' || c == u'!' || c == u'?';
        if (stop && (i + 1 == text.size() || text.at(i + 1) == u' ') && ++sentences == kBriefSentences) {
            if (i + 1 <= kBriefLength)
                return text.left(i + 1);
            break;
        }
    }
    if (text.size() <= kBriefLength)
        return message.size() <= window ? text : text + u'…';

    // Cut at a space when there is one in the second half, else anywhere but inside a pair.
    qsizetype cut = kBriefLength - 1;
    const qsizetype space = text.lastIndexOf(u' ', cut);
    if (space >= kBriefLength / 2)
        cut = space;
    else if (cut > 0 && text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut) + u'…';
}

void ErrorOverlay::setMessage(const QString& message)
{
    QString shown = brief(message);
    if (m_message == shown)
        return;
    m_message = std::move(shown);
    update();
}

double ErrorOverlay::lineHeight() const
{
    return QFontMetricsF(overlayFont()).height();
}

double ErrorOverlay::wrapWidth(double width) const
{
    return std::max(0.0, width - lineHeight() - kCloseSpacing);
}

double ErrorOverlay::textHeight(double width) const
{
    return Theme::wrappedSize(overlayFont(), m_message, wrapWidth(width)).height();
}

double ErrorOverlay::extraHeight(double width) const
{
    return std::max(0.0, textHeight(width) - lineHeight());
}

QRectF ErrorOverlay::closeRect() const
{
    const double line = lineHeight();
    const double top = height() - std::max(line, textHeight(m_textWidth > 0 ? m_textWidth : width()));
    // After the message: on the left, right to left.
    return Mirror(layoutDirection(), width()).rect(QRectF{width() - line, top, line, line});
}

void ErrorOverlay::place(QPointF barTopLeft, double width)
{
    m_textWidth = width;
    // One line would start kShift above the bar; more lines keep that line's bottom and grow up,
    // into the room the panel has made for them.
    const double bottom = barTopLeft.y() - kShift + lineHeight();
    const double top = bottom - std::max(lineHeight(), textHeight(width));
    const int x0 = int(std::round(barTopLeft.x()));
    // Up, not down: the top is the grid's bottom edge, and the last row's figures end there.
    const int y0 = int(std::ceil(top - 0.01));
    setGeometry(x0, y0, int(std::ceil(barTopLeft.x() + width)) - x0, int(std::ceil(bottom)) - y0);
}

void ErrorOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PainterHighQuality hq(painter);
    painter.setPen(QColor(Theme::errorText));
    const TextDirection sentences(painter, TextDirection::sentences(layoutDirection(), painter));
    const double textWidth = wrapWidth(m_textWidth > 0 ? m_textWidth : width());
    // Bottom-aligned: the last line keeps its place whatever the number of lines.
    const double top = height() - Theme::wrappedSize(overlayFont(), m_message, textWidth).height();
    Theme::paintWrapped(painter, overlayFont(), m_message,
                        QPointF(Mirror(layoutDirection(), width()).left(0, textWidth), top), textWidth);
}

void ErrorOverlay::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_close->setGeometry(closeRect().toAlignedRect());
}

void ErrorOverlay::keyPressEvent(QKeyEvent* event)
{
    // The × passes Escape on to here.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Q_EMIT dismissRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}
