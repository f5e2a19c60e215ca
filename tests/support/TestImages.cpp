#include "support/TestImages.h"

#include <QBuffer>
#include <QDataStream>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

namespace TestSupport {

namespace {

quint16 bigEndian16(const QByteArray& bytes, qsizetype at)
{
    return quint16(quint8(bytes[at]) << 8 | quint8(bytes[at + 1]));
}

// Offset of the first marker segment with this code after SOI; -1 when there is none.
qsizetype findSegment(const QByteArray& jpeg, quint8 code)
{
    qsizetype at = 2;
    while (at + 4 <= jpeg.size() && quint8(jpeg[at]) == 0xFF) {
        if (quint8(jpeg[at + 1]) == code)
            return at;
        at += 2 + bigEndian16(jpeg, at + 2);
    }
    return -1;
}

} // namespace

QByteArray twoToneImage(QSize size, const char* format, QColor top, QColor bottom)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(bottom);
    {
        QPainter painter(&image);
        painter.fillRect(0, 0, size.width(), size.height() / 2, top);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(90);
    if (!writer.write(image))
        qFatal("could not encode a test picture");
    return bytes;
}

QByteArray withExifOrientation(const QByteArray& jpeg, quint16 orientation)
{
    QByteArray tiff;
    {
        QDataStream out(&tiff, QIODevice::WriteOnly);
        out.setByteOrder(QDataStream::BigEndian);
        out.writeRawData("MM", 2);
        out << quint16(42) << quint32(8); // TIFF header, IFD at 8
        out << quint16(1);                // one entry
        out << quint16(0x0112) << quint16(3) << quint32(1) << orientation << quint16(0); // SHORT
        out << quint32(0);                                                               // no further IFD
    }
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    segment.append(char((payload.size() + 2) >> 8)).append(char((payload.size() + 2) & 0xFF));
    segment.append(payload);

    // After SOI and, when present, the JFIF APP0 segment that must come first.
    qsizetype at = 2;
    if (quint8(jpeg[2]) == 0xFF && quint8(jpeg[3]) == 0xE0)
        at += 2 + bigEndian16(jpeg, 4);
    return jpeg.left(at) + segment + jpeg.mid(at);
}

QByteArray withClaimedSize(const QByteArray& jpeg, QSize claimed)
{
    qsizetype frame = findSegment(jpeg, 0xC0); // baseline frame header
    if (frame < 0)
        frame = findSegment(jpeg, 0xC2); // progressive
    if (frame < 0)
        qFatal("no baseline or progressive frame header in the test picture");
    QByteArray patched = jpeg;
    // FF C0, length (2), precision (1), height (2), width (2)
    patched[frame + 5] = char(claimed.height() >> 8);
    patched[frame + 6] = char(claimed.height() & 0xFF);
    patched[frame + 7] = char(claimed.width() >> 8);
    patched[frame + 8] = char(claimed.width() & 0xFF);
    return patched;
}

} // namespace TestSupport
