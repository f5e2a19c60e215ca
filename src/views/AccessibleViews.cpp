#include "views/AccessibleViews.h"

#include "base/Clock.h"
#include "text/LocaleText.h"
#include "text/Numbers.h"
#include "text/SkipRates.h"
#include "views/CapsuleButton.h"
#include "views/ErrorOverlay.h"
#include "views/Hero.h"
#include "views/HistoryView.h"
#include "views/Plurals.h"
#include "views/PostFigures.h"
#include "views/PostGrid.h"
#include "views/Spinner.h"
#include "views/SummaryBar.h"
#include "views/TabBar.h"
#include "views/TextSizeChoice.h"
#include "views/Tile.h"
#include "views/TopBar.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMetaObject>
#include <QPointer>

#include <functional>
#include <utility>

namespace {

// What a reader was last told about one interface, so that each change is told once. The first
// look only takes note: the reader asks for the whole object when it meets it.
class Told {
public:
    void tell(QAccessibleInterface* iface)
    {
        const QString name = iface->text(QAccessible::Name);
        const QAccessible::State state = iface->state();
        if (m_known && name != m_name) {
            QAccessibleEvent event(iface, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        }
        if (m_known && state.selected != m_state.selected) {
            QAccessible::State changed;
            changed.selected = true;
            QAccessibleStateChangeEvent event(iface, changed);
            QAccessible::updateAccessibility(&event);
            // The AT-SPI bridge turns only these into "selected" changes.
            QAccessibleEvent selection(iface, state.selected ? QAccessible::SelectionAdd
                                                             : QAccessible::SelectionRemove);
            QAccessible::updateAccessibility(&selection);
        }
        m_known = true;
        m_name = name;
        m_state = state;
    }

private:
    bool m_known = false;
    QString m_name;
    QAccessible::State m_state;
};

// Runs `action` on `object` from the event loop: a reader's request arrives inside a D-Bus call,
// and what it starts may delete the very widget it pressed.
void later(QObject* object, std::function<void()> action)
{
    QMetaObject::invokeMethod(object, std::move(action), Qt::QueuedConnection);
}

// A count and its noun as a reader says it: `text` is a "%1 like(s)" source text already
// translated for `value`, %1 the count as shown ("1.2K").
QString counted(const QString& text, qint64 value)
{
    return Plurals::english(text, value).arg(compact(value));
}

// Between the parts of a spoken name.
QString spokenSeparator()
{
    //: Between the parts of a name a screen reader reads out, "latest post, 12K views, …"
    return QCoreApplication::translate("AccessibleViews", ", ");
}

// A text a view paints without a widget of its own (the caption, one figure of the summary).
class PaintedText : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    struct Spec {
        QAccessible::Role role = QAccessible::StaticText;
        std::function<QString()> text;
        std::function<QRect()> rect; // on the screen
        std::function<bool()> pressable = nullptr;
        std::function<void()> press = nullptr;
    };

    PaintedText(QAccessibleInterface* parent, Spec spec)
        : m_parent(parent)
        , m_spec(std::move(spec))
    {
    }

    void tell() { m_told.tell(this); }

    bool isValid() const override { return m_parent->isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_parent->window(); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return m_parent; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? m_spec.text() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return isValid() ? m_spec.rect() : QRect(); }
    QAccessible::Role role() const override { return pressable() ? QAccessible::Link : m_spec.role; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        state.invisible = !isValid() || m_parent->state().invisible;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override
    {
        return pressable() ? QStringList{pressAction()} : QStringList();
    }
    void doAction(const QString& action) override
    {
        if (action == pressAction() && pressable())
            m_spec.press();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    bool pressable() const { return m_spec.pressable && isValid() && m_spec.pressable(); }

    QAccessibleInterface* m_parent;
    Spec m_spec;
    Told m_told;
};

// A painted view: its name is its accessible name when one is set, else what it paints.
class PaintedView : public QAccessibleWidget {
public:
    PaintedView(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role)
    {
    }

    ~PaintedView() override
    {
        for (const QAccessible::Id id : std::as_const(m_textIds))
            QAccessible::deleteAccessibleInterface(id);
    }

    virtual void tell()
    {
        m_told.tell(this);
        for (PaintedText* text : std::as_const(m_texts))
            text->tell();
    }

    // The window became active: readers heed only the active window's events.
    virtual void activated() {}

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid())
            return QAccessibleWidget::text(t);
        const QString set = widget()->accessibleName();
        return set.isEmpty() ? name() : set;
    }

    // Painted texts first, then the child widgets.
    int childCount() const override { return int(m_texts.size()) + QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override
    {
        if (index >= 0 && index < m_texts.size())
            return m_texts[index];
        return QAccessibleWidget::child(index - int(m_texts.size()));
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (qsizetype i = 0; i < m_texts.size(); ++i) {
            if (m_texts[i] == child)
                return int(i);
        }
        const int index = QAccessibleWidget::indexOfChild(child);
        return index < 0 ? index : index + int(m_texts.size());
    }

protected:
    virtual QString name() const { return QAccessibleWidget::text(QAccessible::Name); }

    void addText(PaintedText::Spec spec)
    {
        auto* text = new PaintedText(this, std::move(spec));
        m_textIds.append(QAccessible::registerAccessibleInterface(text));
        m_texts.append(text);
    }

    // A rectangle in the widget's coordinates, on the screen.
    QRect onScreen(const QRectF& box) const
    {
        const QRect rounded = box.toAlignedRect();
        return QRect(widget()->mapToGlobal(rounded.topLeft()), rounded.size());
    }

    QList<PaintedText*> m_texts;

private:
    QList<QAccessible::Id> m_textIds;
    Told m_told;
};

// A view that can be pressed: the press runs from the event loop.
class PressableView : public PaintedView {
public:
    using PaintedView::PaintedView;

    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (action == pressAction())
            press();
        else
            QAccessibleWidget::doAction(action);
    }

protected:
    virtual void press() = 0;
};

// A top-level window of the app, named after it. The panel view starts as a window of its own
// before the panel's window takes it in, and the interface outlives that move.
class WindowView : public PaintedView {
public:
    explicit WindowView(QWidget* widget)
        : PaintedView(widget, QAccessible::Window)
    {
    }

    QAccessible::Role role() const override
    {
        return isValid() && widget()->isWindow() ? QAccessible::Window : QAccessible::Client;
    }

protected:
    QString name() const override
    {
        if (!widget()->isWindow())
            return {};
        const QString title = widget()->windowTitle();
        return title.isEmpty() ? QGuiApplication::applicationDisplayName() : title;
    }
};

// The caption, the spinner and ··· (or ×). The open ··· menu shows among the bar's children: Qt
// lists no popup under the application, so a reader walking down would never meet it.
class TopBarView : public PaintedView {
public:
    explicit TopBarView(TopBar* bar)
        : PaintedView(bar, QAccessible::ToolBar)
    {
        const QPointer<TopBar> guard(bar);
        addText({.text = [guard] { return guard ? spokenCaption(guard->captionText()) : QString(); },
                 .rect = [this, guard] { return guard ? onScreen(guard->captionRect()) : QRect(); },
                 // The demo caption leads to signing in, as a click on it does; "@name" leads nowhere.
                 .pressable = [guard] { return guard && guard->captionLeadsToSignIn(); },
                 .press = [guard] { later(guard, [guard] { Q_EMIT guard->settingsRequested(); }); }});
    }

private:
    static QString spokenCaption(QString caption)
    {
        // The dot between the demo caption's two halves is a pause, not a word.
        return caption.replace(QStringLiteral(" · "), QStringLiteral(", "));
    }

    TopBar* bar() const { return static_cast<TopBar*>(widget()); }
    bool menuOpen() const { return isValid() && bar()->menu()->isVisible(); }

public:
    int childCount() const override { return PaintedView::childCount() + (menuOpen() ? 1 : 0); }
    QAccessibleInterface* child(int index) const override
    {
        if (menuOpen() && index == PaintedView::childCount())
            return QAccessible::queryAccessibleInterface(bar()->menu());
        return PaintedView::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (menuOpen() && child && child->object() == bar()->menu())
            return PaintedView::childCount();
        return PaintedView::indexOfChild(child);
    }
};

// The tabs, "Open", ···, ×, the sign-in button and the text sizes: page tabs inside the tab bar,
// radio buttons for the sizes, the rest buttons.
class CapsuleButtonView : public PressableView {
public:
    explicit CapsuleButtonView(CapsuleButton* button)
        : PressableView(button, QAccessible::PushButton)
    {
    }

    QAccessible::Role role() const override
    {
        if (tabBar())
            return QAccessible::PageTab;
        if (sizeChoice())
            return QAccessible::RadioButton;
        if (menu())
            return QAccessible::ButtonMenu;
        return QAccessible::PushButton;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = PressableView::state();
        if (!isValid())
            return state;
        state.pressed = button()->isDown();
        if (const TabBar* bar = tabBar()) {
            state.selectable = true;
            state.selected = bar->button(bar->selectedTab()) == button();
        }
        if (sizeChoice()) {
            state.checkable = true;
            state.checked = button()->isChecked();
        }
        if (const QMenu* popup = menu()) {
            state.hasPopup = true;
            state.expandable = true;
            state.expanded = popup->isVisible();
            state.collapsed = !popup->isVisible();
        }
        return state;
    }

    QString text(QAccessible::Text t) const override
    {
        // "Open" alone does not say what opens, nor where.
        if (t == QAccessible::Description && isValid() && hero() && button() == hero()->openButton() &&
            button()->accessibleDescription().isEmpty())
            return QCoreApplication::translate("AccessibleViews", "Opens the post on Instagram");
        return PressableView::text(t);
    }

protected:
    QString name() const override
    {
        // A tab's count alone ("posted 8") reads as part of the name: say what it counts.
        const QList<CapsuleButton::Part>& parts = button()->parts();
        bool number = false;
        const qint64 count = parts.size() == 2 ? parts[1].text.toLongLong(&number) : 0;
        if (tabBar() && number) {
            const int n = Plurals::count(count);
            //: A tab as a screen reader says it: %1 is the tab's name ("posted"), %n how many posts it holds.
            const QString spoken =
                QCoreApplication::translate("AccessibleViews", "%1, %n post(s)", nullptr, n);
            return Plurals::english(spoken, count).arg(parts[0].text);
        }
        return button()->labelText();
    }
    void press() override
    {
        later(button(), [button = QPointer(button())] { button->click(); });
    }

private:
    CapsuleButton* button() const { return static_cast<CapsuleButton*>(widget()); }
    const Hero* hero() const { return qobject_cast<const Hero*>(button()->parentWidget()); }
    const TabBar* tabBar() const { return qobject_cast<const TabBar*>(button()->parentWidget()); }
    // Its sizes are one choice of three, as a radio group reads.
    bool sizeChoice() const { return qobject_cast<const TextSizeChoice*>(button()->parentWidget()); }
    const QMenu* menu() const
    {
        const auto* bar = qobject_cast<const TopBar*>(button()->parentWidget());
        return bar && bar->menuButton() == button() ? bar->menu() : nullptr;
    }
};

// The hero as one group whose name reads its numbers in painting order.
class HeroView : public PaintedView {
public:
    explicit HeroView(Hero* hero)
        : PaintedView(hero, QAccessible::Grouping)
    {
    }

protected:
    QString name() const override
    {
        const Hero* hero = static_cast<const Hero*>(widget());
        const std::optional<Post>& post = hero->focusPost();
        if (!post)
            return hero->headingText() + spokenSeparator() + hero->dateLineText();
        const qint64 count = post->headlineCount();
        const int n = Plurals::count(count);
        QString number;
        if (post->views)
            //: Spoken: the hero's big number and its unit; %1 is the number as shown ("12K")
            number = QCoreApplication::translate("Hero", "%1 views", nullptr, n);
        else
            //: Spoken: the hero's big number and its unit; %1 is the number as shown ("12K")
            number = QCoreApplication::translate("Hero", "%1 likes", nullptr, n);
        QStringList parts = {
            hero->headingText(),
            number.arg(compact(count)),
            LocaleText::postDate(post->timestamp, Clock::now()),
            PostFigures::spokenText(hero->standing()),
        };
        // The right column: skip rate or reach, then the engagement counts.
        if (post->skipRate)
            //: Spoken: a reel's skip rate, the share of viewers who swiped away within 3 seconds; %1 is "35%"
            parts.append(QCoreApplication::translate("Hero", "skip rate %1 swiped in 3s")
                             .arg(SkipRates::percentText(*post->skipRate)));
        else if (const qint64 reach = post->reach.value_or(0); post->reach) {
            const int reached = Plurals::count(reach);
            //: Spoken: the accounts the post reached; %1 is the number as shown ("8.1K")
            const QString text = QCoreApplication::translate("Hero", "reach %1 accounts", nullptr, reached);
            parts.append(text.arg(compact(reach)));
        }
        // lupdate takes a plain variable for the count, not an expression.
        const int likes = Plurals::count(post->likes);
        //: Spoken count; %1 is the number as shown ("1.2K")
        parts.append(counted(QCoreApplication::translate("Hero", "%1 like(s)", nullptr, likes), post->likes));
        const int comments = Plurals::count(post->comments);
        //: Spoken count; %1 is the number as shown ("1.2K")
        const QString commentsText = QCoreApplication::translate("Hero", "%1 comment(s)", nullptr, comments);
        parts.append(counted(commentsText, post->comments));
        if (post->saves) {
            const int saves = Plurals::count(*post->saves);
            //: Spoken count; %1 is the number as shown ("1.2K")
            parts.append(
                counted(QCoreApplication::translate("Hero", "%1 save(s)", nullptr, saves), *post->saves));
        }
        if (post->shares) {
            const int shares = Plurals::count(*post->shares);
            //: Spoken count; %1 is the number as shown ("1.2K")
            const QString sharesText = QCoreApplication::translate("Hero", "%1 share(s)", nullptr, shares);
            parts.append(counted(sharesText, *post->shares));
        }
        return parts.join(spokenSeparator());
    }
};

// The history page as one chart whose name reads its figures.
class HistoryChartView : public PaintedView {
public:
    explicit HistoryChartView(HistoryView* view)
        : PaintedView(view, QAccessible::Chart)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description && isValid())
            return static_cast<const HistoryView*>(widget())->descriptionText();
        return PaintedView::text(t);
    }

protected:
    QString name() const override { return static_cast<const HistoryView*>(widget())->summaryText(); }
};

class TabBarView : public PaintedView {
public:
    explicit TabBarView(TabBar* bar)
        : PaintedView(bar, QAccessible::PageTabList)
    {
    }
};

// The tiles, or the tab's empty message.
class PostGridView : public PaintedView {
public:
    explicit PostGridView(PostGrid* grid)
        : PaintedView(grid, QAccessible::Grouping)
    {
    }

    QAccessible::Role role() const override
    {
        return isValid() && !grid()->emptyMessage().isEmpty() ? QAccessible::StaticText
                                                              : QAccessible::Grouping;
    }

protected:
    QString name() const override { return grid()->emptyMessage(); }

private:
    PostGrid* grid() const { return static_cast<PostGrid*>(widget()); }
};

// One post as a button: what it is, its numbers and its date. Pressing it opens the post, as a
// click does.
class TileView : public PressableView {
public:
    explicit TileView(Tile* tile)
        : PressableView(tile, QAccessible::PushButton)
    {
    }

protected:
    QString name() const override
    {
        const Tile* tile = static_cast<const Tile*>(widget());
        const Post& post = tile->post();
        const int n = Plurals::count(post.headlineCount());
        QString number;
        if (post.views)
            //: Spoken: a tile's number; %1 is the number as shown ("48K")
            number = QCoreApplication::translate("Tile", "%1 views", nullptr, n);
        else
            //: Spoken: a tile's number; %1 is the number as shown ("48K")
            number = QCoreApplication::translate("Tile", "%1 likes", nullptr, n);
        QStringList parts = {kind(post), number.arg(tile->numberText()),
                             PostFigures::spokenText(tile->standing())};
        if (post.skipRate)
            parts.append(tile->skipText());
        parts.append(LocaleText::postDate(post.timestamp, Clock::now()));
        return parts.join(spokenSeparator());
    }

    void press() override
    {
        auto* tile = static_cast<Tile*>(widget());
        later(tile, [tile = QPointer(tile)] {
            const Post post = tile->post(); // the receiver may give the tile a new post
            Q_EMIT tile->clicked(post);
        });
    }

private:
    static QString kind(const Post& post)
    {
        // Spoken first for each tile: what kind of post it is.
        if (post.isTrial)
            return QCoreApplication::translate("Tile", "trial reel");
        if (post.mediaType == QLatin1String("VIDEO"))
            return QCoreApplication::translate("Tile", "reel");
        if (post.mediaType == QLatin1String("CAROUSEL_ALBUM"))
            //: A post of several pictures or videos
            return QCoreApplication::translate("Tile", "carousel");
        if (post.mediaType == QLatin1String("IMAGE"))
            return QCoreApplication::translate("Tile", "photo");
        return QCoreApplication::translate("Tile", "post");
    }
};

// The line under the grid: one text per figure, the age last while there is one.
class SummaryBarView : public PaintedView {
public:
    explicit SummaryBarView(SummaryBar* bar)
        : PaintedView(bar, QAccessible::StatusBar)
    {
        for (int i = 0; i < kFigures; ++i) {
            const QPointer<SummaryBar> guard(bar);
            addText({.text = [guard, i] { return guard ? figure(*guard, i) : QString(); },
                     .rect =
                         [this, guard, i] {
                             if (!guard)
                                 return QRect();
                             // A figure that gave way to the others has no place on the screen.
                             for (const SummaryBar::PlacedText& placed : guard->placedTexts()) {
                                 if (placed.figure == kinds[i])
                                     return onScreen(placed.box);
                             }
                             return QRect();
                         }});
        }
    }

    int childCount() const override
    {
        // Without an update time there is no age.
        const bool aged = isValid() && !bar()->updatedText().isEmpty();
        return PaintedView::childCount() - (aged ? 0 : 1);
    }
    QAccessibleInterface* child(int index) const override
    {
        return index < childCount() ? PaintedView::child(index) : nullptr;
    }

protected:
    QString name() const override
    {
        // The follower change after the total, whole even where the bar has no room for it.
        QStringList figures;
        for (int i = 0; i < kFigures; ++i) {
            if (const QString text = figure(*bar(), i); !text.isEmpty())
                figures.append(text);
            if (i == 0 && !bar()->followerText().isEmpty())
                figures.append(bar()->followerText());
        }
        return figures.join(spokenSeparator());
    }

private:
    static constexpr int kFigures = 4;
    static constexpr SummaryBar::Figure kinds[kFigures] = {SummaryBar::Figure::total,
                                                           SummaryBar::Figure::typical,
                                                           SummaryBar::Figure::best, SummaryBar::Figure::age};

    static QString figure(const SummaryBar& bar, int index)
    {
        switch (index) {
        case 0:
            return bar.totalText();
        case 1:
            return bar.typicalText();
        case 2:
            return bar.bestText();
        default:
            if (bar.updatedText().isEmpty())
                return {};
            //: Spoken: how old the numbers are; %1 is "5m ago"
            return QCoreApplication::translate("SummaryBar", "updated %1").arg(bar.updatedText());
        }
    }

    SummaryBar* bar() const { return static_cast<SummaryBar*>(widget()); }
};

// The error over the summary bar, announced when it appears or changes while shown, and when
// the window it shows in becomes active.
// A notification rather than an alert: Orca speaks a notification that starts showing, and says
// nothing of an alert until the focus reaches it.
class ErrorOverlayView : public PaintedView {
public:
    explicit ErrorOverlayView(ErrorOverlay* overlay)
        : PaintedView(overlay, QAccessible::Notification)
    {
    }

    void tell() override
    {
        PaintedView::tell();
        if (!widget()->isVisible()) {
            m_announced.clear();
            return;
        }
        // Not yet heard: the window's activation tells it.
        if (!widget()->isActiveWindow())
            return;
        const QString shown = overlay()->message();
        if (shown.isEmpty() || shown == m_announced)
            return;
        // AT-SPI readers announce a notification when it starts showing, and the bridge drops the
        // Alert event: a new message over an old one shows anew. A first one just showed.
        announce(/*showAgain=*/!m_announced.isEmpty());
    }

    void activated() override
    {
        const QString shown = widget()->isVisible() ? overlay()->message() : QString();
        // It showed while the window was inactive, unheard.
        if (!shown.isEmpty() && shown != m_announced)
            announce(/*showAgain=*/true);
    }

protected:
    QString name() const override { return overlay()->message(); }

private:
    ErrorOverlay* overlay() const { return static_cast<ErrorOverlay*>(widget()); }

    void announce(bool showAgain)
    {
        QAccessibleEvent event(this, QAccessible::Alert);
        QAccessible::updateAccessibility(&event);
        if (showAgain) {
            QAccessibleEvent shows(this, QAccessible::ObjectShow);
            QAccessible::updateAccessibility(&shows);
        }
        m_announced = overlay()->message();
    }

    QString m_announced;
};

class SpinnerView : public PaintedView {
public:
    explicit SpinnerView(Spinner* spinner)
        : PaintedView(spinner, QAccessible::Animation)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = PaintedView::state();
        state.busy = true;
        state.animated = true;
        return state;
    }

protected:
    //: Spoken name of the spinner while the numbers refresh
    QString name() const override { return QCoreApplication::translate("Spinner", "Loading"); }
};

QAccessibleInterface* viewInterface(const QString& classname, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    // The class name is the object's own: a widget being destroyed is a plain QWidget by then.
    auto* widget = static_cast<QWidget*>(object);
    if (classname == QLatin1String("Hero"))
        return new HeroView(static_cast<Hero*>(widget));
    if (classname == QLatin1String("HistoryView"))
        return new HistoryChartView(static_cast<HistoryView*>(widget));
    if (classname == QLatin1String("Tile"))
        return new TileView(static_cast<Tile*>(widget));
    if (classname == QLatin1String("CapsuleButton"))
        return new CapsuleButtonView(static_cast<CapsuleButton*>(widget));
    if (classname == QLatin1String("TabBar"))
        return new TabBarView(static_cast<TabBar*>(widget));
    if (classname == QLatin1String("PostGrid"))
        return new PostGridView(static_cast<PostGrid*>(widget));
    if (classname == QLatin1String("TopBar"))
        return new TopBarView(static_cast<TopBar*>(widget));
    if (classname == QLatin1String("SummaryBar"))
        return new SummaryBarView(static_cast<SummaryBar*>(widget));
    if (classname == QLatin1String("ErrorOverlay"))
        return new ErrorOverlayView(static_cast<ErrorOverlay*>(widget));
    if (classname == QLatin1String("Spinner"))
        return new SpinnerView(static_cast<Spinner*>(widget));
    // The panel's window class lives in the layer above this one, so it is known by name; a
    // panel view standing alone (snapshots, tests) is a window of its own.
    if (classname == QLatin1String("NotchPanel") || classname == QLatin1String("PanelView"))
        return new WindowView(widget);
    return nullptr;
}

} // namespace

namespace AccessibleViews {

void install()
{
    static const bool installed = [] {
        QAccessible::installFactory(&viewInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

namespace {
// Before any view is made, so that none is described by Qt's plain widget interface first.
[[maybe_unused]] const bool kInstalledEarly = (install(), true);
} // namespace

void update(QWidget* root)
{
    if (!root || !QAccessible::isActive())
        return;
    if (auto* view = dynamic_cast<PaintedView*>(QAccessible::queryAccessibleInterface(root)))
        view->tell();
    for (QWidget* child : root->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow())
            update(child);
    }
}

void activated(QWidget* root)
{
    if (!root || !QAccessible::isActive())
        return;
    if (auto* view = dynamic_cast<PaintedView*>(QAccessible::queryAccessibleInterface(root)))
        view->activated();
    for (QWidget* child : root->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow())
            activated(child);
    }
}

} // namespace AccessibleViews
