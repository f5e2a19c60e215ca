#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>

namespace TestSupport {

// An encoded picture whose upper half is `top` and lower half `bottom`, so that a turn shows.
// format: "jpeg" or "png".
QByteArray twoToneImage(QSize size, const char* format = "jpeg", QColor top = Qt::red,
                        QColor bottom = Qt::blue);

// The JPEG with an EXIF APP1 segment carrying only the orientation tag (1..8), written by hand.
QByteArray withExifOrientation(const QByteArray& jpeg, quint16 orientation);

// The JPEG (baseline or progressive) with the size in its frame header replaced; the picture data
// stays as it is.
QByteArray withClaimedSize(const QByteArray& jpeg, QSize claimed);

} // namespace TestSupport
