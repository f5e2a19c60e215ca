#include "support/ViewFixture.h"
#include "thumbnails/Thumbnails.h"
#include "views/Hero.h"
#include "views/PostFigures.h"
#include "views/PostGrid.h"
#include "views/Render.h"
#include "views/Theme.h"
#include "views/Tile.h"

#include <QBuffer>
#include <QPainter>
#include <QTest>

#include <limits>

using TestSupport::near;
using TestSupport::pixelAt;
using TestSupport::viewPost;

namespace {

QByteArray jpegOf(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", 90))
        qFatal("could not encode the test picture");
    return bytes;
}

} // namespace

// One tile of the grid: its badge, its picture or gradient, its corners and its focus ring.
class TileTest : public TestSupport::ViewSuite {
    Q_OBJECT

private Q_SLOTS:
    void tileBadge_data()
    {
        QTest::addColumn<double>("multiple");
        QTest::addColumn<QString>("text"); // empty: no badge
        QTest::addColumn<QColor>("dot");
        QTest::newRow("1.5") << 1.5 << "1.5×" << QColor(Theme::green);
        QTest::newRow("1.49") << 1.49 << "" << QColor();
        QTest::newRow("0.5") << 0.5 << "" << QColor();
        QTest::newRow("0.49") << 0.49 << "0.5×" << QColor(Theme::red);
        QTest::newRow("9.96") << 9.96 << "10.0×" << QColor(Theme::green);
        QTest::newRow("10") << 10.0 << "10×" << QColor(Theme::green);
        QTest::newRow("12.7") << 12.7 << "12×" << QColor(Theme::green);
        QTest::newRow("no median") << 1.0 << "" << QColor();
        QTest::newRow("999.9") << 999.9 << "999×" << QColor(Theme::green);
        QTest::newRow("1000") << 1000.0 << "999+×" << QColor(Theme::green);
        QTest::newRow("1084") << 1084.0 << "999+×" << QColor(Theme::green);
        QTest::newRow("largest count over a median of 0.5")
            << 1.8446744073709552e19 << "999+×" << QColor(Theme::green);
        QTest::newRow("negative") << -3.0 << "-3.0×" << QColor(Theme::red);
        QTest::newRow("negative 12.7") << -12.7 << "-12.7×" << QColor(Theme::red);
        QTest::newRow("negative 999.9") << -999.9 << "-999.9×" << QColor(Theme::red);
        QTest::newRow("negative 1000") << -1000.0 << "-999+×" << QColor(Theme::red);
        QTest::newRow("smallest count") << -1.8446744073709552e19 << "-999+×" << QColor(Theme::red);
    }

    void tileBadge()
    {
        QFETCH(double, multiple);
        QFETCH(QString, text);
        QFETCH(QColor, dot);
        Tile tile;
        tile.setContent(viewPost("p", 1), QImage(), {multiple}, false);
        QCOMPARE(tile.badgeText(), text);
        if (!text.isEmpty())
            QCOMPARE(PostFigures::badgeDotColor(multiple), dot);
    }

    // Whatever the counts, every badge stays inside its tile, in the panel as laid out.
    void badgesStayOnTheirTiles()
    {
        constexpr qint64 most = std::numeric_limits<qint64>::max();
        constexpr qint64 least = std::numeric_limits<qint64>::min();
        Store store(false);
        // Median 1: multiples from -9.2e18 to 9.2e18.
        store.setPosts({viewPost("a", 1, most), viewPost("b", 1, 1), viewPost("c", 1, 1),
                        viewPost("d", 1, least), viewPost("e", 1, 999'900), viewPost("f", 1, -999'900),
                        viewPost("g", 1, 1084), viewPost("h", 1, 1)});
        PanelView view(store);
        renderWidget(view, 2); // lays the tiles out at their real size
        QCOMPARE(view.selectedTab().median(), 1.0);
        QStringList texts;
        for (Tile* tile : view.grid()->tiles()) {
            texts.append(tile->badgeText());
            if (tile->badgeText().isEmpty())
                continue;
            const QRectF badge = tile->badgeRect();
            QVERIFY2(QRectF(tile->rect()).contains(badge), qPrintable(tile->badgeText()));
            // In its corner: clear of the number in the opposite one.
            QVERIFY2(badge.left() > tile->width() / 3.0, qPrintable(tile->badgeText()));
        }
        QCOMPARE(texts, (QStringList{"999+×", "", "", "-999+×", "999+×", "-999+×", "999+×", ""}));
    }

    void aMedianOfZeroMakesEveryMultipleOne()
    {
        Store store(false);
        store.setPosts({viewPost("a", 0), viewPost("b", 0), viewPost("c", 5)});
        PanelView view(store);
        QCOMPARE(view.selectedTab().median(), 0.0);
        for (Tile* tile : view.grid()->tiles()) {
            QCOMPARE(tile->multiple(), 1.0);
            QCOMPARE(tile->badgeText(), QString());
        }
        QVERIFY(view.hero()->dateLineText().contains(QStringLiteral(" · \u20681.0× typical")));
        QCOMPARE(view.hero()->statusColour(), QColor(Theme::blue));
    }

    void demoGradientWrapsRoundTheHueCircle()
    {
        QCOMPARE(qRound(PostFigures::demoEndHue(0.95) * 100), 7);
        QCOMPARE(qRound(PostFigures::demoEndHue(0.5) * 100), 62);

        Post post = viewPost("p", 1);
        post.demoHue = 0.95;
        Tile tile;
        tile.setContent(post, QImage(16, 16, QImage::Format_RGB32), {1.0},
                        false); // a picture does not replace it
        tile.resize(80, 100);
        const QImage image = renderWidget(tile, 2);
        // Top left near hue 0.95; bottom right past the shade still near hue 0.07.
        const QColor start = pixelAt(image, QPointF(6, 6));
        const QColor end = pixelAt(image, QPointF(74, 94));
        QVERIFY2(std::abs(start.hueF() - 0.95) < 0.03, qPrintable(QString::number(start.hueF())));
        QVERIFY2(std::abs(end.hueF() - 0.07) < 0.03, qPrintable(QString::number(end.hueF())));
    }

    void tileCornersAndPicture()
    {
        Post post = viewPost("p", 10, 48'200);
        post.skipRate = 34.6;
        Tile tile;
        QImage picture(40, 20, QImage::Format_RGB32); // wider than 4:5: fills the height
        picture.fill(QColor(200, 30, 30));
        tile.setContent(post, picture, {1.0}, false);
        tile.resize(80, 100);
        QCOMPARE(tile.numberText(), QStringLiteral("48K"));
        QCOMPARE(tile.skipText(), QStringLiteral("35% skip"));
        const QImage image = renderWidget(tile, 2);
        QVERIFY(near(pixelAt(image, QPointF(40, 10)), QColor(200, 30, 30)));
        // The corner is cut round.
        QCOMPARE(pixelAt(image, QPointF(0.2, 0.2)).alpha(), 0);

        // No picture: the dark face.
        tile.setContent(viewPost("q", 1), QImage(), {1.0}, false);
        QVERIFY(near(pixelAt(renderWidget(tile, 2), QPointF(40, 10)), QColor(Theme::tile)));
    }

    void theFaceIsDrawnOnceUntilItsPictureSizeOrTextSizeChanges_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("rebuilds");
        QTest::newRow("nothing") << "nothing" << false;
        QTest::newRow("numbers and hover") << "numbers" << false;
        QTest::newRow("the same picture again") << "same picture" << false;
        QTest::newRow("another picture") << "picture" << true;
        QTest::newRow("a demo colour") << "demo hue" << true;
        QTest::newRow("the size") << "size" << true;
        QTest::newRow("the text size") << "text size" << true;
        QTest::newRow("the pixel ratio") << "ratio" << true;
    }

    void theFaceIsDrawnOnceUntilItsPictureSizeOrTextSizeChanges()
    {
        QFETCH(QString, change);
        QFETCH(bool, rebuilds);
        Post post = viewPost("p", 10, 48'200);
        post.skipRate = 34.6;
        QImage picture(40, 50, QImage::Format_RGB32);
        picture.fill(QColor(200, 30, 30));
        Tile tile;
        tile.setContent(post, picture, {3.0}, false);
        tile.resize(80, 100);
        // The first paint at a place paints live, the second keeps the face, the third copies it.
        int built = Tile::faceBuilds();
        const QImage first = renderWidget(tile, 2);
        QCOMPARE(Tile::faceBuilds(), built);
        QCOMPARE(renderWidget(tile, 2), first);
        QCOMPARE(Tile::faceBuilds(), built + 1);
        QCOMPARE(renderWidget(tile, 2), first);
        QCOMPARE(Tile::faceBuilds(), built + 1);
        built = Tile::faceBuilds();

        qreal ratio = 2;
        if (change == "numbers") {
            tile.setContent(viewPost("p", 10, 51'000), picture, {1.0}, true);
        } else if (change == "same picture") {
            tile.setContent(post, picture, {3.0}, false);
        } else if (change == "picture") {
            QImage other = picture.copy();
            other.fill(QColor(30, 30, 200));
            tile.setContent(post, other, {3.0}, false);
        } else if (change == "demo hue") {
            post.demoHue = 0.3;
            tile.setContent(post, picture, {3.0}, false);
        } else if (change == "size") {
            tile.resize(84, 105);
        } else if (change == "text size") {
            Theme::setTextSize(Theme::TextSize::large);
        } else if (change == "ratio") {
            ratio = 3;
        }
        const QImage after = renderWidget(tile, ratio);
        const QImage kept = renderWidget(tile, ratio);
        const QImage again = renderWidget(tile, ratio);
        Theme::setTextSize(Theme::TextSize::standard);
        QCOMPARE(Tile::faceBuilds() - built, rebuilds ? 1 : 0);
        QCOMPARE(kept, after); // the kept face is the live one, pixel for pixel
        QCOMPARE(again, after);

        // What the face shows follows the change.
        const QColor top = pixelAt(after, QPointF(12, 25)); // above the shade, left of the badge
        if (change == "picture")
            QVERIFY(near(top, QColor(30, 30, 200)));
        else if (change == "demo hue")
            QVERIFY2(std::abs(top.hueF() - 0.3) < 0.05, qPrintable(top.name()));
        else
            QVERIFY(near(top, QColor(200, 30, 30)));
        if (change == "numbers")
            QVERIFY(after != first); // new number, ring drawn live over the kept face
    }

    // A tile holds its picture as JPEG bytes and decodes them for the first paint that draws the
    // picture; a face kept from those bytes serves a new tile (a panel built for the next opening)
    // without decoding them again.
    void aPictureIsDecodedOnlyToBeDrawn()
    {
        const QColor colour(40, 170, 210);
        const QByteArray jpeg = jpegOf({40, 50}, colour);
        const Post post = viewPost("decoded", 10);
        Tile tile;
        tile.setContent(post, Thumbnails::Picture::of(jpeg), {1.0}, false);
        tile.resize(80, 100);
        QVERIFY(!tile.hasPicture());
        const QImage live = renderWidget(tile, 2);
        QVERIFY(tile.hasPicture());
        QVERIFY2(near(pixelAt(live, QPointF(12, 25)), colour),
                 qPrintable(pixelAt(live, QPointF(12, 25)).name()));
        const int built = Tile::faceBuilds();
        QCOMPARE(renderWidget(tile, 2), live);
        QCOMPARE(Tile::faceBuilds(), built + 1);

        Tile next;
        next.setContent(post, Thumbnails::Picture::of(jpeg), {1.0}, false);
        next.resize(80, 100);
        QCOMPARE(renderWidget(next, 2), live);
        QVERIFY(!next.hasPicture());
        QCOMPARE(Tile::faceBuilds(), built + 1);
    }

    // Bytes that are no thumbnail of this cache are never decoded at their declared size: the
    // tile shows its dark face.
    void hostileBytesShowTheDarkFace_data()
    {
        QTest::addColumn<QByteArray>("jpeg");
        QTest::newRow("larger than a thumbnail") << jpegOf({400, 500}, Qt::red);
        QTest::newRow("cut short") << jpegOf({300, 200}, Qt::red).left(300);
        QTest::newRow("not a picture") << QByteArray(2000, 'x');
    }
    void hostileBytesShowTheDarkFace()
    {
        QFETCH(QByteArray, jpeg);
        Tile tile;
        tile.setContent(viewPost("hostile", 10), Thumbnails::Picture::of(jpeg), {1.0}, false);
        tile.resize(80, 100);
        const QImage shown = renderWidget(tile, 2);
        QVERIFY(!tile.hasPicture());
        QVERIFY(near(pixelAt(shown, QPointF(12, 25)), QColor(Theme::tile)));
    }

    void anUnalignedPainterGetsTheFacePaintedLive_data()
    {
        QTest::addColumn<qreal>("angle");
        QTest::addColumn<qreal>("dx");
        QTest::addColumn<bool>("cached");
        QTest::newRow("plain, scaled 2.5") << qreal(0) << qreal(0) << true;
        QTest::newRow("half a pixel off") << qreal(0) << qreal(0.5) << false;
        QTest::newRow("turned") << qreal(10) << qreal(0) << false;
    }

    void theFaceIsKeptPerPlaceOnTheDevice()
    {
        QImage picture(40, 50, QImage::Format_RGB32);
        picture.fill(QColor(30, 160, 90));
        Post post = viewPost("p", 10);
        post.demoHue = 0.6; // gradients round by where they fall
        Tile tile;
        tile.setContent(post, picture, {1.0}, false);
        tile.resize(77, 97);
        const auto paintAt = [&](int y) {
            QImage image(QSize(100, 300) * 2, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(2);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            tile.render(&painter, QPoint(10, y), QRegion(),
                        QWidget::DrawChildren); // on clear, as in the panel
            return image;
        };
        const int built = Tile::faceBuilds();
        for (const int y : {0, 150}) {
            const QImage live = paintAt(y);
            QCOMPARE(paintAt(y), live);
            QCOMPARE(paintAt(y), live);
        }
        QCOMPARE(Tile::faceBuilds() - built, 2);
        // Scrolling, a new place every paint: nothing is kept.
        for (int y = 1; y < 40; ++y)
            paintAt(y);
        QCOMPARE(Tile::faceBuilds() - built, 2);
    }

    void anUnalignedPainterGetsTheFacePaintedLive()
    {
        QFETCH(qreal, angle);
        QFETCH(qreal, dx);
        QFETCH(bool, cached);
        QImage picture(40, 50, QImage::Format_RGB32);
        picture.fill(QColor(200, 30, 30));
        Tile tile;
        tile.setContent(viewPost("p", 10), picture, {1.0}, false);
        tile.resize(80, 100);
        const int built = Tile::faceBuilds();
        QImage image(200, 250, QImage::Format_ARGB32_Premultiplied);
        for (int paint = 0; paint < 3; ++paint) {
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.translate(dx, 0);
            painter.scale(2.5, 2.5);
            painter.rotate(angle);
            tile.render(&painter);
        }
        QCOMPARE(Tile::faceBuilds() - built, cached ? 1 : 0);
        const QColor middle = image.pixelColor(100, 60);
        QVERIFY2(near(middle, QColor(200, 30, 30), 12), qPrintable(middle.name(QColor::HexArgb)));
    }

    void theFocusRingSitsInsideTheEdge()
    {
        Tile tile;
        tile.setContent(viewPost("q", 1), QImage(), {1.0}, false);
        tile.resize(80, 100);
        const QPointF onRing(40, 0.75);
        QVERIFY(near(pixelAt(renderWidget(tile, 2), onRing), QColor(Theme::tile)));
        tile.setContent(viewPost("q", 1), QImage(), {1.0}, true);
        const QColor ring = pixelAt(renderWidget(tile, 2), onRing);
        QVERIFY2(ring.lightness() > 180, qPrintable(ring.name()));
        QCOMPARE(tile.size(), QSize(80, 100));
    }
};

QTEST_MAIN(TileTest)
#include "tst_tile.moc"
