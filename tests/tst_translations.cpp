// The catalogues and the choice of language: every shipped catalogue finished and faithful to its
// placeholders, the browser's and the system's preferences read right, right-to-left languages
// turning the application round, and the pseudo-language that shows what does not fit.
#include "base/Settings.h"
#include "base/Translations.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {

struct Message {
    QString context;
    QString source;
    QStringList translations; // one per plural form
    bool finished = true;
};

QList<Message> readCatalogue(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<Message> messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == "name"_L1)
            context = xml.readElementText();
        else if (name == "message"_L1)
            message = {context, {}, {}, true};
        else if (name == "source"_L1)
            message.source = xml.readElementText();
        else if (name == "translation"_L1) {
            message.finished = xml.attributes().value("type"_L1) != "unfinished"_L1;
            // Either text, or one <numerusform> a plural form.
            QString text;
            QStringList forms;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isCharacters())
                    text += xml.text();
                else if (xml.isStartElement() && xml.name() == "numerusform"_L1)
                    forms.append(xml.readElementText());
                else if (xml.isEndElement() && xml.name() == "translation"_L1)
                    break;
            }
            message.translations = forms.isEmpty() ? QStringList{text} : forms;
            messages.append(message);
        }
    }
    return messages;
}

// %1..%9 and %n, each as often as the source has it.
QStringList placeholders(const QString& text)
{
    static const QRegularExpression pattern(u"%L?([1-9]|n)"_s);
    QStringList found;
    for (const QRegularExpressionMatch& match : pattern.globalMatch(text))
        found.append(match.captured(1));
    found.sort();
    return found;
}

QString catalogueOf(const QString& language)
{
    return QStringLiteral(TALLYWICK_TRANSLATIONS_DIR "/tallywick_%1.ts").arg(language);
}

} // namespace

class TranslationsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TestSupport::requireIsolatedHome(); }
    void cleanup() { Translations::apply(u"en"_s); }

    void everyCatalogueIsShipped()
    {
        QStringList files;
        for (const QString& file :
             QDir(QStringLiteral(TALLYWICK_TRANSLATIONS_DIR)).entryList({u"tallywick_*.ts"_s}))
            files.append(file.mid(10).chopped(3));
        files.sort();
        QStringList shipped = Translations::shipped();
        QCOMPARE(shipped.first(), u"en"_s);
        shipped.sort();
        QCOMPARE(shipped, files);
    }

    void catalogueIsFinishedAndFaithful_data()
    {
        QTest::addColumn<QString>("language");
        for (const QString& language : Translations::shipped()) {
            if (language != u"en")
                QTest::newRow(qPrintable(language)) << language;
        }
    }

    // No text left in English, none unfinished, and each keeps the placeholders its source has: a
    // lost "%1" shows a number nowhere, an extra one shows "%2" itself.
    void catalogueIsFinishedAndFaithful()
    {
        QFETCH(QString, language);
        const QList<Message> messages = readCatalogue(catalogueOf(language));
        QVERIFY(!messages.isEmpty());
        // Names, marks and single words that many languages share ("post", "Reels", "Demo").
        static const QRegularExpression placeholder(u"%L?([1-9]|n)"_s);
        const auto mayStay = [&](const QString& source) {
            const QString words = QString(source).remove(placeholder).trimmed();
            return source == u"QT_LAYOUT_DIRECTION" || !words.contains(u' ') ||
                   words.compare(u"Tallywick"_s, Qt::CaseInsensitive) == 0;
        };
        QStringList problems;
        for (const Message& message : messages) {
            const QString where = message.context + u": "_s + message.source.left(50);
            if (!message.finished || message.translations.isEmpty() ||
                message.translations.contains(QString())) {
                problems.append(u"unfinished: "_s + where);
                continue;
            }
            for (const QString& translation : message.translations) {
                if (translation == message.source && !mayStay(message.source))
                    problems.append(u"left in English: "_s + where);
                QStringList expected = placeholders(message.source);
                QStringList got = placeholders(translation);
                // A plural form may leave the count out ("one post" instead of "1 post").
                if (message.translations.size() > 1) {
                    expected.removeAll(u"n"_s);
                    got.removeAll(u"n"_s);
                }
                if (expected != got)
                    problems.append(
                        u"placeholders %1 became %2: "_s.arg(expected.join(u','), got.join(u',')) + where);
            }
            if (message.source == u"QT_LAYOUT_DIRECTION" &&
                !QStringList{u"LTR"_s, u"RTL"_s}.contains(message.translations.first()))
                problems.append(u"layout direction must be LTR or RTL"_s);
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

    void acceptLanguage_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QString>("language");
        QTest::newRow("none") << QByteArray() << u"en"_s;
        QTest::newRow("plain") << QByteArray("de") << u"de"_s;
        QTest::newRow("with region") << QByteArray("de-AT,de;q=0.9,en;q=0.8") << u"de"_s;
        QTest::newRow("region shipped") << QByteArray("pt-BR") << u"pt_BR"_s;
        QTest::newRow("language of a shipped region") << QByteArray("pt-PT,pt;q=0.9") << u"pt_BR"_s;
        QTest::newRow("weights decide") << QByteArray("fr;q=0.5, ja;q=0.9, en;q=0.1") << u"ja"_s;
        QTest::newRow("unshipped first") << QByteArray("pl,tr;q=0.7") << u"tr"_s;
        QTest::newRow("nothing shipped") << QByteArray("pl, nl;q=0.5") << u"en"_s;
        QTest::newRow("wildcard") << QByteArray("*") << u"en"_s;
        QTest::newRow("q zero is refused") << QByteArray("ko;q=0, he;q=0.2") << u"he"_s;
        QTest::newRow("bad weight") << QByteArray("ar;q=2, it;q=abc, es;q=0.3") << u"es"_s;
        QTest::newRow("garbage") << QByteArray("\x01\xff;;,,q=,=") << u"en"_s;
        QTest::newRow("very long") << QByteArray(100000, 'x') + ",de" << u"en"_s;
        QTest::newRow("many entries") << (QByteArray("xx,").repeated(100) + "id") << u"en"_s;
    }

    void acceptLanguage()
    {
        QFETCH(QByteArray, header);
        QFETCH(QString, language);
        QCOMPARE(Translations::fromAcceptLanguage(header), language);
    }

    // Arabic and Hebrew turn the whole application right to left; coming back turns it again.
    void rightToLeftLanguagesTurnTheApplication_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("ar") << u"ar"_s << Qt::RightToLeft;
        QTest::newRow("he") << u"he"_s << Qt::RightToLeft;
        QTest::newRow("de") << u"de"_s << Qt::LeftToRight;
        QTest::newRow("ja") << u"ja"_s << Qt::LeftToRight;
    }

    void rightToLeftLanguagesTurnTheApplication()
    {
        QFETCH(QString, language);
        QFETCH(Qt::LayoutDirection, direction);
        Translations::apply(language);
        QCOMPARE(Translations::current(), language);
        QCOMPARE(QLocale().name().left(2), language.left(2));
        QTRY_COMPARE(QGuiApplication::layoutDirection(), direction);
        Translations::apply(u"en"_s);
        QTRY_COMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    }

    // A stored choice that is not shipped, or not a name at all, follows the system.
    void storedLanguage_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("read");
        QTest::newRow("shipped") << QVariant(u"de"_s) << u"de"_s;
        QTest::newRow("region") << QVariant(u"pt_BR"_s) << u"pt_BR"_s;
        QTest::newRow("path") << QVariant(u"../../etc/passwd"_s) << QString();
        QTest::newRow("number") << QVariant(7) << QString();
        QTest::newRow("long") << QVariant(u"deutschland"_s) << QString();
    }

    void storedLanguage()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, read);
        QSettings(u"Tallywick"_s, u"Tallywick"_s).setValue(u"language"_s, stored);
        QCOMPARE(Settings::language(), read);
        Translations::apply(Settings::language());
        QCOMPARE(Translations::current(), read.isEmpty() ? u"en"_s : read);
    }

    // The pseudo-language: longer, accented, placeholders and plural forms intact.
    void pseudoLanguageStretchesEveryText()
    {
        Translations::apply(QString::fromLatin1(Translations::pseudoLanguage));
        const QString source = u"Couldn't store the token"_s;
        const QString text = QCoreApplication::translate("StoredToken", "Couldn't store the token");
        QVERIFY2(text.size() >= source.size() * 1.3, qPrintable(text));
        QVERIFY(!text.contains(u"store"_s));
        const QString withArgument = QCoreApplication::translate("TrayItem", "Tallywick %1").arg(u"48K"_s);
        QVERIFY2(withArgument.contains(u"48K"_s), qPrintable(withArgument));
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    }

    // A page in the browser's language leaves the process's own language alone.
    void translateForOneRequest()
    {
        Translations::apply(u"en"_s);
        const QString german = Translations::translate(u"de"_s, "Relay", "Not found.");
        QVERIFY(!german.isEmpty());
        QVERIFY(german != u"Not found."_s);
        QCOMPARE(QCoreApplication::translate("Relay", "Not found."), u"Not found."_s);
        QCOMPARE(Translations::translate(u"xx"_s, "Relay", "Not found."), u"Not found."_s);
    }
};

QTEST_MAIN(TranslationsTest)
#include "tst_translations.moc"
