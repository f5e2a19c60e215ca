#pragma once

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QPalette>
#include <QRectF>
#include <QString>

class QPainter;

// Everything the panel views share about how they look: colours, scale, fonts, symbols, shapes.
// Lengths are logical pixels; every panel length and font size is a base value times panelScale.
namespace Theme {

// An opaque sRGB colour given on a 0 to 1 scale, usable in constant expressions.
struct Colour {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    constexpr Colour withAlpha(double a) const { return {red, green, blue, a}; }
    QColor toQColor() const { return QColor::fromRgbF(float(red), float(green), float(blue), float(alpha)); }
    operator QColor() const { return toQColor(); }
};

constexpr Colour grey(double white, double alpha = 1)
{
    return {white, white, white, alpha};
}

constexpr double panelScale = 1.3;

// A base length or font size at the panel's scale.
constexpr double scaled(double base)
{
    return base * panelScale;
}

// The panel's five colours. `dim` is the lighter grey of the two, whatever the names suggest.
constexpr Colour label = grey(0.55);       // captions, headings, unselected tab text, menu symbols
constexpr Colour dim = grey(0.62);         // units, dates, engagement numbers, the summary bar
constexpr Colour blue = {0.3, 0.6, 1.0};   // a post near its typical performance
constexpr Colour green = {0.2, 0.8, 0.35}; // clearly above typical; the "Open" and sign-in buttons
constexpr Colour tile = grey(0.1);         // the face of a tile without a picture

// The platform's colours and the few fixed greys the views use besides.
constexpr Colour white = grey(1);                  // default foreground of every text and symbol
constexpr Colour black = grey(0);                  // shades under tile text, the badge capsule
constexpr Colour red = {1.0, 0.271, 0.227};        // the platform red in dark appearance: errors, low posts
constexpr Colour clear = grey(0, 0);               // nothing painted
constexpr Colour tabSelected = grey(0.16);         // capsule behind the selected tab
constexpr Colour tabCountIdle = grey(0.4);         // post count of an unselected tab
constexpr Colour totalBar = grey(0.85);            // small capsule before the summary total
constexpr Colour divider = grey(0.2);              // line between the account and the app settings
constexpr Colour controlFace = grey(0.22);         // dark face of standard buttons, fields, switch track
constexpr Colour controlFacePressed = grey(0.3);   // the same face while pressed
constexpr Colour controlText = grey(0.92);         // text on standard controls
constexpr Colour controlDisabledText = grey(0.45); // text on disabled controls
constexpr Colour menuFace = grey(0.14);            // the dark menu
constexpr Colour menuHighlight = blue.withAlpha(0.9); // the menu item under the pointer

// Panel content: 364 (280) wide, with its paddings and the stack spacing between rows.
constexpr double panelWidth = scaled(280);
constexpr double paddingSide = scaled(17);
constexpr double paddingTop = scaled(7);
constexpr double paddingBottom = scaled(15);
constexpr double stackSpacing = scaled(11);
constexpr double contentWidth = panelWidth - 2 * paddingSide;
constexpr double heroHeight = scaled(75);

// Standard controls (buttons, text field, switch) use the platform's regular control font size,
// which is not one of the panel's scaled sizes.
constexpr double controlFontSize = 13;

// The square a symbol is drawn in at a font size: the icons leave about a tenth of their box
// empty round the shape, so the shape comes out about as tall as the font's digits are wide.
constexpr double symbolBox(double fontSize)
{
    return fontSize * 1.2;
}

enum class Weight { regular, medium, semibold, bold };

// Noto Sans at a size in logical pixels; its digits are tabular in every weight.
QFont font(double pixelSize, Weight weight = Weight::regular);

// Paints a vendored symbol ("heart.fill", "xmark", …) tinted to one colour into a square of side
// `size` centred on `centre`. Unknown names paint nothing.
void paintSymbol(QPainter& painter, const QString& name, QPointF centre, double size, const QColor& colour);
// Whether the name maps onto a vendored icon that loads.
bool hasSymbol(const QString& name);

// Text wrapped to a width at word boundaries, or anywhere in a word longer than the width.
// The size is that of the laid-out lines (width of the longest line).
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
