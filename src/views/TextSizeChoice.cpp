#include "views/TextSizeChoice.h"

#include "views/CapsuleButton.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

#include <array>
#include <cmath>

namespace {

constexpr std::array kSizes = {Theme::TextSize::standard, Theme::TextSize::large, Theme::TextSize::larger};

} // namespace

TextSizeChoice::TextSizeChoice(QWidget* parent)
    : QWidget(parent)
    , m_label(new QLabel(QStringLiteral("Text size"), this))
    , m_chosen(Theme::textSize())
{
    m_label->setFont(Theme::font(Theme::controlFontSize));
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, Theme::white);
    m_label->setPalette(palette);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(std::round(Theme::tabs.button.spacing)));
    row->addWidget(m_label, 0, Qt::AlignVCenter);
    row->addSpacing(int(std::round(Theme::controlSpacing)));
    for (Theme::TextSize size : kSizes) {
        auto* button = new CapsuleButton(Theme::tabs.button, this);
        button->setAccessibleName(name(size));
        connect(button, &QAbstractButton::clicked, this, [this, size] { choose(size); });
        row->addWidget(button, 0, Qt::AlignVCenter);
        m_buttons.append(button);
    }
    row->addStretch(1);
    restyle();
}

QString TextSizeChoice::name(Theme::TextSize size)
{
    switch (size) {
    case Theme::TextSize::standard:
        break;
    case Theme::TextSize::large:
        return QStringLiteral("Large");
    case Theme::TextSize::larger:
        return QStringLiteral("Larger");
    }
    return QStringLiteral("Default");
}

CapsuleButton* TextSizeChoice::button(Theme::TextSize size) const
{
    const auto at = std::find(kSizes.begin(), kSizes.end(), size);
    return at == kSizes.end() ? nullptr : m_buttons.value(at - kSizes.begin());
}

void TextSizeChoice::choose(Theme::TextSize size)
{
    if (size == m_chosen)
        return;
    m_chosen = size;
    restyle();
    Q_EMIT picked(size);
}

void TextSizeChoice::keyPressEvent(QKeyEvent* event)
{
    // Left and Right step through the sizes, as on the tab bar.
    const auto at = std::find(kSizes.begin(), kSizes.end(), m_chosen) - kSizes.begin();
    const bool forward = (event->key() == Qt::Key_Right) != (layoutDirection() == Qt::RightToLeft);
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        const auto next = at + (forward ? 1 : -1);
        if (next >= 0 && next < std::ssize(kSizes)) {
            choose(kSizes[size_t(next)]);
            m_buttons[next]->setFocus(Qt::OtherFocusReason);
        }
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TextSizeChoice::restyle()
{
    const Theme::TabStyle& st = Theme::tabs;
    for (size_t i = 0; i < kSizes.size(); ++i) {
        const bool isChosen = kSizes[i] == m_chosen;
        const QFont font =
            Theme::font(st.button.fontSize, isChosen ? Theme::Weight::semibold : Theme::Weight::regular);
        CapsuleButton* button = m_buttons[qsizetype(i)];
        button->setParts({CapsuleButton::Part::textPart(name(kSizes[i]), font,
                                                        isChosen ? QColor(st.textSelected) : QColor(st.text))});
        button->setBackground(isChosen ? st.faceSelected : st.faceIdle);
        button->setCheckable(true);
        button->setChecked(isChosen);
        button->updateGeometry();
    }
}
