#include "support/ViewFixture.h"
#include "views/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTest>

#include <functional>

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

    void aLabelPaintsWhatDrawTextPaints_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("size");
        QTest::addColumn<QPointF>("baseline");
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("tab") << "posted" << 9.1 << QPointF(7.8, 11.37) << qreal(2);
        QTest::newRow("unit, odd baseline") << "views" << 11.7 << QPointF(3.33, 17.4921875) << qreal(2);
        QTest::newRow("kerned heading") << "LAST 30 DAYS · AVG" << 8.45 << QPointF(0.5, 9.93) << qreal(1);
        QTest::newRow("fractional ratio") << "Trial reels 12" << 9.1 << QPointF(2.71, 12.258) << qreal(1.5);
        QTest::newRow("accents and ligatures") << "Ünïcode fi ffl" << 13.0 << QPointF(1, 14.6) << qreal(3);
    }

    void aLabelPaintsWhatDrawTextPaints()
    {
        QFETCH(QString, text);
        QFETCH(double, size);
        QFETCH(QPointF, baseline);
        QFETCH(qreal, ratio);
        const auto paint = [&](const std::function<void(QPainter&, const QFont&, const QString&)>& draw) {
            QImage image((QSizeF(160, 24) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
            painter.translate(3, 1); // a child widget's offset
            painter.setPen(QColor(Theme::label));
            // The same label once before with another text and font: it shapes again for this one.
            draw(painter, Theme::font(size + 2, Theme::Weight::bold), QStringLiteral("before"));
            painter.save();
            painter.setCompositionMode(QPainter::CompositionMode_Clear);
            painter.fillRect(QRectF(-3, -1, 160, 24), Qt::transparent);
            painter.restore();
            draw(painter, Theme::font(size, Theme::Weight::semibold), text);
            return image;
        };
        const QImage byDrawText = paint([&](QPainter& painter, const QFont& font, const QString& line) {
            painter.setFont(font);
            painter.drawText(baseline, line);
        });
        Theme::Label label;
        const QImage byLabel = paint([&](QPainter& painter, const QFont& font, const QString& line) {
            label.paint(painter, baseline, line, font);
            QCOMPARE(label.advance(painter, line, font), QFontMetricsF(font).horizontalAdvance(line));
        });
        QCOMPARE(byLabel, byDrawText);
        QVERIFY(!byLabel.isNull());
    }
};

QTEST_MAIN(ThemeTest)
#include "tst_theme.moc"
