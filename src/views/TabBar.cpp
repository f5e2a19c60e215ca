#include "views/TabBar.h"

#include "views/CapsuleButton.h"
#include "views/Theme.h"

#include <cmath>

namespace {

constexpr double kSpacing = Theme::scaled(3);
constexpr double kFontSize = Theme::scaled(7);
constexpr double kPaddingH = Theme::scaled(6);
constexpr double kPaddingV = Theme::scaled(3);

QColor mix(const QColor& from, const QColor& to, double t)
{
    const auto lerp = [t](float a, float b) { return float(a + (b - a) * t); };
    return QColor::fromRgbF(lerp(from.redF(), to.redF()), lerp(from.greenF(), to.greenF()),
                            lerp(from.blueF(), to.blueF()), lerp(from.alphaF(), to.alphaF()));
}

} // namespace

TabBar::TabBar(Store& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
{
    const QList<Store::Tab> tabs = Store::allTabs();
    for (Store::Tab tab : tabs) {
        auto* button = new CapsuleButton(this);
        button->setSpacing(kSpacing);
        button->setPadding(kPaddingH, kPaddingV);
        button->setCornerRadius(-1);
        connect(button, &QAbstractButton::clicked, this, [this, tab] { Q_EMIT tabClicked(tab); });
        m_buttons.append(button);
    }
    m_selected = tabs.indexOf(m_store.tab());
    restyle();
}

CapsuleButton* TabBar::button(Store::Tab tab) const
{
    return m_buttons.value(Store::allTabs().indexOf(tab));
}

double TabBar::contentHeight() const
{
    double height = 0;
    for (const CapsuleButton* button : m_buttons)
        height = std::max(height, button->contentSize().height());
    return height;
}

void TabBar::refresh(bool animated)
{
    const double target = Store::allTabs().indexOf(m_store.tab());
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
    const QList<Store::Tab> tabs = Store::allTabs();
    const double position = m_selection.value(m_selected);
    for (qsizetype i = 0; i < tabs.size(); ++i) {
        // 1 for the selected tab, 0 for the other, in between while gliding.
        const double selected = std::clamp(1.0 - std::abs(position - double(i)), 0.0, 1.0);
        const bool isSelected = tabs[i] == m_store.tab();
        const QFont font =
            Theme::font(kFontSize, isSelected ? Theme::Weight::semibold : Theme::Weight::regular);
        const QString count = QString::number(m_store.posts(tabs[i]).size());
        m_buttons[i]->setParts({
            CapsuleButton::Part::textPart(Store::rawValue(tabs[i]), font,
                                          mix(Theme::label, Theme::white, selected)),
            CapsuleButton::Part::textPart(count, font, mix(Theme::tabCountIdle, Theme::dim, selected)),
        });
        m_buttons[i]->setBackground(mix(Theme::tabSelected.withAlpha(0), Theme::tabSelected, selected));
    }
    placeButtons();
}

void TabBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeButtons();
}

void TabBar::placeButtons()
{
    double x = 0;
    for (CapsuleButton* button : m_buttons) {
        const QSizeF size = button->contentSize();
        const int left = int(std::round(x));
        const double top = (this->height() - size.height()) / 2;
        button->setGeometry(left, int(std::round(top)), int(std::round(x + size.width())) - left,
                            int(std::round(top + size.height())) - int(std::round(top)));
        x += size.width() + kSpacing;
    }
}
