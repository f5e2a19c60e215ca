#include "support/ViewFixture.h"
#include "views/Theme.h"

#include <QTest>

// What the views share from the theme: the symbols and the mixing of colours.
class ThemeTest : public TestSupport::ViewSuite {
    Q_OBJECT

private Q_SLOTS:
    void everySymbolLoads()
    {
        for (const char* name :
             {"chart.bar.fill", "xmark", "ellipsis", "play.rectangle.fill", "heart.fill", "bubble.right.fill",
              "bookmark.fill", "paperplane.fill", "flame.fill", "clock"})
            QVERIFY2(Theme::hasSymbol(QString::fromLatin1(name)), name);
        QVERIFY(!Theme::hasSymbol(QStringLiteral("star.fill")));
    }

    void symbolImageIsOneColourOnClear()
    {
        // The speech bubble is the mirrored one: its tail must end up on the right.
        const QImage bubble = Theme::symbolImage(QStringLiteral("bubble.right.fill"), 40, Theme::trayTint)
                                  .convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(bubble.size(), QSize(40, 40));
        int left = 0;
        int right = 0;
        for (int y = 0; y < bubble.height(); ++y) {
            for (int x = 0; x < bubble.width(); ++x) {
                const QColor pixel = bubble.pixelColor(x, y);
                if (pixel.alpha() == 255)
                    QCOMPARE(pixel.rgb(), QColor(Theme::trayTint).rgb());
                if (y >= 30 && pixel.alpha() > 0)
                    ++(x < 20 ? left : right);
            }
        }
        QVERIFY2(right > left, qPrintable(QStringLiteral("%1 left, %2 right").arg(left).arg(right)));
        QVERIFY(Theme::symbolImage(QStringLiteral("star.fill"), 40, Theme::white).isNull());
        QVERIFY(Theme::symbolImage(QStringLiteral("clock"), 0, Theme::white).isNull());
    }

    void mixGoesAllTheWayIncludingAlpha_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("start") << 0.0 << QColor(Theme::tabSelectedClear);
        QTest::newRow("end") << 1.0 << QColor(Theme::tabSelected);
        QTest::newRow("halfway fades in") << 0.5 << QColor::fromRgbF(0.16f, 0.16f, 0.16f, 0.5f);
    }

    void mixGoesAllTheWayIncludingAlpha()
    {
        QFETCH(double, t);
        QFETCH(QColor, expected);
        const QColor mixed = Theme::mix(Theme::tabSelectedClear, Theme::tabSelected, t);
        QCOMPARE(mixed.rgba(), expected.rgba());
    }
};

QTEST_MAIN(ThemeTest)
#include "tst_theme.moc"
