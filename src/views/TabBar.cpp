#include "views/TabBar.h"

#include "views/CapsuleButton.h"
#include "views/Mirror.h"
#include "views/Theme.h"

#include <QKeyEvent>

#include <cmath>

TabBar::TabBar(const SelectedTab& tab, QWidget* parent)
    : QWidget(parent)
    , m_tab(tab)
{
    const QList<Tab> tabs = SelectedTab::all();
    for (Tab tab : tabs) {
        auto* button = new CapsuleButton(Theme::tabs.button, this);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QAbstractButton::clicked, this, [this, tab] { Q_EMIT tabClicked(tab); });
        button->installEventFilter(this);
        m_buttons.append(button);
    }
    m_selected = tabs.indexOf(m_tab.tab());
    restyle();
}

CapsuleButton* TabBar::button(Tab tab) const
{
    return m_buttons.value(SelectedTab::all().indexOf(tab));
}

double TabBar::contentHeight() const
{
    double height = 0;
    for (const CapsuleButton* button : m_buttons)
        height = std::max(height, button->contentSize().height());
    return height;
}

void TabBar::showStore(bool animated)
{
    const double target = SelectedTab::all().indexOf(m_tab.tab());
    if (animated && target != m_selected) {
        const double from = m_selection.value(m_selected);
        m_selected = target;
        m_selection.start([this] { restyle(); }, from, target, durationMs, Animations::easeOut());
    } else if (target != m_selected || !m_selection.animating()) {
        m_selection.stop();
        m_selected = target;
    }
    restyle();
}

void TabBar::restyle()
{
    const Theme::TabStyle& st = Theme::tabs;
    const QList<Tab> tabs = SelectedTab::all();
    const double position = m_selection.value(m_selected);
    for (qsizetype i = 0; i < tabs.size(); ++i) {
        // 1 for the selected tab, 0 for the other, in between while gliding.
        const double selected = std::clamp(1.0 - std::abs(position - double(i)), 0.0, 1.0);
        const bool isSelected = tabs[i] == m_tab.tab();
        const QFont font =
            Theme::font(st.button.fontSize, isSelected ? Theme::Weight::semibold : Theme::Weight::regular);
        const QString count = QString::number(m_tab.count(tabs[i]));
        m_buttons[i]->setParts({
            CapsuleButton::Part::textPart(SelectedTab::name(tabs[i]), font,
                                          Theme::mix(st.text, st.textSelected, selected)),
            CapsuleButton::Part::textPart(count, font, Theme::mix(st.count, st.countSelected, selected)),
        });
        m_buttons[i]->setBackground(Theme::mix(st.faceIdle, st.faceSelected, selected));
    }
    placeButtons();
}

bool TabBar::eventFilter(QObject* watched, QEvent* event)
{
    // The arrows choose the tab beside the focused one, as on a tab strip: focus goes along.
    // Right to left the first tab is on the right, and Right goes back towards it.
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const qsizetype from = m_buttons.indexOf(qobject_cast<CapsuleButton*>(watched));
    if (from < 0 || key->modifiers() != Qt::NoModifier)
        return false;
    qsizetype to = from;
    const qsizetype forward = layoutDirection() == Qt::RightToLeft ? -1 : 1;
    switch (key->key()) {
    case Qt::Key_Left:
        to = from - forward;
        break;
    case Qt::Key_Right:
        to = from + forward;
        break;
    case Qt::Key_Home:
        to = 0;
        break;
    case Qt::Key_End:
        to = m_buttons.size() - 1;
        break;
    default:
        return false;
    }
    if (to >= 0 && to < m_buttons.size() && to != from) {
        m_buttons[to]->setFocus(Qt::OtherFocusReason);
        Q_EMIT tabClicked(SelectedTab::all().at(to));
    }
    return true;
}

void TabBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The tabs' words are their buttons' parts.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange)
        restyle();
}

void TabBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeButtons();
}

void TabBar::placeButtons()
{
    const Mirror mirror(layoutDirection(), width());
    double x = 0;
    for (CapsuleButton* button : m_buttons) {
        const QSizeF size = button->contentSize();
        const int left = int(std::round(x));
        const double top = (this->height() - size.height()) / 2;
        button->setGeometry(
            mirror.rect(QRect(left, int(std::round(top)), int(std::round(x + size.width())) - left,
                              int(std::round(top + size.height())) - int(std::round(top)))));
        x += size.width() + Theme::tabs.button.spacing;
    }
}
