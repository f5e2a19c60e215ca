#include "panel/NotchContainer.h"
#include "panel/NotchShape.h"
#include "panel/PanelState.h"
#include "support/AnimationClock.h"
#include "support/Events.h"
#include "support/TestEnvironment.h"
#include "views/Animation.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr Animations::Spring kOpen{0.42, 0.78};
constexpr Animations::Spring kClose{0.3, 0.95};

// Content whose measured size the test sets.
class Block : public QWidget {
public:
    QSize size{364, 420};
    QSize sizeHint() const override { return size; }
    void resizeTo(QSize s)
    {
        size = s;
        updateGeometry();
    }
};

// Runs the animation to the given time without waiting for the clock.
void seek(QAbstractAnimation& animation, int ms)
{
    if (animation.state() == QAbstractAnimation::Running)
        animation.pause();
    animation.setCurrentTime(ms);
}

// Content that paints what a panel paints: anti-aliased shapes, text and a translucent face, on
// nothing of its own.
class Painted : public Block {
public:
    Painted() { setAttribute(Qt::WA_TranslucentBackground); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(40, 160, 90));
        painter.drawEllipse(QRectF(10.3, 20.6, 120.5, 80.25));
        painter.fillRect(QRectF(150, 30, 100, 60), QColor(255, 255, 255, 40));
        painter.setPen(Qt::white);
        QFont font = painter.font();
        font.setPixelSize(19);
        painter.setFont(font);
        painter.drawText(QPointF(20.4, 160.7), QStringLiteral("13K views · Saturday"));
    }
};

// Notes what each of its paints shows: the grabbed picture or the live widgets, and how far along.
class PaintLog : public NotchContainer {
public:
    using NotchContainer::NotchContainer;
    struct Paint {
        bool picture;
        bool widgets;
        double outline;
        double content;
    };
    std::vector<Paint> paints;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        paints.push_back(
            {!frozenContent().isNull(), content()->isVisible(), outlineProgress(), contentProgress()});
        NotchContainer::paintEvent(event);
    }
};

} // namespace

Q_DECLARE_METATYPE(NotchShape::Edge)

class TestNotch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TestSupport::requireIsolatedHome(); }

    void shapeGeometry_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<qreal>("radius");

        QTest::newRow("collapsed tab 224 x 37") << QSizeF(224, 37) << 18.5;
        QTest::newRow("collapsed under a taller bar") << QSizeF(214, 41) << 20.5;
        QTest::newRow("expanded, just 64 high") << QSizeF(388, 64) << 32.0;
        QTest::newRow("expanded panel") << QSizeF(388, 457) << 32.0;
    }

    void shapeGeometry()
    {
        QFETCH(QSizeF, size);
        QFETCH(qreal, radius);
        const QPainterPath path = NotchShape::path(size);
        const qreal w = size.width();
        const qreal h = size.height();

        QCOMPARE(path.boundingRect(), QRectF(QPointF(0, 0), size));

        // The top edge spans the whole frame.
        const QRectF topStrip = path.intersected(QPainterPath([&] {
                                        QPainterPath strip;
                                        strip.addRect(0, 0, w, 0.01);
                                        return strip;
                                    }()))
                                    .boundingRect();
        QVERIFY2(topStrip.width() > w - 1.5, qPrintable(QString::number(topStrip.width())));

        // Below the flares the sides are 12 in from the frame's edges.
        for (qreal y : {12.5, (12 + h - radius) / 2, h - radius - 0.5}) {
            QVERIFY(path.contains(QPointF(12.05, y)));
            QVERIFY(!path.contains(QPointF(11.95, y)));
            QVERIFY(path.contains(QPointF(w - 12.05, y)));
            QVERIFY(!path.contains(QPointF(w - 11.95, y)));
        }
        // The flares: concave curves from the sides out to the top corners.
        QVERIFY(!path.contains(QPointF(1, 6)));
        QVERIFY(path.contains(QPointF(11, 1)));
        QVERIFY(!path.contains(QPointF(w - 1, 6)));
        QVERIFY(path.contains(QPointF(w - 11, 1)));

        // Bottom corners: quarter circles of the radius around (12 + r, h - r) and its mirror.
        const qreal diagonal = std::sqrt(0.5);
        for (const QPointF centre :
             {QPointF(12 + radius, h - radius), QPointF(w - 12 - radius, h - radius)}) {
            const qreal sx = centre.x() < w / 2 ? -1 : 1;
            const QPointF direction(sx * diagonal, diagonal);
            QVERIFY(path.contains(centre + direction * radius * 0.98));
            QVERIFY(!path.contains(centre + direction * radius * 1.02));
        }
        QVERIFY(path.contains(QPointF(w / 2, h - 0.05)));
        QVERIFY(!path.contains(QPointF(w / 2, h + 0.05)));
    }

    // Grown from the bottom edge, the outline is the top one upside down: flares along the bottom,
    // rounded corners at the top.
    void bottomShapeIsTheTopOneMirrored()
    {
        const QSizeF size(388, 457);
        const QPainterPath top = NotchShape::path(size);
        const QPainterPath bottom = NotchShape::path(size, NotchShape::Edge::bottom);
        QCOMPARE(bottom.boundingRect(), QRectF(QPointF(0, 0), size));
        for (qreal y = 0.25; y < size.height(); y += 3.5) {
            for (qreal x = 0.25; x < size.width(); x += 3.5)
                QCOMPARE(bottom.contains(QPointF(x, size.height() - y)), top.contains(QPointF(x, y)));
        }
        QVERIFY(bottom.contains(QPointF(11, size.height() - 1)));
        QVERIFY(!bottom.contains(QPointF(1, size.height() - 6)));
        QVERIFY(!bottom.contains(QPointF(13, 1)));
        QVERIFY(bottom.contains(QPointF(size.width() / 2, 0.5)));
    }

    void springSettlesOnTarget_data()
    {
        QTest::addColumn<double>("response");
        QTest::addColumn<double>("damping");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");

        QTest::newRow("opening") << kOpen.response << kOpen.dampingFraction << 0.0 << 1.0;
        QTest::newRow("closing") << kClose.response << kClose.dampingFraction << 1.0 << 0.0;
    }

    void springSettlesOnTarget()
    {
        QFETCH(double, response);
        QFETCH(double, damping);
        QFETCH(double, from);
        QFETCH(double, to);

        Animations::SpringAnimation spring(from);
        spring.animateTo(to, {response, damping});
        QCOMPARE(spring.state(), QAbstractAnimation::Running);
        // Settled within a few swings, never instantly.
        QVERIFY(spring.duration() > 1000 * response * 0.5);
        QVERIFY(spring.duration() < 1000 * response * 3);

        // It overshoots by a little at most and leaves the start right away.
        double farthest = 0;
        for (int ms = 0; ms <= spring.duration(); ms += 5) {
            seek(spring, ms);
            farthest = std::max(farthest, (spring.value() - from) / (to - from));
        }
        QVERIFY(farthest < 1.05);
        seek(spring, 16);
        QVERIFY(std::abs(spring.value() - from) > 0.01);
        seek(spring, spring.duration());
        QCOMPARE(spring.value(), to);
        QCOMPARE(spring.velocity(), 0.0);
    }

    void closingSpringHasEndedWhenThePanelGoes()
    {
        // The window is taken away 0.32 s after the close starts.
        Animations::SpringAnimation spring(1);
        spring.animateTo(0, kClose);
        seek(spring, 320);
        QVERIFY2(std::abs(spring.value()) < 0.01, qPrintable(QString::number(spring.value())));
    }

    void springReversesWithoutAJump()
    {
        Animations::SpringAnimation spring(0);
        spring.animateTo(1, kOpen);
        seek(spring, 120);
        const double value = spring.value();
        const double velocity = spring.velocity();
        QVERIFY(velocity > 0);

        spring.animateTo(0, kClose);
        QCOMPARE(spring.value(), value);
        QCOMPARE(spring.velocity(), velocity);
        // Still moving on for a moment before it turns back.
        seek(spring, 5);
        QVERIFY(spring.value() > value);
        seek(spring, spring.duration());
        QCOMPARE(spring.value(), 0.0);
    }

    void easeOutWaitsThenEases()
    {
        Animations::EaseOutAnimation fade(0);
        fade.animateTo(1, NotchContainer::fadeInMs, NotchContainer::fadeInDelayMs);
        QCOMPARE(fade.duration(), 330);
        seek(fade, 79);
        QCOMPARE(fade.value(), 0.0);
        // Ease-out: more than half way at half time.
        seek(fade, 80 + 125);
        QVERIFY(fade.value() > 0.6);
        QVERIFY(fade.value() < 1);
        seek(fade, 330);
        QCOMPARE(fade.value(), 1.0);

        // Closing has no delay and its own duration, from where the value is.
        fade.animateTo(0, NotchContainer::fadeOutMs);
        QCOMPARE(fade.duration(), 120);
        seek(fade, 1);
        QVERIFY(fade.value() < 1);
        seek(fade, 120);
        QCOMPARE(fade.value(), 0.0);
    }

    void instantEndsEveryAnimationAtOnce()
    {
        Animations::setInstant(true);
        Animations::SpringAnimation spring(0);
        Animations::EaseOutAnimation fade(0);
        Animations::Simple number;
        int steps = 0;
        spring.animateTo(1, kOpen);
        fade.animateTo(1, NotchContainer::fadeInMs, NotchContainer::fadeInDelayMs);
        number.start([&] { ++steps; }, 0, 1, 200);
        Animations::setInstant(false);

        QCOMPARE(spring.state(), QAbstractAnimation::Stopped);
        QCOMPARE(spring.value(), 1.0);
        QCOMPARE(fade.state(), QAbstractAnimation::Stopped);
        QCOMPARE(fade.value(), 1.0);
        QVERIFY(!number.animating());
        QCOMPARE(number.value(0), 0.0); // idle: the caller's end value
        QCOMPARE(steps, 1);
    }

    void outlineFollowsTheFlag_data()
    {
        QTest::addColumn<NotchShape::Edge>("edge");
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<QRect>("content");

        // 200 + 24 wide and 37 high at the top centre of 388 x 457.
        const auto top = NotchShape::Edge::top;
        QTest::newRow("collapsed") << top << false << QRectF(82, 0, 224, 37) << QRect(12, 37, 364, 420);
        QTest::newRow("expanded") << top << true << QRectF(0, 0, 388, 457) << QRect(12, 37, 364, 420);
        // From the bottom: the tab at the bottom centre, the band under the content.
        const auto bottom = NotchShape::Edge::bottom;
        QTest::newRow("collapsed, from the bottom")
            << bottom << false << QRectF(82, 420, 224, 37) << QRect(12, 0, 364, 420);
        QTest::newRow("expanded, from the bottom")
            << bottom << true << QRectF(0, 0, 388, 457) << QRect(12, 0, 364, 420);
    }

    void outlineFollowsTheFlag()
    {
        QFETCH(NotchShape::Edge, edge);
        QFETCH(bool, expanded);
        QFETCH(QRectF, frame);
        QFETCH(QRect, content);

        PanelState state;
        state.setExpanded(expanded);
        NotchContainer container(37, 200, state, new Block);
        container.setEdge(edge);
        QCOMPARE(container.sizeHint(), QSize(388, 457));
        container.resize(container.sizeHint());
        container.show();
        QCOMPARE(container.outline().boundingRect(), frame);
        QCOMPARE(container.content()->geometry(), content);
        QCOMPARE(container.content()->isVisible(), expanded);
    }

    // A content that asks for more than its maximum height gets the maximum; the window is
    // measured from it.
    void contentKeepsToItsMaximumHeight()
    {
        PanelState state;
        auto* block = new Block;
        block->setMaximumHeight(300);
        NotchContainer container(28, 190, state, block);
        QCOMPARE(container.sizeHint(), QSize(388, 328));
        container.resize(container.sizeHint());
        container.show();
        QCOMPARE(block->geometry(), QRect(12, 28, 364, 300));
    }

    // Mid-opening from the bottom, the picture grows out of the bottom edge: it fills the bottom
    // centre and leaves the top.
    void pictureScalesAboutTheBottomFromBelow()
    {
        PanelState state;
        auto* block = new Block;
        block->setAutoFillBackground(true);
        block->setPalette(QPalette(Qt::white));
        NotchContainer container(12, 200, state, block);
        container.setPalette(QPalette(Qt::black)); // around the outline
        container.setEdge(NotchShape::Edge::bottom);
        container.resize(container.sizeHint());
        container.show();
        QVERIFY(QTest::qWaitForWindowExposed(&container));
        TestSupport::AnimationClock clock;
        state.setExpanded(true, kOpen);
        clock.advance(200);
        QVERIFY(container.isAnimating());
        const double scale = NotchContainer::collapsedScale +
                             (1 - NotchContainer::collapsedScale) * container.contentProgress();
        QVERIFY(scale < 0.99);
        const QImage picture = container.grab().toImage();
        const int w = picture.width(), h = picture.height();
        const auto lit = [&](int x, int y) { return qGray(picture.pixel(x, y)) > 60; };
        // The content's bottom edge stays put (just above the band); its top comes down.
        QVERIFY(lit(w / 2, h - 12 - 3));
        QVERIFY(!lit(w / 2, int(h * (1 - scale)) - 2));
    }

    void measuredSizeIgnoresTheFlag()
    {
        PanelState state;
        auto* block = new Block;
        NotchContainer container(28, 190, state, block);
        QList<QSize> reported;
        // As the panel window does: it takes the reported size.
        container.setOnSize([&](QSize size) {
            reported.append(size);
            container.resize(size);
        });
        container.show();
        QCOMPARE(reported, QList<QSize>{QSize(388, 448)});

        TestSupport::AnimationClock clock;
        state.setExpanded(true, kOpen);
        clock.advance(5000);
        QVERIFY(!container.isAnimating());
        state.setExpanded(false, kClose);
        clock.advance(5000);
        QVERIFY(!container.isAnimating());
        QCOMPARE(reported.size(), 1);
        QCOMPARE(container.sizeHint(), QSize(388, 448));

        // A content that grows is reported once, with the band and the paddings.
        block->resizeTo(QSize(364, 500));
        QTRY_COMPARE(reported.size(), 2);
        QCOMPARE(reported.last(), QSize(388, 528));
        QCOMPARE(block->geometry(), QRect(12, 28, 364, 500));
    }

    void picturePaintsWhileMovingLiveWidgetsAtRest()
    {
        PanelState state;
        NotchContainer container(37, 200, state, new Block);
        container.resize(container.sizeHint());
        container.show();
        QVERIFY(QTest::qWaitForWindowExposed(&container));
        QVERIFY(!container.content()->isVisible());

        TestSupport::AnimationClock clock;
        QSignalSpy settled(&container, &NotchContainer::settled);
        state.setExpanded(true, kOpen);
        QVERIFY(container.isAnimating());
        QVERIFY(!container.frozenContent().isNull());
        QCOMPARE(container.frozenContent().deviceIndependentSize(), QSizeF(364, 420));
        QCOMPARE(container.frozenContent().devicePixelRatio(), container.devicePixelRatioF());
        QVERIFY(!container.content()->isVisible());
        const qint64 grabbed = container.frozenContent().cacheKey();

        // Halfway through, the same picture is still in use.
        clock.advance(220);
        QVERIFY(container.contentProgress() > 0.3);
        QVERIFY(container.isAnimating());
        QCOMPARE(container.frozenContent().cacheKey(), grabbed);

        clock.advance(5000);
        TestSupport::processPending();
        QCOMPARE(settled.size(), 1);
        QVERIFY(!container.isAnimating());
        QVERIFY(container.frozenContent().isNull());
        QVERIFY(container.content()->isVisible());
        QCOMPARE(container.outlineProgress(), 1.0);
        QCOMPARE(container.contentProgress(), 1.0);
        QCOMPARE(container.outline().boundingRect(), QRectF(container.rect()));

        state.setExpanded(false, kClose);
        QVERIFY(!container.content()->isVisible());
        clock.advance(5000);
        TestSupport::processPending();
        QCOMPARE(settled.size(), 2);
        QVERIFY(!container.content()->isVisible());
        QCOMPARE(container.outline().boundingRect(), QRectF(82, 0, 224, 37));
    }

    void theOpeningsLastFramePaintsThePictureAtRestThenTheWidgets()
    {
        PanelState state;
        PaintLog container(37, 200, state, new Block);
        container.resize(container.sizeHint());
        container.show();
        QVERIFY(QTest::qWaitForWindowExposed(&container));
        TestSupport::AnimationClock clock;
        QSignalSpy settled(&container, &NotchContainer::settled);
        state.setExpanded(true, kOpen);
        clock.advance(5000);
        TestSupport::processPending();
        QCOMPARE(settled.size(), 1);
        QVERIFY(container.content()->isVisible());

        // The frame of the last tick shows the picture at full size and opacity, the next the widgets.
        const auto last =
            std::find_if(container.paints.begin(), container.paints.end(), [](const auto& paint) {
                return paint.picture && paint.outline == 1.0 && paint.content == 1.0;
            });
        QVERIFY(last != container.paints.end());
        QVERIFY(!last->widgets);
        QVERIFY(last + 1 != container.paints.end());
        QVERIFY(!(last + 1)->picture);
        QVERIFY((last + 1)->widgets);

        // Closing before the widgets took over keeps them hidden.
        container.paints.clear();
        state.setExpanded(false, kClose);
        state.setExpanded(true, kOpen);
        clock.advance(5000);
        state.setExpanded(false, kClose);
        TestSupport::processPending();
        clock.advance(5000);
        TestSupport::processPending();
        QVERIFY(!container.content()->isVisible());
        QVERIFY(!container.isAnimating());
    }

    void theLastFrameOfTheOpeningLooksLikeTheWidgets()
    {
        PanelState state;
        NotchContainer container(37, 200, state, new Painted);
        container.resize(container.sizeHint());
        container.show();
        QVERIFY(QTest::qWaitForWindowExposed(&container));
        TestSupport::AnimationClock clock;
        state.setExpanded(true, kOpen);
        // Tick by tick: the last frame of the movement still paints the picture, at rest.
        QImage picture;
        for (int ms = 0; ms < 5000 && !container.frozenContent().isNull(); ms += 16) {
            clock.advance(16);
            QCOMPARE(container.content()->isVisible(), container.frozenContent().isNull());
            picture = container.grab().toImage();
            TestSupport::processPending();
        }
        QCOMPARE(container.outlineProgress(), 1.0);
        QCOMPARE(container.contentProgress(), 1.0);
        QVERIFY(container.content()->isVisible());
        QVERIFY(!container.isAnimating());
        QCOMPARE(container.grab().toImage(), picture);
    }

    void reopeningWhileClosingTurnsBack()
    {
        PanelState state;
        NotchContainer container(37, 200, state, new Block);
        container.resize(container.sizeHint());
        container.show();
        TestSupport::AnimationClock clock;
        state.setExpanded(true, kOpen);
        clock.advance(5000);
        QVERIFY(!container.isAnimating());

        state.setExpanded(false, kClose);
        clock.advance(48);
        QVERIFY(container.outlineProgress() < 0.9);
        const double turnedAt = container.outlineProgress();
        state.setExpanded(true, kOpen);
        QCOMPARE(container.outlineProgress(), turnedAt);
        clock.advance(5000);
        QVERIFY(!container.isAnimating());
        QCOMPARE(container.outlineProgress(), 1.0);
        QVERIFY(container.content()->isVisible());
    }

    void hidingStopsTheClock()
    {
        PanelState state;
        NotchContainer container(37, 200, state, new Block);
        container.show();
        state.setExpanded(true, kOpen);
        QVERIFY(container.isAnimating());
        container.hide();
        QVERIFY(!container.isAnimating());
        QCOMPARE(container.outlineProgress(), 1.0);
    }

    void changeWithoutSpringJumps()
    {
        PanelState state;
        NotchContainer container(37, 200, state, new Block);
        container.show();
        TestSupport::AnimationClock clock;
        state.setExpanded(true, kOpen);
        clock.advance(5000);
        QVERIFY(!container.isAnimating());
        state.setExpanded(false);
        // The outline jumps; only the content's own fade runs.
        QCOMPARE(container.outlineProgress(), 0.0);
        QVERIFY(container.isAnimating());
        clock.advance(NotchContainer::fadeOutMs);
        QVERIFY(!container.isAnimating());
        QCOMPARE(container.contentProgress(), 0.0);
    }
};

QTEST_MAIN(TestNotch)
#include "tst_notch.moc"
