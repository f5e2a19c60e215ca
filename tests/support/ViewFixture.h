#pragma once

#include "graph/Post.h"

#include <QList>
#include <QString>

class QImage;
class QWidget;
class Store;

// Pieces the view suites share: posts made to measure, a signed-in store without network, and
// probes of rendered pictures.
namespace TestSupport {

// A post whose main number is `views` when given, else `likes`, posted on Monday 5 January 2026 at
// noon UTC.
Post viewPost(const QString& id, qint64 likes, std::optional<qint64> views = std::nullopt,
              bool isTrial = false);

// Leaves `store` signed in (a token in the keyring) with a Graph API that cannot be reached: the
// refresh ends with isDemo false and an error message, and the shown posts stay.
void signInUnreachable(Store& store);

// The colour of the pixel at a point given in logical pixels of the rendered image.
QColor pixelAt(const QImage& image, QPointF logical);
// Whether two colours are within `tolerance` (0-255) per channel, alpha included.
bool near(const QColor& a, const QColor& b, int tolerance = 6);

// The centre of a child widget in its top-level's coordinates.
QPointF centreIn(const QWidget& widget, const QWidget& root);

} // namespace TestSupport
