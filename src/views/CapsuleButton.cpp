#include "views/CapsuleButton.h"

#include "views/FocusRing.h"
#include "views/HitArea.h"
#include "views/Keys.h"
#include "views/Mirror.h"
#include "views/PainterHighQuality.h"
#include "views/Spinner.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

CapsuleButton::Part CapsuleButton::Part::textPart(QString text, QFont font, Theme::Colour colour)
{
    return {Kind::text, std::move(text), std::move(font), colour, 0};
}

CapsuleButton::Part CapsuleButton::Part::symbolPart(QString name, double size, Theme::Colour colour)
{
    return {Kind::symbol, std::move(name), QFont(), colour, size};
}

CapsuleButton::Part CapsuleButton::Part::spinnerPart(double diameter)
{
    return {Kind::spinner, QString(), QFont(), Theme::clear, diameter};
}

CapsuleButton::CapsuleButton(const Theme::CapsuleStyle& style, QWidget* parent)
    : QAbstractButton(parent)
    , m_st(style)
    , m_background(style.face)
{
    // Keys reach it; a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    FocusRing::setShape(this, style.radius);
    HitArea::extend(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CapsuleButton::setParts(QList<Part> parts)
{
    // Measuring shapes the text: a part that only changes colour (a gliding tab) keeps its size.
    std::vector<QSizeF> sizes;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const Part& part = parts[i];
        const bool same = i < m_parts.size() && m_parts[i].kind == part.kind &&
                          m_parts[i].text == part.text && m_parts[i].font == part.font &&
                          m_parts[i].symbolSize == part.symbolSize;
        sizes.push_back(same ? m_sizes[size_t(i)] : partSize(part));
    }
    m_parts = std::move(parts);
    m_sizes = std::move(sizes);
    m_labels.resize(size_t(m_parts.size()));
    const bool wantsSpinner = std::any_of(m_parts.cbegin(), m_parts.cend(),
                                          [](const Part& part) { return part.kind == Part::Kind::spinner; });
    if (wantsSpinner && !m_spinner) {
        const auto found = std::find_if(m_parts.cbegin(), m_parts.cend(),
                                        [](const Part& part) { return part.kind == Part::Kind::spinner; });
        m_spinner = new Spinner(found->symbolSize, this);
    } else if (!wantsSpinner && m_spinner) {
        delete m_spinner;
        m_spinner = nullptr;
    }
    if (m_spinner)
        m_spinner->show();
    setText(labelText());
    placeSpinner();
    updateGeometry();
    update();
}

QString CapsuleButton::labelText() const
{
    QStringList texts;
    for (const Part& part : m_parts) {
        if (part.kind == Part::Kind::text)
            texts.append(part.text);
    }
    return texts.join(u' ');
}

void CapsuleButton::setBackground(const Theme::Colour& colour)
{
    if (m_background == colour)
        return;
    m_background = colour;
    update();
}

QSizeF CapsuleButton::partSize(const Part& part) const
{
    switch (part.kind) {
    case Part::Kind::text: {
        const QFontMetricsF metrics(part.font);
        return {metrics.horizontalAdvance(part.text), metrics.height()};
    }
    case Part::Kind::symbol:
    case Part::Kind::spinner:
        return {part.symbolSize, part.symbolSize};
    }
    return {};
}

QSizeF CapsuleButton::labelSize() const
{
    double width = 0;
    double height = 0;
    for (qsizetype i = 0; i < m_parts.size(); ++i) {
        const QSizeF size = m_sizes[size_t(i)];
        width += size.width() + (i > 0 ? double(m_st.spacing) : 0.0);
        height = std::max(height, size.height());
    }
    return {width, height};
}

QSizeF CapsuleButton::contentSize() const
{
    const QSizeF label = labelSize();
    return {label.width() + 2 * m_st.paddingH, label.height() + 2 * m_st.paddingV};
}

QSize CapsuleButton::sizeHint() const
{
    const QSizeF size = contentSize();
    return {int(std::ceil(size.width() - 0.01)), int(std::ceil(size.height() - 0.01))};
}

void CapsuleButton::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    placeSpinner();
}

void CapsuleButton::placeSpinner()
{
    if (!m_spinner)
        return;
    const QSizeF label = labelSize();
    const Mirror mirror(layoutDirection(), width());
    double x = (width() - label.width()) / 2;
    for (const Part& part : m_parts) {
        const QSizeF size = partSize(part);
        if (part.kind == Part::Kind::spinner) {
            const double y = (height() - size.height()) / 2;
            m_spinner->move(int(std::round(mirror.left(x, size.width()))), int(std::round(y)));
            return;
        }
        x += size.width() + m_st.spacing;
    }
}

bool CapsuleButton::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}

void CapsuleButton::keyPressEvent(QKeyEvent* event)
{
    if (Keys::activates(*event)) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void CapsuleButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PainterHighQuality hq(painter);
    const QRectF bounds(0, 0, width(), height());
    // A plain button dims while pressed and while disabled.
    if (!isEnabled())
        painter.setOpacity(m_st.disabledOpacity);
    else if (isDown())
        painter.setOpacity(m_st.pressedOpacity);

    // Background
    if (const QColor face = m_background; face.alpha() > 0) {
        const QPainterPath shape =
            m_st.radius < 0 ? Theme::capsule(bounds) : Theme::continuousRect(bounds, m_st.radius);
        painter.fillPath(shape, face);
    }

    // Label: a row centred both ways, each part centred on the row's middle line; right to left
    // the parts go from the right.
    const Mirror mirror(layoutDirection(), bounds.width());
    const QSizeF label = labelSize();
    double x = (bounds.width() - label.width()) / 2;
    const double middle = bounds.height() / 2;
    for (size_t i = 0; i < size_t(m_parts.size()); ++i) {
        const Part& part = m_parts[qsizetype(i)];
        const QSizeF size = m_sizes[i];
        switch (part.kind) {
        case Part::Kind::text: {
            const QFontMetricsF metrics(part.font);
            painter.setPen(part.colour);
            m_labels[i].paint(
                painter,
                mirror.baseline(QPointF(x, middle - size.height() / 2 + metrics.ascent()), size.width()),
                part.text, part.font);
            break;
        }
        case Part::Kind::symbol:
            Theme::paintSymbol(painter, part.text, mirror.point(QPointF(x + size.width() / 2, middle)),
                               part.symbolSize, part.colour);
            break;
        case Part::Kind::spinner:
            break; // a child widget
        }
        x += size.width() + m_st.spacing;
    }
}
