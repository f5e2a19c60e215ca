#include "graph/Demo.h"
#include "support/ViewFixture.h"
#include "views/CapsuleButton.h"
#include "views/Hero.h"
#include "views/HitArea.h"
#include "views/LinkButton.h"
#include "views/PostGrid.h"
#include "views/Render.h"
#include "views/SettingsView.h"
#include "views/TabBar.h"
#include "views/Theme.h"
#include "views/Tile.h"

#include <QPaintEngine>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <climits>

Q_DECLARE_METATYPE(Theme::TextSize)

using namespace Qt::StringLiterals;
using TestSupport::near;
using TestSupport::pixelAt;
using TestSupport::ShownPanel;
using TestSupport::TextRecorder;

namespace {

struct LayoutRequests : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            ++count;
        return false;
    }
};

} // namespace

// The whole panel: its size, its picture, its text sizes and the targets of its controls.
class PanelViewTest : public TestSupport::ViewSuite {
    Q_OBJECT

private Q_SLOTS:
    // What opens something, as on the web: the pointing hand; the rest keeps the arrow.
    void pointingHandOverWhatOpens()
    {
        Store store(false);
        store.setPosts(Demo::posts());
        PanelView view(store);
        view.resize(view.sizeHint());
        for (Tile* tile : view.grid()->tiles())
            QCOMPARE(tile->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(view.hero()->openButton()->cursor().shape(), Qt::PointingHandCursor);
        for (Tab tab : SelectedTab::all())
            QCOMPARE(view.tabBar()->button(tab)->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(view.grid()->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(view.hero()->cursor().shape(), Qt::ArrowCursor);

        view.setShowSettings(true);
        QCOMPARE(view.settingsView()->tokenOptionButton()->cursor().shape(), Qt::PointingHandCursor);
    }

    void theSizeFollowsTheContent()
    {
        Store store(false);
        store.setPosts(Demo::posts());
        // A container learns of every change of the measured size through a layout request.
        QWidget container;
        auto* view = new PanelView(store, &container);
        container.show();
        LayoutRequests requests;
        container.installEventFilter(&requests);
        QCOMPARE(view->sizeHint().width(), 364);
        const int grid = view->sizeHint().height();

        view->setShowSettings(true);
        const int settings = view->sizeHint().height();
        QVERIFY(settings < grid);
        QTRY_VERIFY(requests.count > 0);
        requests.count = 0;
        view->setShowSettings(false);
        QCOMPARE(view->sizeHint().height(), grid);
        QTRY_VERIFY(requests.count > 0);

        // One row of tiles less when the tab has four posts.
        QTest::mouseClick(view->tabBar()->button(Tab::trials), Qt::LeftButton);
        QVERIFY(view->sizeHint().height() < grid);
    }

    void theRenderedPanel()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Store store(false);
        store.setPosts(Demo::posts());
        const QImage image = renderPanel(store, {}, 2);
        QCOMPARE(image.devicePixelRatio(), 2.0);
        QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(image.width(), 728);
        // Transparent where nothing is painted (the container draws the black).
        QCOMPARE(pixelAt(image, QPointF(1, 1)).alpha(), 0);

        // Probe the painted pieces at places read from a laid-out twin.
        PanelView twin(store);
        QCOMPARE(renderWidget(twin, 2), image); // which also delivers the twin's pending resizes
        QCOMPARE(image.height(), twin.height() * 2);
        CapsuleButton* open = twin.hero()->openButton();
        const QPointF openFace = QPointF(open->mapTo(&twin, QPoint(0, 0))) + QPointF(3, open->height() / 2.0);
        QVERIFY2(near(pixelAt(image, openFace), QColor(Theme::green)),
                 qPrintable(pixelAt(image, openFace).name()));
        CapsuleButton* posted = twin.tabBar()->button(Tab::posted);
        const QPointF capsuleFace =
            QPointF(posted->mapTo(&twin, QPoint(0, 0))) + QPointF(posted->width() / 2.0, 1.5);
        QVERIFY(near(pixelAt(image, capsuleFace), QColor(Theme::tabSelected)));
        // The first tile's ring is off, the third's on when it is hovered.
        Tile* third = twin.grid()->tiles()[2];
        const QPointF ringPoint =
            QPointF(third->mapTo(&twin, QPoint(0, 0))) + QPointF(third->width() / 2.0, 0.75);
        QVERIFY(pixelAt(image, ringPoint).lightness() < 150);
        const QImage hovered =
            renderPanel(store, {SelectedTab::postsOf(store.posts(), Tab::posted)[2], false}, 2);
        QVERIFY(pixelAt(hovered, ringPoint).lightness() > 180);
    }

    // The whole panel grows with the text size, in proportion, and at the larger sizes no text is
    // smaller than 10 pixels, none is cut off and none runs into another.
    void textSizes_data()
    {
        QTest::addColumn<Theme::TextSize>("size");
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("smallest");
        QTest::newRow("default") << Theme::TextSize::standard << 364 << 6.5;
        QTest::newRow("large") << Theme::TextSize::large << 455 << 10.0;
        QTest::newRow("larger") << Theme::TextSize::larger << 546 << 10.0;
    }

    void textSizes()
    {
        QFETCH(Theme::TextSize, size);
        QFETCH(int, width);
        QFETCH(double, smallest);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Theme::setTextSize(size);
        const auto reset = qScopeGuard([] { Theme::setTextSize(Theme::TextSize::standard); });
        Store store(false);
        store.setPosts(Demo::posts());

        for (const bool settings : {false, true}) {
            PanelView view(store);
            view.setShowSettings(settings);
            QCOMPARE(view.sizeHint().width(), width);
            view.resize(view.sizeHint());
            TextRecorder recorder(view.size());
            view.render(&recorder);
            const QList<TextRecorder::Text> texts = recorder.texts();
            QVERIFY(texts.size() > 10);
            double least = 1e9;
            const QRectF bounds(QPointF(0, 0), QSizeF(view.size()));
            for (const TextRecorder::Text& text : texts) {
                // Direction marks and isolates alone take no room.
                if (text.rect.width() <= 0)
                    continue;
                least = std::min(least, text.pixelSize);
                QVERIFY2(bounds.contains(text.rect),
                         qPrintable(text.text + u" "_s + QString::number(text.rect.top()) + u","_s +
                                    QString::number(text.rect.bottom()) + u" of "_s +
                                    QString::number(bounds.height()) + u" x "_s +
                                    QString::number(text.rect.left()) + u","_s +
                                    QString::number(text.rect.right())));
            }
            QVERIFY2(least >= smallest - 0.01, qPrintable(QString::number(least)));
            // Badges stay on their tiles.
            for (Tile* tile : view.grid()->tiles()) {
                if (!tile->badgeRect().isNull())
                    QVERIFY(QRectF(tile->rect()).contains(tile->badgeRect()));
            }
            // Texts may touch (the parts of one label) but never run into each other.
            for (qsizetype i = 0; i < texts.size(); ++i) {
                for (qsizetype j = i + 1; j < texts.size(); ++j) {
                    const QRectF overlap = texts[i].rect.intersected(texts[j].rect);
                    QVERIFY2(overlap.width() < 1 || overlap.height() < 1,
                             qPrintable(texts[i].text + u" / "_s + texts[j].text));
                }
            }
        }
    }

    // Every control answers the pointer in at least 24 by 24 pixels round its centre, without
    // moving what is drawn: a press just off a small one's face reaches it.
    void smallControlsAnswerInTwentyFourPixels()
    {
        Store store(false);
        store.setPosts(Demo::posts());
        ShownPanel panel(store);
        PanelView& view = panel.view;
        int small = 0;
        for (const bool settings : {false, true}) {
            view.setShowSettings(settings);
            view.resize(view.sizeHint());
            QTest::qWait(0);
            for (QWidget* stop : view.focusStops()) {
                auto* button = qobject_cast<QAbstractButton*>(stop);
                if (!button || !button->isVisible())
                    continue;
                const QRect area = HitArea::of(button);
                QVERIFY2(area.width() >= 24 && area.height() >= 24, qPrintable(button->accessibleName()));
                QVERIFY(area.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())));
                if (button->width() >= 24 && button->height() >= 24)
                    continue;
                ++small;
                const QPoint face = button->mapTo(&view, QPoint(0, 0));
                const QPoint beside = button->height() < 24
                                          ? QPoint(face.x() + button->width() / 2, face.y() - 1)
                                          : QPoint(face.x() - 1, face.y() + button->height() / 2);
                QWidget* under = view.childAt(beside);
                QWidget* receiver = under ? under : &view;
                QVERIFY2(!qobject_cast<QAbstractButton*>(receiver), qPrintable(button->accessibleName()));
                QSignalSpy pressed(button, &QAbstractButton::pressed);
                QSignalSpy clicked(button, &QAbstractButton::clicked);
                QTest::mousePress(receiver, Qt::LeftButton, {}, receiver->mapFrom(&view, beside));
                QCOMPARE(pressed.size(), 1);
                // Let go far away: no click, as on the face itself.
                QTest::mouseRelease(receiver, Qt::LeftButton, {}, receiver->mapFrom(&view, QPoint(1, 1)));
                QCOMPARE(clicked.size(), 0);
                QVERIFY(!button->isDown());
            }
        }
        QVERIFY(small > 0);
    }
};

QTEST_MAIN(PanelViewTest)
#include "tst_panelview.moc"
