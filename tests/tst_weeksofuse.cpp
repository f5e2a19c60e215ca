#include "FakeGraph.h"
#include "base/Paths.h"
#include "desktop/Keychain.h"
#include "history/History.h"
#include "store/Store.h"
#include "support/Async.h"
#include "support/FixedClock.h"
#include "support/GraphFixture.h"
#include "support/TestEnvironment.h"
#include "support/ViewFixture.h"
#include "text/LocaleText.h"
#include "text/Numbers.h"
#include "views/Animation.h"
#include "views/Hero.h"
#include "views/PanelView.h"
#include "views/Render.h"
#include "views/SummaryBar.h"
#include "views/Theme.h"

#include <QAccessible>
#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QPainter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <functional>
#include <memory>

Q_DECLARE_METATYPE(Theme::TextSize)

using namespace Qt::StringLiterals;
using Figure = SummaryBar::Figure;
using TestSupport::await;

namespace {

constexpr qint64 kHour = 3600;
const QDateTime kNow(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC);
const QString kAccount = QStringLiteral("@tallywick.demo"); // the sample account, as the history keys it

QString sampleScenarioPath()
{
    return QStringLiteral(TALLYWICK_SOURCE_DIR "/tools/fakegraph/scenarios/sample-40.json");
}

void removeHistory()
{
    QDir folder(Paths::dataFolder());
    for (const QString& name :
         folder.entryList({QStringLiteral("history.sqlite*")}, QDir::Files | QDir::Hidden))
        folder.remove(name);
}

// The sample account with `views` for the posts it names and `followers` now.
QJsonObject scenario(const std::function<qint64(const QString& id, qint64 views)>& views, qint64 followers)
{
    QJsonObject made = FakeGraph::loadScenario(sampleScenarioPath());
    QJsonObject insights = made.value("insights").toObject();
    for (auto it = insights.begin(); it != insights.end(); ++it) {
        QJsonObject entry = it->toObject();
        QJsonObject metrics = entry.value("metrics").toObject();
        metrics.insert("views", views(it.key(), qint64(metrics.value("views").toDouble())));
        entry.insert("metrics", metrics);
        *it = entry;
    }
    made.insert("insights", insights);
    QJsonArray routes = made.value("routes").toArray();
    for (qsizetype i = 0; i < routes.size(); ++i) {
        QJsonObject route = routes[i].toObject();
        QJsonObject body = route.value("body").toObject();
        if (body.contains("followers_count")) {
            body.insert("followers_count", followers);
            route.insert("body", body);
            routes[i] = route;
        }
    }
    made.insert("routes", routes);
    return made;
}

QStringList postIds()
{
    QStringList ids;
    const QJsonObject media = FakeGraph::loadScenario(sampleScenarioPath()).value("media").toObject();
    for (const QJsonValue item : media.value("items").toArray())
        ids.append(item.toObject().value("id").toString());
    return ids;
}

// A post as the history stores one of the sample account's.
Post sampled(const QString& id, qint64 views)
{
    Post made;
    made.id = id;
    made.mediaType = QStringLiteral("VIDEO");
    made.timestamp = QDateTime(QDate(2025, 6, 1), QTime(12, 0), Qt::UTC);
    made.views = views;
    return made;
}

// The sample account signed in after weeks of use: a history written beforehand, then one refresh
// at kNow against the fake Graph API on loopback, so the store's trends are the real ones.
struct SeededAccount {
    FakeGraph server;
    Store store{false};
    bool ready = false;

    SeededAccount(QJsonObject answers, const std::function<bool(History&)>& seed)
        : server(std::move(answers))
    {
        removeHistory();
        {
            const auto history = History::open(History::defaultPath(), History::Access::write);
            if (!history || !seed(*history))
                return;
        }
        if (!TestSupport::serve(server) || !await(Keychain::save(QStringLiteral("IGAAtest-token"))))
            return;
        const TestSupport::FixedClock clock(kNow);
        await(store.refresh());
        ready = !store.errorMessage() && !store.posts().isEmpty();
    }
};

// Big numbers: "1010M views", "1000K typical", "999M best", and a follower count that grew by
// 999,873 over the week (`weekly`) or over the last day only.
std::unique_ptr<SeededAccount> bigAccount(bool weekly)
{
    const QString first = postIds().first();
    const auto views = [first](const QString& id, qint64) -> qint64 {
        return id == first ? 999'000'000 : 999'999;
    };
    return std::make_unique<SeededAccount>(scenario(views, 2'041'873), [weekly](History& history) {
        const QDateTime then = kNow.addSecs(weekly ? -8 * 24 * kHour : -25 * kHour);
        return history.record(kAccount, then, {sampled(postIds().first(), 1000)}, 1'042'000);
    });
}

struct Curved {
    QString id;
    qint64 views;
    int samples; // the refresh's included
};

// Posts whose main numbers are the ones the hero test reads, each with its count of samples.
QList<Curved> curvedPosts()
{
    const QStringList ids = postIds();
    const qint64 numbers[] = {999, 3'600, 4'200, 21'000, 1'200'000, 999'000};
    const int counts[] = {2, 3, 7};
    QList<Curved> made;
    for (const qint64 number : numbers) {
        for (const int count : counts)
            made.append({ids[made.size()], number, count});
    }
    return made;
}

std::unique_ptr<SeededAccount> curvedAccount()
{
    const QList<Curved> posts = curvedPosts();
    const auto views = [posts](const QString& id, qint64 was) {
        for (const Curved& post : posts) {
            if (post.id == id)
                return post.views;
        }
        return was;
    };
    return std::make_unique<SeededAccount>(scenario(views, 41'873), [posts](History& history) {
        for (int step = 6; step >= 1; --step) {
            QList<Post> earlier;
            for (const Curved& post : posts) {
                if (step < post.samples)
                    earlier.append(sampled(post.id, post.views * (10 - step) / 10));
            }
            if (!history.record(kAccount, kNow.addSecs(-step * kHour), earlier, 41'800))
                return false;
        }
        return true;
    });
}

QLocale localeNamed(const QString& name)
{
    return name.isEmpty() ? QLocale(QLocale::English, QLocale::UnitedStates) : QLocale(name);
}

QFontMetricsF barMetrics()
{
    return QFontMetricsF(Theme::font(Theme::scaled(7), Theme::Weight::medium));
}

// The number a bar text starts with: every character up to the words after it.
QString leadingNumber(const QString& text)
{
    qsizetype end = 0;
    while (end < text.size() && text[end] != u' ' && text[end] != u'/')
        ++end;
    return text.left(end);
}

bool hasSymbol(Figure figure)
{
    return figure != Figure::total && figure != Figure::followers;
}

// What a text takes on the bar: its box, and the symbol before it where it has one.
QRectF footprint(const SummaryBar::PlacedText& placed)
{
    const double symbol = hasSymbol(placed.figure) ? Theme::symbolBox(Theme::scaled(7)) : 0;
    return placed.box.adjusted(-symbol, 0, 0, 0);
}

// Everything a bar shows must be whole, apart, on the bar and in its order; `what` names the case.
void checkWhole(const SummaryBar& bar, const QString& what)
{
    const QList<SummaryBar::PlacedText> placed = bar.placedTexts();
    for (qsizetype i = 0; i < placed.size(); ++i) {
        const SummaryBar::PlacedText& shown = placed[i];
        const QString where = what + u": "_s + shown.text;
        QVERIFY2(!shown.text.contains(u'…'), qPrintable(where));
        QVERIFY2(footprint(shown).left() >= -0.01 && shown.box.right() <= bar.width() + 0.01,
                 qPrintable(where));
        QVERIFY2(barMetrics().horizontalAdvance(shown.text) <= shown.box.width() + 0.01, qPrintable(where));
        if (i > 0) {
            QVERIFY2(placed[i - 1].figure < shown.figure, qPrintable(where));
            QVERIFY2(!footprint(placed[i - 1]).intersects(footprint(shown)), qPrintable(where));
        }
        switch (shown.figure) {
        case Figure::total:
            QCOMPARE(shown.text, bar.totalText());
            break;
        case Figure::followers: {
            const QString full = bar.followerText();
            QCOMPARE(leadingNumber(shown.text), leadingNumber(full));
            QVERIFY2(shown.text == full || shown.text.endsWith(u"/wk") || shown.text.endsWith(u"/day"),
                     qPrintable(where));
            break;
        }
        case Figure::typical:
            QCOMPARE(leadingNumber(shown.text), leadingNumber(bar.typicalText()));
            QVERIFY2(shown.text == bar.typicalText() || shown.text.endsWith(u" typ."), qPrintable(where));
            break;
        case Figure::best:
            QCOMPARE(shown.text, bar.bestText());
            break;
        case Figure::age:
            QCOMPARE(shown.text, bar.updatedText());
            break;
        }
    }
}

QList<Figure> figuresOf(const SummaryBar& bar)
{
    QList<Figure> figures;
    for (const SummaryBar::PlacedText& placed : bar.placedTexts())
        figures.append(placed.figure);
    return figures;
}

// Whether a picture holds a pixel near `colour` inside `area` (logical pixels).
bool paintedIn(const QImage& image, const QRectF& area, const QColor& colour)
{
    const qreal ratio = image.devicePixelRatio();
    const QRect device = QRectF(area.topLeft() * ratio, area.size() * ratio).toAlignedRect() & image.rect();
    for (int y = device.top(); y <= device.bottom(); ++y) {
        for (int x = device.left(); x <= device.right(); ++x) {
            if (TestSupport::near(image.pixelColor(x, y), colour, 40))
                return true;
        }
    }
    return false;
}

// With TALLYWICK_PNG_DIR set, `area` of the picture (logical pixels) on black, as the notch shows it.
void savePicture(const QImage& image, const QRectF& area, const QString& name)
{
    if (qEnvironmentVariableIsEmpty("TALLYWICK_PNG_DIR"))
        return;
    const qreal ratio = image.devicePixelRatio();
    const QRect device =
        QRectF(area.topLeft() * ratio, area.size() * ratio).toAlignedRect().adjusted(-8, -8, 8, 8);
    QImage canvas(device.size(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::black);
    QPainter(&canvas).drawImage(QPoint(0, 0), image, device);
    QString file = name;
    file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
    canvas.save(qEnvironmentVariable("TALLYWICK_PNG_DIR") + u'/' + file + u".png"_s);
}

} // namespace

// The panel of an account with weeks of history: follower changes in the summary bar and curves
// in the hero.
class WeeksOfUseTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        TestSupport::requireIsolatedHome();
        Animations::setInstant(true);
        m_weekly = bigAccount(true);
        QVERIFY(m_weekly->ready);
        QVERIFY(m_weekly->store.trends().followersWeek);
        m_daily = bigAccount(false);
        QVERIFY(m_daily->ready);
        QVERIFY(!m_daily->store.trends().followersWeek);
        QVERIFY(m_daily->store.trends().followersDay);
        m_curved = curvedAccount();
        QVERIFY(m_curved->ready);
    }

    void cleanup()
    {
        Theme::setTextSize(Theme::TextSize::standard);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // Long numbers, a follower change and a long relative time in the longer locales: what gives
    // way is whole figures and short words, never part of a number.
    void theBarDrawsEveryFigureWhole_data()
    {
        QTest::addColumn<bool>("weekly");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<Theme::TextSize>("size");
        QTest::addColumn<qint64>("age"); // seconds since the refresh
        const std::pair<const char*, Theme::TextSize> sizes[] = {{"normal", Theme::TextSize::standard},
                                                                 {"large", Theme::TextSize::large},
                                                                 {"larger", Theme::TextSize::larger}};
        for (const bool weekly : {true, false}) {
            for (const char* locale : {"", "de_DE", "he_IL", "ar_EG"}) {
                for (const auto& [sizeName, size] : sizes) {
                    for (const qint64 age : {47 * 60LL, 6 * 24 * kHour}) {
                        QTest::addRow("%s %s %s %lld min", weekly ? "week" : "day",
                                      *locale ? locale : "en_US", sizeName, age / 60)
                            << weekly << QString::fromLatin1(locale) << size << age;
                    }
                }
            }
        }
    }

    void theBarDrawsEveryFigureWhole()
    {
        QFETCH(bool, weekly);
        QFETCH(QString, locale);
        QFETCH(Theme::TextSize, size);
        QFETCH(qint64, age);
        QLocale::setDefault(localeNamed(locale));
        Theme::setTextSize(size);
        const TestSupport::FixedClock clock(kNow.addSecs(age));
        PanelView view((weekly ? m_weekly : m_daily)->store);
        view.resize(view.sizeHint());
        const SummaryBar& bar = *view.summaryBar();
        // Each locale's own compact form: German writes counts under a million in full.
        const QHash<QString, std::pair<QString, QString>> shownFigures{
            {QString(), {u"1010M"_s, u"+1000K"_s}},
            {u"de_DE"_s, {u"1,0\u00A0Mrd."_s, u"+999.873"_s}},
            {u"he_IL"_s, {u"1.0B\u200F"_s, u"\u200E+1.0M\u200F"_s}},
            {u"ar_EG"_s,
             {u"1.0\u00A0\u0645\u0644\u064A\u0627\u0631"_s,
              u"\u200E+1.0\u00A0\u0645\u0644\u064A\u0648\u0646"_s}}};
        const auto [total, followers] = shownFigures.value(locale);
        QCOMPARE(bar.totalText(), total + u" views"_s);
        QCOMPARE(bar.followerText(), followers + (weekly ? u" this week"_s : u" today"_s));
        QVERIFY(bar.updatedText().size() > 4);
        checkWhole(bar, QString::fromLatin1(QTest::currentDataTag()));
        // The follower change and the age are said nowhere else on the panel: they stay.
        const QList<Figure> figures = figuresOf(bar);
        QVERIFY(figures.contains(Figure::followers));
        QVERIFY(figures.contains(Figure::age));
        const QImage image = renderWidget(view, 2);
        QVERIFY(!image.isNull());
        savePicture(image, QRectF(bar.mapTo(&view, QPoint(0, 0)), bar.size()),
                    u"bar "_s + QString::fromLatin1(QTest::currentDataTag()));
    }

    // Narrowed step by step, the bar first takes short words, then lets whole figures go: the best,
    // then the typical, then the total; the follower change and the age last. Nothing comes back
    // while it narrows, and what stays is whole.
    void theBarGivesWayInOrder_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<Theme::TextSize>("size");
        QTest::newRow("en_US normal") << QString() << Theme::TextSize::standard;
        QTest::newRow("de_DE large") << u"de_DE"_s << Theme::TextSize::large;
        QTest::newRow("ar_EG larger") << u"ar_EG"_s << Theme::TextSize::larger;
    }

    void theBarGivesWayInOrder()
    {
        QFETCH(QString, locale);
        QFETCH(Theme::TextSize, size);
        QLocale::setDefault(localeNamed(locale));
        Theme::setTextSize(size);
        const TestSupport::FixedClock clock(kNow.addSecs(6 * 24 * kHour));
        PanelView view(m_weekly->store);
        view.resize(view.sizeHint());
        SummaryBar& bar = *view.summaryBar();
        const QList<Figure> order = {Figure::best, Figure::typical, Figure::total, Figure::age,
                                     Figure::followers};
        QList<Figure> before = {Figure::total, Figure::followers, Figure::typical, Figure::best, Figure::age};
        bool shortened = false;
        for (int width = bar.width() + 200; width >= 0; width -= 3) {
            bar.resize(width, bar.height());
            const QString what = QStringLiteral("width %1").arg(width);
            checkWhole(bar, what);
            const QList<Figure> figures = figuresOf(bar);
            for (const Figure figure : figures)
                QVERIFY2(before.contains(figure), qPrintable(what));
            // A figure goes only once every one before it in the order has gone.
            for (qsizetype i = 0; i < order.size(); ++i) {
                if (!figures.contains(order[i])) {
                    for (qsizetype j = 0; j < i; ++j)
                        QVERIFY2(!figures.contains(order[j]), qPrintable(what));
                }
            }
            // The short words come before any figure goes.
            const QList<SummaryBar::PlacedText> placed = bar.placedTexts();
            const bool isShort = std::any_of(placed.cbegin(), placed.cend(), [&bar](const auto& shown) {
                return shown.figure == Figure::followers && shown.text != bar.followerText();
            });
            QVERIFY2(!shortened || isShort || !figures.contains(Figure::followers), qPrintable(what));
            shortened = shortened || isShort;
            if (figures.size() < before.size() && figures.contains(Figure::followers))
                QVERIFY2(isShort, qPrintable(what));
            before = figures;
        }
        QVERIFY(shortened);
        QVERIFY(before.isEmpty());
    }

    // A screen reader hears the follower change whole, and a figure that gave way has no place.
    void theAccessibleNameHasTheFollowerChange()
    {
        const TestSupport::FixedClock clock(kNow.addSecs(6 * 24 * kHour));
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        Theme::setTextSize(Theme::TextSize::larger);
        PanelView view(m_weekly->store);
        view.resize(view.sizeHint());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        SummaryBar& bar = *view.summaryBar();
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&bar);
        QVERIFY(node);
        const QString name = node->text(QAccessible::Name);
        QVERIFY2(
            name.startsWith(u"1,0\u00A0Mrd. views, +999.873 this week, 999.999 typical, 999\u00A0Mio. best, "
                            u"updated "_s),
            qPrintable(name));
        const QList<Figure> shown = figuresOf(bar);
        QVERIFY(!shown.contains(Figure::best)); // gave way at this size
        const Figure children[] = {Figure::total, Figure::typical, Figure::best, Figure::age};
        for (int i = 0; i < 4; ++i) {
            const QRect rect = node->child(i)->rect();
            QCOMPARE(rect.isEmpty(), !shown.contains(children[i]));
            for (const SummaryBar::PlacedText& placed : bar.placedTexts()) {
                if (placed.figure == children[i])
                    QCOMPARE(rect.topLeft(), bar.mapToGlobal(placed.box.toAlignedRect().topLeft()));
            }
        }
    }

    // Every count the hero shows leaves the curve its room once the post has three samples, and
    // the number stays whole and clear of it.
    void theCurveHasItsRoom_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<qint64>("views");
        QTest::addColumn<int>("samples");
        QTest::addColumn<Theme::TextSize>("size");
        const std::pair<const char*, Theme::TextSize> sizes[] = {{"normal", Theme::TextSize::standard},
                                                                 {"large", Theme::TextSize::large},
                                                                 {"larger", Theme::TextSize::larger}};
        for (const Curved& post : curvedPosts()) {
            for (const auto& [sizeName, size] : sizes) {
                QTest::addRow("%s, %d samples, %s", qPrintable(compact(post.views)), post.samples, sizeName)
                    << post.id << post.views << post.samples << size;
            }
        }
    }

    void theCurveHasItsRoom()
    {
        QFETCH(QString, id);
        QFETCH(qint64, views);
        QFETCH(int, samples);
        QFETCH(Theme::TextSize, size);
        Theme::setTextSize(size);
        Store& store = m_curved->store;
        QCOMPARE(store.trends().curves.value(id).size(), samples);
        const auto post = std::find_if(store.posts().cbegin(), store.posts().cend(),
                                       [&id](const Post& p) { return p.id == id; });
        QVERIFY(post != store.posts().cend());
        PanelView view(store);
        view.setHovered(*post);
        view.resize(view.sizeHint());
        const QImage image = renderWidget(view, 2);
        const Hero& hero = *view.hero();
        QCOMPARE(hero.numberText(), compact(views));
        const QPointF at = QPointF(hero.mapTo(&view, QPoint(0, 0)));
        const double column = (Theme::contentWidth - Theme::scaled(12)) / 2;
        // Right of the number, where the curve goes, anything in the post's colour is the curve.
        const QRectF beside(hero.numberRect().right(), 0, column - hero.numberRect().right(),
                            hero.unitRect().top());
        savePicture(image, QRectF(at, QSizeF(column, hero.height() / 2.0)),
                    u"hero "_s + QString::fromLatin1(QTest::currentDataTag()));
        if (samples < 3) {
            QVERIFY(hero.curveRect().isEmpty());
            QVERIFY(!paintedIn(image, beside.translated(at), hero.statusColour()));
            return;
        }
        const QRectF curve = hero.curveRect();
        QVERIFY2(curve.width() >= Theme::scaled(20), qPrintable(QString::number(curve.width())));
        QVERIFY(curve.left() > hero.numberRect().right());
        QVERIFY(curve.bottom() < hero.unitRect().top());
        QVERIFY(!curve.intersects(hero.numberRect()) && !curve.intersects(hero.unitRect()));
        QVERIFY(curve.right() <= column + 0.01);
        QVERIFY(curve.top() >= hero.numberRect().top());
        QVERIFY(paintedIn(image, curve.translated(at), hero.statusColour()));
    }

private:
    std::unique_ptr<SeededAccount> m_weekly;
    std::unique_ptr<SeededAccount> m_daily;
    std::unique_ptr<SeededAccount> m_curved;
};

QTEST_MAIN(WeeksOfUseTest)
#include "tst_weeksofuse.moc"
