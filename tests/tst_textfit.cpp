#include "base/Translations.h"
#include "graph/Demo.h"
#include "history/HistoryChart.h"
#include "panel/NotchContainer.h"
#include "panel/PanelController.h"
#include "store/Store.h"
#include "support/ViewFixture.h"
#include "views/ErrorOverlay.h"
#include "views/HistoryView.h"
#include "views/LinkButton.h"
#include "views/PanelView.h"
#include "views/SettingsView.h"
#include "views/Switch.h"
#include "views/TextSizeChoice.h"
#include "views/Theme.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QTranslator>

#include <climits>
#include <cmath>

Q_DECLARE_METATYPE(Theme::TextSize)

using namespace Qt::StringLiterals;
using TestSupport::TextRecorder;

namespace {

enum class Page {
    posts,
    hovered,
    trials,
    settings,
    settingsToken,
    settingsSignedIn,
    settingsLongName,
    history,
    error,
    empty
};

// As long as an Instagram name may be.
const QString kLongestName = u"the.longest.name.instagram.has"_s;

// Every text the installed catalogues hand out, as the views asked for it: what a view meant to
// draw before it measured the room. Asks the others in turn and answers nothing itself.
class RecordingTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char* disambiguation,
                      int n) const override
    {
        if (m_asking)
            return {};
        m_asking = true;
        const QString text = QCoreApplication::translate(context, source, disambiguation, n);
        m_asking = false;
        m_given.insert(text);
        return {};
    }
    bool isEmpty() const override { return false; }
    const QSet<QString>& given() const { return m_given; }

private:
    mutable bool m_asking = false;
    mutable QSet<QString> m_given;
};

// Whether `drawn` is all of a text the view meant, or its last line once wrapped; "%1" and the
// like in `meant` stand for whatever was put there.
bool endsMeantText(const QString& drawn, const QString& meant)
{
    static const QRegularExpression placeholder(uR"(%L?\d+)"_s);
    qsizetype from = 0;
    while (from >= 0) {
        const QString tail = meant.mid(from);
        QString pattern;
        qsizetype at = 0;
        for (auto match = placeholder.globalMatch(tail); match.hasNext();) {
            const QRegularExpressionMatch next = match.next();
            pattern += QRegularExpression::escape(tail.mid(at, next.capturedStart() - at)) + u".*"_s;
            at = next.capturedEnd();
        }
        pattern += QRegularExpression::escape(tail.mid(at));
        if (QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(drawn).hasMatch())
            return true;
        from = meant.indexOf(u' ', from);
        if (from >= 0)
            ++from;
    }
    return false;
}

// The tallest the panel's content may be on a 1280 by 800 screen with a 32 pixel bar at the top
// or at the bottom, as the panel controller limits it.
int contentLimit()
{
    const QRect screen(0, 0, 1280, 800);
    int limit = INT_MAX;
    for (const NotchShape::Edge edge : {NotchShape::Edge::top, NotchShape::Edge::bottom}) {
        const QRect available =
            edge == NotchShape::Edge::top ? screen.adjusted(0, 32, 0, 0) : screen.adjusted(0, 0, 0, -32);
        limit = std::min(limit, PanelController::maximumHeight(screen, available, edge) -
                                    int(std::ceil(PanelController::inset(edge, screen, available))));
    }
    return limit;
}

QString where(const QRectF& rect)
{
    return u"%1,%2 %3x%4"_s.arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

QString describe(const TextRecorder::Text& text)
{
    const QString widget = text.widget ? QString::fromLatin1(text.widget->metaObject()->className()) : u"?"_s;
    return u"\""_s + text.text + u"\" ("_s + widget + u" at "_s + where(text.rect) + u")"_s;
}

} // namespace

Q_DECLARE_METATYPE(Page)

// Every text of every page fits in every language and at every text size: nothing cut at an edge,
// nothing over another text, nothing shortened to an ellipsis, and every page on a small screen.
class TextFitTest : public TestSupport::ViewSuite {
    Q_OBJECT

private Q_SLOTS:
    void everyTextFits_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<Theme::TextSize>("size");
        QTest::addColumn<Page>("page");
        const std::pair<Page, const char*> pages[] = {
            {Page::posts, "posts"},
            {Page::hovered, "a hovered post"},
            {Page::trials, "trial reels"},
            {Page::settings, "settings"},
            {Page::settingsToken, "settings with the token field"},
            {Page::settingsSignedIn, "settings signed in"},
            {Page::settingsLongName, "settings signed in with a long name"},
            {Page::history, "history"},
            {Page::error, "an error"},
            {Page::empty, "an empty tab"},
        };
        const std::pair<Theme::TextSize, const char*> sizes[] = {{Theme::TextSize::standard, "standard"},
                                                                 {Theme::TextSize::large, "large"},
                                                                 {Theme::TextSize::larger, "larger"}};
        QStringList languages = Translations::shipped();
        languages.append(QLatin1String(Translations::pseudoLanguage));
        for (const QString& language : std::as_const(languages)) {
            for (const auto& size : sizes) {
                for (const auto& page : pages) {
                    QTest::addRow("%s, %s, %s", qPrintable(language), size.second, page.second)
                        << language << size.first << page.first;
                }
            }
        }
    }

    void everyTextFits()
    {
        QFETCH(QString, language);
        QFETCH(Theme::TextSize, size);
        QFETCH(Page, page);
        Translations::apply(language);
        Theme::setTextSize(size);
        RecordingTranslator recording;
        QCoreApplication::installTranslator(&recording);
        const auto reset = qScopeGuard([&recording] {
            QCoreApplication::removeTranslator(&recording);
            Translations::apply(u"en"_s);
            Theme::setTextSize(Theme::TextSize::standard);
        });

        Store store(false);
        if (page == Page::error || page == Page::settingsSignedIn || page == Page::settingsLongName) {
            store.setPosts(Demo::posts());
            TestSupport::signInUnreachable(store);
            store.setUsername(page == Page::settingsLongName ? kLongestName : u"coastal.runner"_s);
        }
        store.setPosts(page == Page::empty ? SelectedTab::postsOf(Demo::posts(), Tab::posted)
                                           : Demo::posts());
        store.setLastUpdated(QDateTime::currentDateTimeUtc().addSecs(-300));

        PanelView view(store);
        const int limit = contentLimit();
        view.setMaximumHeight(limit);
        switch (page) {
        case Page::posts:
        case Page::error:
            break;
        case Page::hovered:
            view.setHovered(view.selectedTab().posts().value(2));
            break;
        case Page::trials:
        case Page::empty:
            view.selectedTab().setTab(Tab::trials);
            break;
        case Page::settings:
        case Page::settingsSignedIn:
        case Page::settingsLongName:
            view.setShowSettings(true);
            break;
        case Page::settingsToken:
            view.setShowSettings(true);
            view.settingsView()->tokenOptionButton()->click();
            break;
        case Page::history:
            view.setShowHistory(true);
            view.historyView()->setChart(TestSupport::fullChart());
            break;
        }
        // The whole window on the small screen: the grid may scroll, no page may run past it.
        const QSize wanted = view.sizeHint();
        QVERIFY2(wanted.height() <= limit,
                 qPrintable(u"%1 tall, %2 at most"_s.arg(wanted.height()).arg(limit)));
        QVERIFY(wanted.width() + 2 * NotchContainer::sidePadding <= 1280);
        view.resize(wanted);

        TextRecorder recorder(view.size());
        view.render(&recorder);
        QList<TextRecorder::Text> texts = recorder.texts();
        // Direction marks and isolates alone take no room.
        texts.removeIf([](const TextRecorder::Text& text) { return text.rect.width() <= 0; });
        QVERIFY(texts.size() > 3);

        QSet<QString> meant = recording.given();
        if (store.errorMessage())
            meant.insert(ErrorOverlay::brief(*store.errorMessage()));
        const QRectF panel = QRectF(QPointF(0, 0), QSizeF(view.size())).adjusted(-1, -1, 1, 1);
        for (const TextRecorder::Text& text : std::as_const(texts)) {
            // (a) Inside the panel and inside the widget that drew it, which clips it.
            QVERIFY2(panel.contains(text.rect), qPrintable(describe(text) + u" leaves the panel"_s));
            QVERIFY2(text.widget, qPrintable(describe(text)));
            const QRectF own =
                QRectF(QPointF(text.widget->mapTo(&view, QPoint(0, 0))), QSizeF(text.widget->size()));
            QVERIFY2(own.adjusted(-1, -1, 1, 1).contains(text.rect),
                     qPrintable(describe(text) + u" leaves its widget at "_s + where(own)));
            // (c) Whole, unless what was meant ends in an ellipsis itself.
            if (text.text.endsWith(u'…')) {
                const bool whole = std::any_of(meant.cbegin(), meant.cend(), [&text](const QString& full) {
                    return endsMeantText(text.text, full);
                });
                QVERIFY2(whole, qPrintable(describe(text) + u" is cut short"_s));
            }
        }
        // (b) Texts may touch (the runs of one line, the lines of one paragraph) but never run into
        // each other.
        for (qsizetype i = 0; i < texts.size(); ++i) {
            for (qsizetype j = i + 1; j < texts.size(); ++j) {
                const QRectF overlap = texts[i].rect.intersected(texts[j].rect);
                QVERIFY2(overlap.width() <= 1 || overlap.height() <= 1,
                         qPrintable(describe(texts[i]) + u" runs into "_s + describe(texts[j])));
            }
        }
    }

    // A switch whose label is too long for the settings page wraps it beside the track, and the
    // page gives the row the height of its lines; one that fits keeps its one line.
    void aLongSwitchLabelWraps_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("lines");
        QTest::newRow("fits") << u"Open at login"_s << 1;
        QTest::newRow("too long")
            << u"Benachrichtigen, sobald ein Beitrag ungewöhnlich schnell durchstartet"_s << 2;
        QTest::newRow("one long word") << u"Benachrichtigungseinstellungsverwaltungsoberfläche"_s << 2;
    }

    void aLongSwitchLabelWraps()
    {
        QFETCH(QString, label);
        QFETCH(int, lines);
        Store store(false);
        store.setPosts(Demo::posts());
        PanelView view(store);
        view.setShowSettings(true);
        Switch* toggle = view.settingsView()->openAtLoginSwitch();
        toggle->setText(label);
        toggle->updateGeometry();
        view.resize(view.sizeHint());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        view.resize(view.sizeHint());
        QVERIFY(toggle->width() <= view.settingsView()->width());

        TextRecorder recorder(view.size());
        view.render(&recorder);
        const QRectF own(QPointF(toggle->mapTo(&view, QPoint(0, 0))), QSizeF(toggle->size()));
        QList<QRectF> drawn;
        for (const TextRecorder::Text& text : recorder.texts()) {
            if (text.widget == toggle && text.rect.width() > 0)
                drawn.append(text.rect);
        }
        QCOMPARE(drawn.size(), lines);
        for (const QRectF& line : std::as_const(drawn)) {
            QVERIFY2(own.adjusted(-1, -1, 1, 1).contains(line),
                     qPrintable(where(line) + u" in "_s + where(own)));
            // Clear of the track on the trailing side.
            QVERIFY(line.right() <= own.right() - Theme::toggle.trackWidth - Theme::toggle.labelSpacing + 1);
        }
        const double lineHeight = QFontMetricsF(toggle->font()).height();
        QVERIFY(toggle->height() >= std::max<double>(lines * lineHeight, Theme::toggle.trackHeight) - 1);
        // The next row starts below it.
        const QWidget* next = view.settingsView()->textSizeChoice();
        QVERIFY(next->y() >= toggle->y() + toggle->height());
    }

    // The check of (c) itself: an elided text is told from one that ends in an ellipsis anyway.
    void anElisionIsToldFromAMeantEllipsis_data()
    {
        QTest::addColumn<QString>("drawn");
        QTest::addColumn<QString>("meant");
        QTest::addColumn<bool>("whole");
        QTest::newRow("whole") << u"waiting for Instagram…"_s << u"waiting for Instagram…"_s << true;
        QTest::newRow("its last line") << u"Instagram…"_s << u"waiting for Instagram…"_s << true;
        QTest::newRow("a placeholder filled") << u"12 posts…"_s << u"%1 posts…"_s << true;
        QTest::newRow("elided") << u"Use an access tok…"_s << u"Use an access token instead"_s << false;
        QTest::newRow("elided, ending in one") << u"waiting f…"_s << u"waiting for Instagram…"_s << false;
        QTest::newRow("inside a word") << u"gram…"_s << u"waiting for Instagram…"_s << false;
    }

    void anElisionIsToldFromAMeantEllipsis()
    {
        QFETCH(QString, drawn);
        QFETCH(QString, meant);
        QFETCH(bool, whole);
        QCOMPARE(endsMeantText(drawn, meant), whole);
    }
};

QTEST_MAIN(TextFitTest)
#include "tst_textfit.moc"
