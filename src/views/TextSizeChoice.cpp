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
    , m_label(new QLabel(this))
    , m_chosen(Theme::textSize())
{
    m_label->setFont(Theme::font(Theme::controlFontSize));
    Theme::followContrast(m_label, [label = m_label] {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Theme::white);
        label->setPalette(palette);
    });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(std::round(Theme::tabs.button.spacing)));
    row->addWidget(m_label, 0, Qt::AlignVCenter);
    row->addSpacing(int(std::round(Theme::controlSpacing)));
    for (Theme::TextSize size : kSizes) {
        auto* button = new CapsuleButton(Theme::tabs.button, this);
        connect(button, &QAbstractButton::clicked, this, [this, size] { choose(size); });
        button->installEventFilter(this);
        row->addWidget(button, 0, Qt::AlignVCenter);
        m_buttons.append(button);
    }
    row->addStretch(1);
    retranslate();
}

void TextSizeChoice::retranslate()
{
    //: Settings row label, followed by the three sizes
    m_label->setText(tr("Text size"));
    for (size_t i = 0; i < kSizes.size(); ++i)
        m_buttons[qsizetype(i)]->setAccessibleName(name(kSizes[i]));
    restyle();
}

void TextSizeChoice::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

QString TextSizeChoice::name(Theme::TextSize size)
{
    switch (size) {
    case Theme::TextSize::standard:
        break;
    case Theme::TextSize::large:
        //: A text size, on a small button after "Default"; one short word
        return tr("Large");
    case Theme::TextSize::larger:
        //: A text size, on a small button after "Large"; one short word
        return tr("Larger");
    }
    //: The standard text size, on a small button; one short word
    return tr("Default");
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

bool TextSizeChoice::eventFilter(QObject* watched, QEvent* event)
{
    // Left and Right step through the sizes, as on the tab bar, instead of leaving the row.
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Left && key != Qt::Key_Right)
        return QWidget::eventFilter(watched, event);
    const bool forward = (key == Qt::Key_Right) != (layoutDirection() == Qt::RightToLeft);
    const auto next =
        (std::find(kSizes.begin(), kSizes.end(), m_chosen) - kSizes.begin()) + (forward ? 1 : -1);
    if (next >= 0 && next < std::ssize(kSizes)) {
        choose(kSizes[size_t(next)]);
        m_buttons[next]->setFocus(Qt::TabFocusReason);
    }
    return true;
}

void TextSizeChoice::restyle()
{
    const Theme::TabStyle& st = Theme::tabs;
    for (size_t i = 0; i < kSizes.size(); ++i) {
        const bool isChosen = kSizes[i] == m_chosen;
        const QFont font =
            Theme::font(st.button.fontSize, isChosen ? Theme::Weight::semibold : Theme::Weight::regular);
        CapsuleButton* button = m_buttons[qsizetype(i)];
        button->setParts(
            {CapsuleButton::Part::textPart(name(kSizes[i]), font, isChosen ? st.textSelected : st.text)});
        button->setBackground(isChosen ? st.faceSelected : st.faceIdle);
        button->setCheckable(true);
        button->setChecked(isChosen);
        button->updateGeometry();
    }
}
