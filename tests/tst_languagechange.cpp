#include "graph/Demo.h"
#include "history/HistoryChart.h"
#include "store/Store.h"
#include "support/ViewFixture.h"
#include "views/HistoryView.h"
#include "views/LinkButton.h"
#include "views/PanelView.h"
#include "views/SettingsView.h"
#include "views/TopBar.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTranslator>

using namespace Qt::StringLiterals;
using TestSupport::TextRecorder;

namespace {

// Every text of every context comes back between marks, so a text read from a view without them
// was never translated, or was not worded again when the language changed. The marks are in the
// panel's font, so that a painted text stays one item.
class MarkingTranslator : public QTranslator {
public:
    QString translate(const char*, const char* source, const char*, int) const override
    {
        return u"«"_s + QString::fromUtf8(source) + u"»"_s;
    }
    bool isEmpty() const override { return false; }
};

// What is left of a text outside the marks. Marks nest where one text is put into another; an
// elided text loses its closing mark, and a wrapped one's lines are painted apart.
QString unmarked(const QString& text)
{
    QString left;
    int depth = 0;
    for (const QChar c : text) {
        if (c == u'«' && depth++ == 0)
            left += u' '; // the words either side stay apart
        else if (c == u'»' && depth == 0)
            left.clear(); // a wrapped text's last line: what came before was inside
        else if (c == u'»')
            --depth;
        else if (depth == 0)
            left += c;
    }
    return left;
}

// The words the text layer (src/text) writes into the views' texts, which it words itself:
// numbers ("1.2K"), multiples ("2.3× typical", "1.5 times usual at 6 hours"), ages ("5m ago"),
// skip rates ("35% skip") and, from ICU in the locale, dates ("Monday, January 5").
bool textLayerWord(const QString& word)
{
    static const QSet<QString> words = {
        u"K"_s,       u"M"_s,    u"B"_s,     u"typical"_s, u"usual"_s, u"at"_s,  u"times"_s,
        u"skip"_s,    u"ago"_s,  u"m"_s,     u"h"_s,       u"d"_s,     u"w"_s,   u"minute"_s,
        u"minutes"_s, u"hour"_s, u"hours"_s, u"day"_s,     u"days"_s,  u"now"_s, u"just"_s,
    };
    static const QRegularExpression dateWord(
        u"^(Mon|Tues|Wednes|Thurs|Fri|Satur|Sun)day$|^(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)"_s);
    return words.contains(word) || dateWord.match(word).hasMatch();
}

// The English words left in `text`: letters outside the marks that the text layer did not write.
QStringList englishLeft(const QString& text)
{
    static const QRegularExpression word(u"\\p{L}+"_s);
    QStringList left;
    for (const QRegularExpressionMatch& match : word.globalMatch(unmarked(text))) {
        if (!textLayerWord(match.captured()))
            left.append(match.captured());
    }
    return left;
}

// An accessible object and everything under it that shows: the views' painted texts are children
// without widgets of their own, and a figure that gave way has no place.
void collectAccessible(QAccessibleInterface* iface, const QWidget* root, QStringList& texts, int depth = 0)
{
    if (!iface || !iface->isValid() || depth > 20)
        return;
    if (const auto* widget = qobject_cast<const QWidget*>(iface->object())) {
        if (widget != root && !widget->isVisibleTo(root))
            return;
    } else if (!iface->object() && iface->rect().isEmpty()) {
        return;
    }
    for (const QAccessible::Text kind : {QAccessible::Name, QAccessible::Description}) {
        // A window is named after the application, a name no language changes.
        if (const QString text = iface->text(kind);
            !text.isEmpty() && !(iface->role() == QAccessible::Window && kind == QAccessible::Name))
            texts.append(u"accessible\t"_s + text);
    }
    for (int i = 0; i < iface->childCount(); ++i)
        collectAccessible(iface->child(i), root, texts, depth + 1);
}

// Everything `root` tells a user: what it paints, the texts its widgets hold, its accessible
// names and descriptions, and the ··· menu.
QStringList shownTexts(QWidget& root, QMenu* menu)
{
    QStringList texts;
    TextRecorder recorder(root.size());
    root.render(&recorder);
    for (const TextRecorder::Text& text : recorder.texts())
        texts.append(u"painted\t"_s + text.text);
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    widgets.prepend(&root);
    for (QWidget* widget : std::as_const(widgets)) {
        if (!widget->isVisibleTo(&root) && widget != &root)
            continue;
        if (const auto* label = qobject_cast<QLabel*>(widget))
            texts.append(u"label\t"_s + label->text());
        if (const auto* button = qobject_cast<QAbstractButton*>(widget))
            texts.append(u"button\t"_s + button->text());
        if (const auto* field = qobject_cast<QLineEdit*>(widget))
            texts.append(u"placeholder\t"_s + field->placeholderText());
        if (!widget->toolTip().isEmpty())
            texts.append(u"tooltip\t"_s + widget->toolTip());
    }
    collectAccessible(QAccessible::queryAccessibleInterface(&root), &root, texts);
    if (menu) {
        for (const QAction* action : menu->actions()) {
            if (!action->isSeparator())
                texts.append(u"menu\t"_s + action->text());
        }
        collectAccessible(QAccessible::queryAccessibleInterface(menu), menu, texts);
    }
    texts.removeIf([](const QString& text) { return text.endsWith(u'\t'); });
    return texts;
}

// The language change reaches every widget: the translator's own, and each top-level's.
void deliverLanguageChange()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

enum class Page { posted, hovered, trials, settings, settingsToken, history };

} // namespace

Q_DECLARE_METATYPE(Page)

// Installing a translator rewords the panel, its pages and its menu at once; removing it brings
// the English back exactly.
class LanguageChangeTest : public TestSupport::ViewSuite {
    Q_OBJECT

private Q_SLOTS:
    void everyTextFollowsTheLanguage_data()
    {
        QTest::addColumn<Page>("page");
        QTest::newRow("posts") << Page::posted;
        QTest::newRow("a hovered post") << Page::hovered;
        QTest::newRow("trial reels") << Page::trials;
        QTest::newRow("settings") << Page::settings;
        QTest::newRow("settings with the token field") << Page::settingsToken;
        QTest::newRow("history") << Page::history;
    }

    void everyTextFollowsTheLanguage()
    {
        QFETCH(Page, page);
        QAccessible::setActive(true);
        Store store(false);
        store.setPosts(Demo::posts());
        store.setLastUpdated(QDateTime::currentDateTimeUtc().addSecs(-300));
        PanelView view(store);
        switch (page) {
        case Page::posted:
            break;
        case Page::hovered:
            view.setHovered(view.selectedTab().posts().value(2));
            break;
        case Page::trials:
            view.selectedTab().setTab(Tab::trials);
            view.setHovered(std::nullopt);
            break;
        case Page::settings:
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
        view.resize(view.sizeHint());
        QMenu* menu = view.topBar()->menu();
        const QStringList english = shownTexts(view, menu);
        QVERIFY(english.size() > 3);

        MarkingTranslator marking;
        QVERIFY(QCoreApplication::installTranslator(&marking));
        deliverLanguageChange();
        view.resize(view.sizeHint());
        const QStringList marked = shownTexts(view, menu);
        QVERIFY(marked.size() > 3);
        for (const QString& text : marked) {
            const QStringList left = englishLeft(text.section(u'\t', 1));
            QVERIFY2(left.isEmpty(), qPrintable(text + u" ... left in English: "_s + left.join(u", ")));
        }

        QVERIFY(QCoreApplication::removeTranslator(&marking));
        deliverLanguageChange();
        view.resize(view.sizeHint());
        QCOMPARE(shownTexts(view, menu), english);
    }

    // A view worded before the translator came and one made after it say the same.
    void aLaterPanelSaysTheSame()
    {
        Store store(false);
        store.setPosts(Demo::posts());
        PanelView before(store);
        before.setShowSettings(true);
        MarkingTranslator marking;
        QCoreApplication::installTranslator(&marking);
        deliverLanguageChange();
        PanelView after(store);
        after.setShowSettings(true);
        for (PanelView* view : {&before, &after})
            view->resize(view->sizeHint());
        const QStringList worded = shownTexts(before, before.topBar()->menu());
        const QStringList made = shownTexts(after, after.topBar()->menu());
        QCoreApplication::removeTranslator(&marking);
        deliverLanguageChange();
        QCOMPARE(worded, made);
    }
};

QTEST_MAIN(LanguageChangeTest)
#include "tst_languagechange.moc"
