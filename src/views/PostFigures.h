#pragma once

#include "graph/Post.h"
#include "history/Trends.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

// How the panel judges one post against the typical (median) post of its tab; the words are
// text/Multiples'.
namespace PostFigures {

// The post's main number over the median; exactly 1.0 without a median above 0.
double multiple(const Post& post, double median);

// The post's momentum at its age where the history has enough of the earlier posts; none otherwise.
std::optional<Momentum::Reading> momentum(const Post& post, const TrendState& trends);
// How a post stands: the multiple the panel shows and colours it by (the momentum's where there is
// one, else the multiple of the median) and the momentum behind it.
struct Standing {
    double multiple = 1.0;
    std::optional<Momentum::Reading> momentum{};
};
Standing standing(const Post& post, double median, const TrendState& trends);

// The standing as a screen reader says it: "2.3 times typical", "2.3 times usual at 6 hours".
QString spokenText(const Standing& standing);
// Status dot by main number: green from 1.5×, red under 0.5×, blue between or without a median.
// A momentum, where there is one, stands in for the multiple of the median.
QColor dotColor(const Post& post, double median, std::optional<double> momentum = std::nullopt);
// Status dot by skip rate against the median skip rate (lower is better), else dotColor.
QColor skipColor(const Post& post, double median, std::optional<double> medianSkip,
                 std::optional<double> momentum = std::nullopt);

// A tile shows a badge from 1.5× up and under 0.5×.
bool hasBadge(double multiple);
QColor badgeDotColor(double multiple);
// The median without its fraction, held inside qint64 (a double can reach 2^63, one past it).
qint64 typical(double median);
// The posts' main numbers added up, held at the ends of qint64 instead of wrapping round.
qint64 total(const QList<Post>& posts);

// The second hue of a demo tile's gradient: 0.12 further round the colour circle.
double demoEndHue(double hue);

} // namespace PostFigures
