#include "views/TopBar.h"

#include "desktop/DesktopServices.h"
#include "views/AppMenu.h"
#include "views/CapsuleButton.h"
#include "views/FocusRing.h"
#include "views/Mirror.h"
#include "views/PainterHighQuality.h"
#include "views/Spinner.h"
#include "views/Theme.h"

#include <QFontMetricsF>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

constexpr Theme::Length kCaptionSize = Theme::scaled(6.5);
constexpr Theme::Length kSpinnerLead = Theme::scaled(2);
constexpr Theme::Length kMenuSymbolSize = Theme::scaled(8);
constexpr Theme::Length kCloseSymbolSize = Theme::scaled(6);

QFont captionFont()
{
    return Theme::font(kCaptionSize);
}

// A borderless symbol button as wide as it is tall, at the height of its symbol font's line.
Theme::CapsuleStyle symbolStyle(double fontSize, Theme::Weight weight)
{
    const double line = QFontMetricsF(Theme::font(fontSize, weight)).height();
    const double padding = (line - Theme::symbolBox(fontSize)) / 2;
    return {.paddingH = Theme::Length::fromCurrent(padding),
            .paddingV = Theme::Length::fromCurrent(padding),
            .fontSize = Theme::Length::fromCurrent(fontSize),
            .foreground = Theme::label};
}

const Theme::CapsuleStyle& menuButtonStyle()
{
    static const Theme::CapsuleStyle style = symbolStyle(kMenuSymbolSize, Theme::Weight::bold);
    return style;
}

const Theme::CapsuleStyle& closeButtonStyle()
{
    static const Theme::CapsuleStyle style = symbolStyle(kCloseSymbolSize, Theme::Weight::semibold);
    return style;
}

CapsuleButton* symbolButton(const QString& symbol, const Theme::CapsuleStyle& style, QWidget* parent)
{
    auto* button = new CapsuleButton(style, parent);
    button->setParts(
        {CapsuleButton::Part::symbolPart(symbol, Theme::symbolBox(style.fontSize), style.foreground)});
    return button;
}

} // namespace

TopBar::TopBar(Store& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_spinner(new Spinner(Theme::smallSpinnerSize, this))
    , m_menuButton(symbolButton(QStringLiteral("ellipsis"), menuButtonStyle(), this))
    , m_closeButton(symbolButton(QStringLiteral("xmark"), closeButtonStyle(), this))
    , m_menu(new QMenu(this))
{
    AppMenu::applyStyle(*m_menu);
    AppMenu::addTo(*m_menu, this,
                   {.refresh = [this] { m_store.refresh(); },
                    .settings = [this] { Q_EMIT settingsRequested(); },
                    .history = [this] { Q_EMIT historyRequested(); },
                    .quit = [] { DesktopServices::quit(); }});

    connect(m_menuButton, &QAbstractButton::clicked, this, &TopBar::openMenu);
    connect(m_closeButton, &QAbstractButton::clicked, this, &TopBar::closeRequested);
    retranslate();
    // The panel names it for the page it closes.
    //: Accessible name of the × button while the settings page is open
    m_closeButton->setAccessibleName(tr("Close settings"));
    m_closeButton->hide();
    showStore();
}

void TopBar::retranslate()
{
    //: Accessible name of the ··· button that opens the menu
    m_menuButton->setAccessibleName(tr("More"));
    // A popup has no title bar to name it, so a reader would announce a nameless menu.
    m_menu->setAccessibleName(tr("Tallywick menu"));
    AppMenu::retranslate(*m_menu);
}

void TopBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    // The caption's width places the spinner.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange)
        showStore();
}

void TopBar::setShowSettings(bool showSettings)
{
    m_showSettings = showSettings;
    m_menuButton->setVisible(!showSettings);
    m_closeButton->setVisible(showSettings);
    if (showSettings)
        m_menu->close();
}

void TopBar::openMenu()
{
    if (m_showSettings || m_menu->isVisible())
        return;
    // Under the button, reaching inwards from the panel's edge.
    const int x = isRightToLeft() ? 0 : m_menuButton->width() - m_menu->sizeHint().width();
    m_menu->popup(m_menuButton->mapToGlobal(QPoint(x, m_menuButton->height())));
    if (FocusRing::keyboardInput() && !m_menu->actions().isEmpty())
        m_menu->setActiveAction(m_menu->actions().constFirst());
}

QString TopBar::captionText() const
{
    // The captions are lower case, a quiet line above the numbers; they are cut to the room
    // left of the ··· button, about 45 characters.
    if (m_store.isSigningIn())
        //: Top bar caption while the browser's sign-in runs
        return tr("waiting for Instagram…");
    if (m_store.isDemo())
        //: Top bar caption over the demo numbers; a click on it opens the sign-in. " · " parts the two
        //: halves, read as a pause
        return tr("demo data · log in with instagram");
    // Signed in, and no refresh has brought the account's name yet (offline, or still on its way).
    if (m_store.username().isEmpty())
        //: Top bar caption: signed in, the account's name has not arrived yet
        return tr("signed in, waiting for Instagram");
    return u'@' + m_store.username();
}

bool TopBar::captionLeadsToSignIn() const
{
    // Only the demo caption leads somewhere; the account's name and the wait for it do not.
    return m_store.isDemo();
}

double TopBar::contentHeight() const
{
    return std::max({QFontMetricsF(captionFont()).height(), m_menuButton->contentSize().height(),
                     m_closeButton->contentSize().height(), double(Theme::smallSpinnerSize)});
}

double TopBar::captionRoom() const
{
    // What the spinner and the button on the right leave, with the standard spacing before each.
    double room = width() - m_menuButton->sizeHint().width() - Theme::controlSpacing;
    if (m_store.isLoading())
        room -= Theme::controlSpacing + kSpinnerLead + m_spinner->width();
    return std::max(0.0, room);
}

QString TopBar::shownCaption() const
{
    return QFontMetricsF(captionFont()).elidedText(captionText(), Qt::ElideRight, captionRoom());
}

QRectF TopBar::captionRect() const
{
    const QFontMetricsF metrics(captionFont());
    // On the leading side, the buttons on the trailing one.
    return Mirror(layoutDirection(), width())
        .rect(QRectF{0, (height() - metrics.height()) / 2, metrics.horizontalAdvance(shownCaption()),
                     metrics.height()});
}

void TopBar::showStore()
{
    m_spinner->setVisible(m_store.isLoading());
    placeChildren();
    update();
}

void TopBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeChildren();
}

void TopBar::placeChildren()
{
    const Mirror mirror(layoutDirection(), width());
    const QRectF caption = mirror.rect(captionRect());
    const double spinnerLeft = caption.right() + Theme::controlSpacing + kSpinnerLead;
    m_spinner->setGeometry(mirror.rect(QRect(int(std::round(spinnerLeft)),
                                             int(std::round((height() - m_spinner->height()) / 2.0)),
                                             m_spinner->width(), m_spinner->height())));
    for (CapsuleButton* button : {m_menuButton, m_closeButton}) {
        const QSize size = button->sizeHint();
        button->setGeometry(
            mirror.rect(QRect(width() - size.width(), int(std::round((height() - size.height()) / 2.0)),
                              size.width(), size.height())));
    }
}

void TopBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PainterHighQuality hq(painter);
    // Caption
    const QFontMetricsF metrics(captionFont());
    const QRectF caption = captionRect();
    painter.setFont(captionFont());
    painter.setPen(QColor(Theme::label));
    painter.drawText(QPointF(caption.left(), caption.top() + metrics.ascent()), shownCaption());
}

void TopBar::mousePressEvent(QMouseEvent* event)
{
    m_captionPressed = event->button() == Qt::LeftButton && captionRect().contains(event->position());
}

void TopBar::mouseReleaseEvent(QMouseEvent* event)
{
    const bool tapped = m_captionPressed && captionRect().contains(event->position());
    m_captionPressed = false;
    if (tapped && captionLeadsToSignIn())
        Q_EMIT settingsRequested();
}
