#pragma once

#include "base/Settings.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QPalette>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>

class QObject;
class QPainter;
class QTextLayout;

// Everything the panel views share about how they look: colours, scale, fonts, symbols, shapes.
// Lengths are logical pixels; every panel length and font size is a base value times panelScale().
namespace Theme {

// One sRGB colour given on a 0 to 1 scale, usable in constant expressions.
struct Rgba {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    constexpr Rgba withAlpha(double a) const { return {red, green, blue, a}; }
    QColor toQColor() const { return QColor::fromRgbF(float(red), float(green), float(blue), float(alpha)); }
    constexpr bool operator==(const Rgba&) const = default;
};

// Whether the panel draws in its high-contrast palette: while the user's "Increase contrast" is
// on, or the desktop asks programs for more contrast.
bool highContrast();
bool increaseContrast();
void setIncreaseContrast(bool on);
bool desktopContrast();
void setDesktopContrast(bool high);
// Calls `apply` now and again after each change of contrast while `context` lives: for colours
// that Qt keeps (palettes, style sheets), which reading a Colour at paint time does not reach.
// Every widget repaints after a change.
void followContrast(QObject* context, std::function<void()> apply);

// A colour of the panel's palette: its usual value, and the one it takes in high contrast, where
// every text reaches 4.5:1 against its ground and every focus ring 3:1. Read as a QColor, it is
// the one in force: like a Length, reading it late lets a change reach every view at its next paint.
class Colour {
public:
    constexpr Colour(double red, double green, double blue, double alpha = 1)
        : m_standard{red, green, blue, alpha}
        , m_high(m_standard)
    {
    }
    constexpr Colour(Rgba standard, Rgba high)
        : m_standard(standard)
        , m_high(high)
    {
    }

    constexpr Colour withAlpha(double a) const { return {m_standard.withAlpha(a), m_high.withAlpha(a)}; }
    // This colour, with the high-contrast value of `other`.
    constexpr Colour inHighContrast(Colour other) const { return {m_standard, other.m_high}; }
    constexpr Rgba standard() const { return m_standard; }
    constexpr Rgba high() const { return m_high; }
    Rgba current() const { return highContrast() ? m_high : m_standard; }
    QColor toQColor() const { return current().toQColor(); }
    operator QColor() const { return toQColor(); }
    constexpr bool operator==(const Colour&) const = default;

private:
    Rgba m_standard;
    Rgba m_high;
};

constexpr Colour grey(double white, double alpha = 1)
{
    return {white, white, white, alpha};
}

// An opacity that a control fades to, with its value in high contrast, read late like a Colour.
struct Opacity {
    double standard;
    double high;
    constexpr Opacity(double both)
        : standard(both)
        , high(both)
    {
    }
    constexpr Opacity(double standard, double high)
        : standard(standard)
        , high(high)
    {
    }
    operator double() const { return highContrast() ? high : standard; }
};

// The user's choice of text size: the whole panel grows with it, in proportion.
using TextSize = Settings::TextSize;

// The panel's scale at the standard text size.
constexpr double basePanelScale = 1.3;

// How much the chosen text size enlarges the panel: 1, 1.25 or 1.5.
double textScale();
double panelScale();
TextSize textSize();
void setTextSize(TextSize size);

// A length or font size as it is at the standard text size; read as a number, it is at the
// chosen one. Reading it late lets a new text size reach every view without rebuilding constants.
class Length {
public:
    explicit constexpr Length(double atStandardSize)
        : m_standard(atStandardSize)
    {
    }
    // A length computed at the chosen text size.
    static Length fromCurrent(double length) { return Length(length / textScale()); }
    operator double() const { return m_standard * textScale(); }
    constexpr double atStandardSize() const { return m_standard; }

private:
    double m_standard;
};

// A base length or font size at the panel's scale.
constexpr Length scaled(double base)
{
    return Length(base * basePanelScale);
}

// The panel's palette, one line a colour. `dim` is the lighter grey of the two, whatever the names
// suggest; derived colours are named after the colour they come from. `inHighContrast` gives a
// colour its stand-in where the usual one stays under 4.5:1 (text) or 3:1 (focus ring); the
// ratios are against the panel's black unless a comment names another ground.
constexpr Colour white = grey(1);           // default foreground of every text and symbol
constexpr Colour black = grey(0);           // the ground the panel's shades darken towards
constexpr Colour clear = grey(0, 0);        // nothing painted
constexpr Colour label = grey(0.55);        // captions, headings, unselected tab text, menu symbols
constexpr Colour dim = grey(0.62);          // units, dates, engagement numbers, the summary bar
constexpr Colour blue = {0.3, 0.6, 1.0};    // the platform accent in dark appearance
constexpr Colour green = {0.2, 0.8, 0.35};  // the platform green in dark appearance
constexpr Colour red = {1.0, 0.271, 0.227}; // the platform red in dark appearance
constexpr Colour tile = grey(0.1);          // the face of a tile without a picture
constexpr Colour tabSelected = grey(0.16);  // capsule behind the selected tab
constexpr Colour tabCountIdle =
    grey(0.4).inHighContrast(dim);               // post count of an unselected tab: 3.7:1, 7.9:1
constexpr Colour totalBar = grey(0.85);          // small capsule before the summary total
constexpr Colour divider = grey(0.2);            // line between the account and the app settings
constexpr Colour controlFace = grey(0.22);       // dark face of standard buttons, fields, switch track
constexpr Colour controlFacePressed = grey(0.3); // the same face while pressed
constexpr Colour controlText = grey(0.92);       // text on standard controls
// Text on disabled controls: 2.5:1 on controlFace, 5.2:1 in high contrast.
constexpr Colour controlDisabledText = grey(0.45).inHighContrast(grey(0.68));
constexpr Colour fieldBorder = grey(0.32); // the edge of a text field
// A text field's hint: 3.5:1 on controlFace, 5.6:1 in high contrast.
constexpr Colour placeholderText = label.inHighContrast(grey(0.7));
constexpr Colour menuFace = grey(0.14);             // the dark menu
constexpr Colour menuBorder = grey(0.28);           // the menu's edge and separators
constexpr Colour bevelLight = grey(0.35);           // Qt's 3D shades for standard controls, lightest
constexpr Colour bevelMidlight = grey(0.28);        // Qt's 3D shades, between light and mid
constexpr Colour bevelMid = grey(0.2);              // Qt's 3D shades, mid
constexpr Colour bevelDark = grey(0.08);            // Qt's 3D shades, darkest
constexpr Colour trayTint = grey(0xF2 / 255.0);     // the tray symbol: light enough for dark panels
constexpr Colour trayTintDark = grey(0x24 / 255.0); // the tray symbol on light panels

// What a post's status dot and badge say against the typical post of its tab.
constexpr Colour statusAbove = green;  // clearly above typical
constexpr Colour statusTypical = blue; // near typical, or nothing to compare with
constexpr Colour statusBelow = red;    // clearly below typical
constexpr Colour errorText = red;      // error messages: 6.2:1
// The "Open" and sign-in buttons: white on it is 2.1:1, on the darker green 5.8:1 (and that
// green 3.6:1 against the black round it).
constexpr Colour actionFace = green.inHighContrast({0.08, 0.46, 0.18});

// The menu item under the pointer: its text is 2.8:1 on it, 6.4:1 on the deeper blue.
constexpr Colour blueMenuHighlight = blue.withAlpha(0.9).inHighContrast({0.1, 0.3, 0.7});
constexpr Colour blackBadge = black.withAlpha(0.6);        // the badge capsule over a picture
constexpr Colour blackShadeTop = black.withAlpha(0);       // the shade under tile texts, at its top
constexpr Colour blackShadeBottom = black.withAlpha(0.75); // the same shade at the tile's bottom
// A tile's skip rate, quieter than its number; as loud in high contrast.
constexpr Colour whiteSkipText = white.withAlpha(0.75).inHighContrast(white);
// Under a tile's corner texts in high contrast, as under its badge: white on it is 5.7:1 even
// over a white picture. Nothing in the usual palette.
constexpr Colour tileTextBacking = clear.inHighContrast(blackBadge);
constexpr Colour whiteFocusRing = white.withAlpha(0.8);       // the ring round the hovered tile
constexpr Colour tabSelectedClear = tabSelected.withAlpha(0); // an unselected tab's capsule
constexpr Colour whiteScrollThumb = white.withAlpha(0.4);     // where a scrolled grid is, beside it
constexpr Colour whiteHistoryBand = white.withAlpha(0.14);    // the history page's band of the usual
constexpr Colour historyMedian = grey(0.5);                   // the earlier posts' median line at each age
constexpr Colour historyPost = blue;                          // the post's own line over the band
constexpr Colour historyFollowers = green;                    // the follower count over time
constexpr Colour historyAxis = divider;                       // the baseline under each chart

// Panel content: 364 (280) wide, with its paddings and the stack spacing between rows.
constexpr Length panelWidth = scaled(280);
constexpr Length paddingSide = scaled(17);
constexpr Length paddingTop = scaled(7);
constexpr Length paddingBottom = scaled(15);
constexpr Length stackSpacing = scaled(11);
constexpr Length contentWidth = scaled(280 - 2 * 17);
constexpr Length heroHeight = scaled(75);

// Standard controls (buttons, text field, switch) use the platform's regular control sizes, which
// are not among the panel's scaled ones.
constexpr Length controlFontSize{13};
constexpr Length controlSpacing{8};    // between the items of a row; a push button's side padding
constexpr Length controlHeight{22};    // a regular push button and switch
constexpr Length smallSpinnerSize{10}; // the smallest progress indicator
// The panel's short transitions: the tab switch, the hero's fade and roll, a switch's knob.
constexpr int transitionMs = 150;

// How much a plain (text or capsule) button fades while pressed or disabled; less in high
// contrast, where white on the faded darker green stays at 5.2:1 and a faded link at 5.8:1.
constexpr Opacity capsulePressedOpacity{0.7, 0.85};
constexpr Opacity capsuleDisabledOpacity{0.5, 0.85};
constexpr Opacity linkDimmedOpacity{0.6, 0.7};
// A text alone that acts as a button: 6.3:1, 11.5:1 in high contrast.
constexpr Colour linkText = label.inHighContrast(grey(0.75));

// A CapsuleButton: a centred row of texts, symbols and a spinner on a rounded face.
struct CapsuleStyle {
    Length spacing{0}; // between the parts of the label
    Length paddingH{0};
    Length paddingV{0};
    Length radius{-1};   // continuous corners; negative for a capsule
    Colour face = clear; // until the owner sets another
    Length fontSize{0};  // the label's text
    Colour foreground = white;
    Opacity pressedOpacity = capsulePressedOpacity;
    Opacity disabledOpacity = capsuleDisabledOpacity;
};

// The tab buttons; the selection glides between the two looks.
struct TabStyle {
    CapsuleStyle button;
    Colour text;
    Colour textSelected;
    Colour count;
    Colour countSelected;
    Colour faceSelected;
    Colour faceIdle;
    int durationMs;
};

// The platform's push button, drawn for the dark panel.
struct PushStyle {
    Length fontSize = controlFontSize;
    Length paddingH = controlSpacing;
    Length height = controlHeight;
    Length radius{5};
    Colour face = controlFace;
    Colour facePressed = controlFacePressed;
    Colour text = controlText;
    Colour textDisabled = controlDisabledText;
};

// A text alone that acts as a button.
struct LinkStyle {
    Length fontSize;
    Colour text;
    Opacity dimmedOpacity = linkDimmedOpacity; // pressed or disabled
};

// The platform's regular on/off switch with its label on the leading side.
struct SwitchStyle {
    Length fontSize = controlFontSize;
    Length trackWidth{38};
    Length trackHeight = controlHeight;
    Length knobInset{1.5};
    Length labelSpacing = controlSpacing;
    Colour text = white;
    Colour textDisabled = controlDisabledText;
    Colour trackOff = controlFace;
    Colour trackOn = green;
    Colour knob = white;
    int durationMs = transitionMs;
};

// The ring round the control that has keyboard focus, outside its face on the panel's black.
// Not scaled: the same 2 px ring at any panel scale.
struct FocusRingStyle {
    double width = 2;
    double gap = 1; // between the control's face and the ring
    // 7.3:1 against black; the paler blue of high contrast 10.8:1.
    Colour colour = blue.inHighContrast({0.5, 0.75, 1.0});
    // A tile's ring lies on its picture: in high contrast a black line inside the blue one, so
    // that one of the two stands out 3:1 from any picture. Nothing in the usual palette.
    Colour inner = clear.inHighContrast(black);
};

// The spoked progress indicator; lengths are fractions of its diameter.
struct SpinnerStyle {
    Colour colour = white;
    int spokes = 12;
    int turnMs = 1000;
    double tailFade = 0.75; // how much of its alpha the oldest spoke has lost
    double width = 0.09;
    double innerRadius = 0.5; // of the radius: where a spoke starts
};

constexpr TabStyle tabs = {
    .button = {.spacing = scaled(3), .paddingH = scaled(6), .paddingV = scaled(3), .fontSize = scaled(7)},
    .text = label,
    .textSelected = white,
    .count = tabCountIdle,
    .countSelected = dim,
    .faceSelected = tabSelected,
    .faceIdle = tabSelectedClear,
    .durationMs = transitionMs,
};
// "Open" under the hero's numbers.
constexpr CapsuleStyle openButton = {.spacing = scaled(3),
                                     .paddingH = scaled(6),
                                     .paddingV = scaled(3),
                                     .radius = scaled(4),
                                     .face = actionFace,
                                     .fontSize = scaled(7)};
// The sign-in button across the settings page.
constexpr CapsuleStyle signInButton = {.spacing = scaled(4),
                                       .paddingV = scaled(5),
                                       .radius = scaled(5),
                                       .face = actionFace,
                                       .fontSize = scaled(7.5)};
constexpr PushStyle pushButton = {};
constexpr LinkStyle linkButton = {.fontSize = scaled(6), .text = linkText};
constexpr SwitchStyle toggle = {};
constexpr SpinnerStyle spinner = {};
constexpr FocusRingStyle focusRing = {};

// The square a symbol is drawn in at a font size: the icons leave about a tenth of their box
// empty round the shape, so the shape comes out about as tall as the font's digits are wide.
constexpr double symbolBox(double fontSize)
{
    return fontSize * 1.2;
}

enum class Weight { regular, medium, semibold, bold };

// Noto Sans at a size in logical pixels; its digits are tabular in every weight. Above the
// standard text size no text is smaller than minimumLargeText.
QFont font(double pixelSize, Weight weight = Weight::regular);
constexpr double minimumLargeText = 10;

// Paints a vendored symbol ("heart.fill", "xmark", …) tinted to one colour into a square of side
// `size` centred on `centre`. Unknown names paint nothing.
void paintSymbol(QPainter& painter, const QString& name, QPointF centre, double size, const QColor& colour);
// Whether the name maps onto a vendored icon that loads.
bool hasSymbol(const QString& name);
// The symbol tinted to one colour in a square bitmap of `devicePixels`; transparent for an
// unknown name. Drawn afresh each time, not kept: the build draws the tray's masks with it.
QImage symbolImage(const QString& name, int devicePixels, const QColor& colour);

// The colour `t` of the way from `from` to `to`, alpha included; of two Colours, in both palettes.
QColor mix(const QColor& from, const QColor& to, double t);
Colour mix(const Colour& from, const Colour& to, double t);

// One line of text shaped once and painted just as QPainter::drawText paints it at a baseline;
// shaped again when the text, the font (a new text size brings one) or the device's resolution
// changes. Copies share the shaping.
class Label {
public:
    void paint(QPainter& painter, QPointF baseline, const QString& text, const QFont& font) const;
    // The text's advance, as QFontMetricsF::horizontalAdvance gives it.
    double advance(QPainter& painter, const QString& text, const QFont& font) const;

private:
    const QTextLayout& shaped(QPainter& painter, const QString& text, const QFont& font) const;

    // A cache of what the arguments give, so painting stays a read of the widget's state.
    mutable std::shared_ptr<QTextLayout> m_layout;
    mutable QString m_text;
    mutable QFont m_font;
    mutable int m_dpi = 0;
    mutable Qt::LayoutDirection m_direction = Qt::LayoutDirectionAuto;
};

// Text wrapped to a width at word boundaries, or anywhere in a word longer than the width.
// The size is that of the laid-out lines (width of the longest line). The lines go the painter's
// way: right to left they end at the right edge of `width`.
QSizeF wrappedSize(const QFont& font, const QString& text, double width);
void paintWrapped(QPainter& painter, const QFont& font, const QString& text, QPointF topLeft, double width);

// A rounded rectangle with continuous (smoothed) corners: the curvature grows gently into the arc
// instead of jumping from straight to circular.
QPainterPath continuousRect(const QRectF& rect, double radius);
// A rectangle whose short sides are half circles.
QPainterPath capsule(const QRectF& rect);

// Palette for standard controls inside the dark panel (menu, fields, buttons).
QPalette darkPalette();

} // namespace Theme
