// Every text and format the user reads: counts, ages, multiples, skip rates, breakout notices,
// and dates and relative times in the user's locale.
#include "text/Ages.h"
#include "text/Breakouts.h"
#include "text/LocaleText.h"
#include "text/Multiples.h"
#include "text/Numbers.h"
#include "text/SkipRates.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QScopeGuard>
#include <QTest>
#include <QThread>
#include <QTranslator>

#include <algorithm>
#include <limits>
#include <memory>

#include <clocale>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Breakouts::Kind)

namespace {

constexpr qint64 kBoundaries[] = {999, 1000, 9999, 10'000, 999'999, 1'000'000, 12'345'678};

// The panel's digits are 0-9 in every locale: the rolling counter animates those.
bool onlyLatinDigits(const QString& text)
{
    return std::none_of(text.cbegin(), text.cend(),
                        [](QChar c) { return c.isDigit() && (c < u'0' || c > u'9'); });
}

} // namespace

class TextTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Formatting must ignore a locale whose decimal separator is a comma.
        QVERIFY(std::setlocale(LC_ALL, "de_DE.UTF-8"));
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(QLocale().toString(1.5, 'f', 1), QString("1,5"));
    }

    // English unless a test says otherwise: the panel's own forms.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanup()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        for (QTranslator* translator : std::as_const(m_translators))
            QCoreApplication::removeTranslator(translator);
        qDeleteAll(m_translators);
        m_translators.clear();
    }

    void compact_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "0";
        QTest::newRow("999") << qint64(999) << "999";
        QTest::newRow("-999") << qint64(-999) << "-999";
        QTest::newRow("1000") << qint64(1000) << "1.0K";
        QTest::newRow("1250") << qint64(1250) << "1.2K"; // printf rounds the binary value half-even
        QTest::newRow("9999") << qint64(9999) << "10.0K";
        QTest::newRow("10000") << qint64(10000) << "10K";
        QTest::newRow("48200") << qint64(48200) << "48K";
        QTest::newRow("156000") << qint64(156000) << "156K";
        QTest::newRow("999999") << qint64(999999) << "1000K";
        QTest::newRow("1000000") << qint64(1000000) << "1.0M";
        QTest::newRow("9999999") << qint64(9999999) << "10.0M";
        QTest::newRow("10000000") << qint64(10000000) << "10M";
        QTest::newRow("-5000") << qint64(-5000) << "-5.0K";
        QTest::newRow("-20000000") << qint64(-20000000) << "-20.0M";
        QTest::newRow("max") << std::numeric_limits<qint64>::max() << "9223372036855M";
    }
    // Under English, whatever its country, and Qt's "C" the counts are the panel's own.
    void compact()
    {
        QFETCH(qint64, value);
        QFETCH(QString, text);
        for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates),
                                      QLocale(QLocale::English, QLocale::UnitedKingdom),
                                      QLocale(QLocale::English, QLocale::India), QLocale::c()}) {
            QLocale::setDefault(locale);
            QCOMPARE(::compact(value), text);
        }
    }

    // The tray's label and the status-bar command keep that form in every locale.
    void plainCompact_data() { compact_data(); }
    void plainCompact()
    {
        QFETCH(qint64, value);
        QFETCH(QString, text);
        for (const char* name : {"en_US", "de_DE", "ja_JP", "ar_EG", "he_IL"}) {
            QLocale::setDefault(QLocale(QString::fromLatin1(name)));
            QCOMPARE(::plainCompact(value), text);
        }
    }

    void fixedPoint_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("one decimal") << 2.34 << 1 << "2.3";
        QTest::newRow("ties to even on the binary value") << 0.25 << 1 << "0.2";
        QTest::newRow("negative") << -12.7 << 1 << "-12.7";
        QTest::newRow("no decimals rounds") << 34.6 << 0 << "35";
        QTest::newRow("2^64 in full") << 1.8446744073709552e19 << 1 << "18446744073709551616.0";
    }

    void fixedPoint()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        // A German locale would write a decimal comma.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString written = ::fixedPoint(value, decimals);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(written, text);
    }

    void fixedPointWritesTheWidestDoublesWhole_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("start");
        QTest::addColumn<qsizetype>("length");
        // 309 digits before the point.
        QTest::newRow("largest") << std::numeric_limits<double>::max() << 1 << "179769313486231570"
                                 << qsizetype(311);
        QTest::newRow("lowest") << std::numeric_limits<double>::lowest() << 0 << "-179769313486231570"
                                << qsizetype(310);
    }

    void fixedPointWritesTheWidestDoublesWhole()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, start);
        QFETCH(qsizetype, length);
        const QString written = ::fixedPoint(value, decimals);
        QVERIFY2(written.startsWith(start), qPrintable(written.left(40)));
        QCOMPARE(written.size(), length);
        QCOMPARE(written.endsWith(QStringLiteral(".0")), decimals == 1);
    }

    void signedCompact_data()
    {
        QTest::addColumn<qint64>("change");
        QTest::addColumn<QString>("text");
        QTest::newRow("up") << qint64(212) << "+212";
        QTest::newRow("up in thousands") << qint64(48'200) << "+48K";
        QTest::newRow("none") << qint64(0) << "±0";
        QTest::newRow("down") << qint64(-3) << "-3";
        QTest::newRow("down in thousands") << qint64(-5'000) << "-5.0K";
    }

    void signedCompact()
    {
        QFETCH(qint64, change);
        QFETCH(QString, text);
        QCOMPARE(::signedCompact(change), text);
    }

    // One unit each: minutes up to an hour (never "0m"), hours up to two days, then days.
    void ages_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("just published") << qint64(0) << "1m"
                                        << "1 minute";
        QTest::newRow("a minute and more") << qint64(119) << "1m"
                                           << "1 minute";
        QTest::newRow("two minutes") << qint64(120) << "2m"
                                     << "2 minutes";
        QTest::newRow("under an hour") << qint64(3599) << "59m"
                                       << "59 minutes";
        QTest::newRow("an hour") << qint64(3600) << "1h"
                                 << "1 hour";
        QTest::newRow("under two days") << qint64(2 * 86'400 - 1) << "47h"
                                        << "47 hours";
        QTest::newRow("two days") << qint64(2 * 86'400) << "2d"
                                  << "2 days";
        QTest::newRow("three days and some") << qint64(3 * 86'400 + 5) << "3d"
                                             << "3 days";
    }

    void ages()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, shown);
        QFETCH(QString, spoken);
        QCOMPARE(Ages::shortText(seconds), shown);
        QCOMPARE(Ages::spokenText(seconds), spoken);
    }

    // One decimal below 10, whole from 10 on, cut rather than rounded up to the next whole.
    void multiples_data()
    {
        QTest::addColumn<double>("multiple");
        QTest::addColumn<QString>("typical");
        QTest::addColumn<QString>("usual");
        QTest::addColumn<QString>("spokenUsual");
        QTest::newRow("2.34") << 2.34 << "2.3× typical"
                              << "2.3× usual at 6h"
                              << "2.3 times usual at 6 hours";
        QTest::newRow("0.38") << 0.38 << "0.4× typical"
                              << "0.4× usual at 6h"
                              << "0.4 times usual at 6 hours";
        QTest::newRow("9.96") << 9.96 << "10.0× typical"
                              << "10.0× usual at 6h"
                              << "10.0 times usual at 6 hours";
        QTest::newRow("12.7 is cut") << 12.7 << "12× typical"
                                     << "12× usual at 6h"
                                     << "12 times usual at 6 hours";
    }

    void multiples()
    {
        QFETCH(double, multiple);
        QFETCH(QString, typical);
        QFETCH(QString, usual);
        QFETCH(QString, spokenUsual);
        constexpr qint64 kSixHours = 6 * 3600;
        QCOMPARE(Multiples::typical(multiple), typical);
        QCOMPARE(Multiples::usual(multiple, kSixHours), usual);
        QCOMPARE(Multiples::spokenUsual(multiple, kSixHours), spokenUsual);
        QString spokenTypical = spokenUsual;
        spokenTypical.replace(QStringLiteral("usual at 6 hours"), QStringLiteral("typical"));
        QCOMPARE(Multiples::spokenTypical(multiple), spokenTypical);
    }

    void breakoutSummary_data()
    {
        QTest::addColumn<Breakouts::Kind>("kind");
        QTest::addColumn<double>("multiple");
        QTest::addColumn<qint64>("age");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<bool>("views");
        QTest::addColumn<QString>("text");
        QTest::newRow("reel") << Breakouts::Kind::reel << 2.1 << qint64(6 * 3600) << qint64(2100) << true
                              << u"Your reel is at 2.1× your usual at 6h — 2.1K views"_s;
        QTest::newRow("trial reel, whole multiple")
            << Breakouts::Kind::trialReel << 12.7 << qint64(45 * 60) << qint64(48'200) << true
            << u"Your trial reel is at 12× your usual at 45m — 48K views"_s;
        QTest::newRow("post with likes") << Breakouts::Kind::post << 3.0 << qint64(3 * 86'400) << qint64(999)
                                         << false << u"Your post is at 3.0× your usual at 3d — 999 likes"_s;
    }

    void breakoutSummary()
    {
        QFETCH(Breakouts::Kind, kind);
        QFETCH(double, multiple);
        QFETCH(qint64, age);
        QFETCH(qint64, value);
        QFETCH(bool, views);
        QFETCH(QString, text);
        QCOMPARE(Breakouts::summary(kind, multiple, age, value, views), text);
    }

    // Several breakouts of one refresh are one notification, named by the best of them.
    void breakoutSeveral_data()
    {
        QTest::addColumn<Breakouts::Kind>("kind");
        QTest::addColumn<double>("multiple");
        QTest::addColumn<qint64>("age");
        QTest::addColumn<qsizetype>("others");
        QTest::addColumn<QString>("text");
        QTest::newRow("one more")
            << Breakouts::Kind::reel << 3.14 << qint64(6 * 3600) << qsizetype(1)
            << u"Your reel is at 3.1× your usual at 6h, and 1 more post is taking off"_s;
        QTest::newRow("several more")
            << Breakouts::Kind::trialReel << 12.7 << qint64(3 * 86'400) << qsizetype(4)
            << u"Your trial reel is at 12× your usual at 3d, and 4 more posts are taking off"_s;
    }

    void breakoutSeveral()
    {
        QFETCH(Breakouts::Kind, kind);
        QFETCH(double, multiple);
        QFETCH(qint64, age);
        QFETCH(qsizetype, others);
        QFETCH(QString, text);
        QCOMPARE(Breakouts::several(kind, multiple, age, others), text);
    }

    // Counts at the edges of each unit, in each locale's compact form with digits 0-9: one
    // decimal under 10 of the unit, none from 10 on.
    void compactFollowsTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("texts"); // for kBoundaries
        const auto row = [](const char* locale, const QStringList& texts) {
            QTest::newRow(locale) << QString::fromLatin1(locale) << texts;
        };
        row("en_US", {u"999"_s, u"1.0K"_s, u"10.0K"_s, u"10K"_s, u"1000K"_s, u"1.0M"_s, u"12M"_s});
        row("C", {u"999"_s, u"1.0K"_s, u"10.0K"_s, u"10K"_s, u"1000K"_s, u"1.0M"_s, u"12M"_s});
        // German and Italian have no short word for thousands: those are written in full.
        row("de_DE", {u"999"_s, u"1000"_s, u"9999"_s, u"10.000"_s, u"999.999"_s, u"1,0\u00A0Mio."_s,
                      u"12\u00A0Mio."_s});
        row("it_IT",
            {u"999"_s, u"1000"_s, u"9999"_s, u"10.000"_s, u"999.999"_s, u"1,0\u00A0Mln"_s, u"12\u00A0Mln"_s});
        row("es_ES", {u"999"_s, u"1,0\u00A0mil"_s, u"10\u00A0mil"_s, u"10\u00A0mil"_s, u"1,0\u00A0M"_s,
                      u"1,0\u00A0M"_s, u"12\u00A0M"_s});
        row("pt_BR", {u"999"_s, u"1,0\u00A0mil"_s, u"10\u00A0mil"_s, u"10\u00A0mil"_s, u"1,0\u00A0mi"_s,
                      u"1,0\u00A0mi"_s, u"12\u00A0mi"_s});
        row("fr_FR", {u"999"_s, u"1,0\u00A0k"_s, u"10\u00A0k"_s, u"10\u00A0k"_s, u"1,0\u00A0M"_s,
                      u"1,0\u00A0M"_s, u"12\u00A0M"_s});
        row("tr_TR", {u"999"_s, u"1,0\u00A0B"_s, u"10\u00A0B"_s, u"10\u00A0B"_s, u"1,0\u00A0Mn"_s,
                      u"1,0\u00A0Mn"_s, u"12\u00A0Mn"_s});
        row("id_ID", {u"999"_s, u"1,0\u00A0rb"_s, u"10\u00A0rb"_s, u"10\u00A0rb"_s, u"1,0\u00A0jt"_s,
                      u"1,0\u00A0jt"_s, u"12\u00A0jt"_s});
        // Japanese counts in ten thousands, Korean in thousands and ten thousands.
        row("ja_JP", {u"999"_s, u"1000"_s, u"9999"_s, u"1.0万"_s, u"100万"_s, u"100万"_s, u"1235万"_s});
        row("ko_KR", {u"999"_s, u"1.0천"_s, u"1.0만"_s, u"1.0만"_s, u"100만"_s, u"100만"_s, u"1235만"_s});
        row("ar_EG", {u"999"_s, u"1.0\u00A0ألف"_s, u"10\u00A0ألف"_s, u"10\u00A0ألف"_s, u"1.0\u00A0مليون"_s,
                      u"1.0\u00A0مليون"_s, u"12\u00A0مليون"_s});
        row("he_IL", {u"999"_s, u"1.0K\u200F"_s, u"10K\u200F"_s, u"10K\u200F"_s, u"1.0M\u200F"_s,
                      u"1.0M\u200F"_s, u"12M\u200F"_s});
    }

    void compactFollowsTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, texts);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(qsizetype(std::size(kBoundaries)), texts.size());
        for (qsizetype i = 0; i < texts.size(); ++i) {
            const QString shown = ::compact(kBoundaries[i]);
            QVERIFY2(shown == texts[i], qPrintable(u"%1: %2"_s.arg(kBoundaries[i]).arg(shown)));
            QVERIFY2(onlyLatinDigits(shown), qPrintable(shown));
            // A negative count is the same with the locale's minus. (English keeps its old
            // "-12.3M", one decimal more than "12M".)
            if (QLocale().language() != QLocale::English && QLocale().language() != QLocale::C)
                QVERIFY2(::compact(-kBoundaries[i]).contains(texts[i]),
                         qPrintable(::compact(-kBoundaries[i])));
        }
    }

    // Every other figure in each locale's own form, digits 0-9; the wording stays the source
    // English while no catalogue is loaded.
    void figuresFollowTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("percent");   // 34.6
        QTest::addColumn<QString>("multiples"); // times(2.34) times(12.7) badge(-1234), by spaces
        QTest::addColumn<QString>("usual");     // usual(2.34, 6 hours)
        QTest::addColumn<QString>("change");    // signedCompact(48200)
        QTest::addColumn<QString>("spoken");    // Ages::spokenText(3 days)
        QTest::addColumn<QString>("relative");  // 5 minutes ago
        QTest::newRow("en_US") << u"en_US"_s << u"35%"_s << u"2.3× 12× -999+×"_s << u"2.3× usual at 6h"_s
                               << u"+48K"_s << u"3 days"_s << u"5m ago"_s;
        QTest::newRow("C") << u"C"_s << u"35%"_s << u"2.3× 12× -999+×"_s << u"2.3× usual at 6h"_s << u"+48K"_s
                           << u"3 days"_s << u"5m ago"_s;
        QTest::newRow("de_DE") << u"de_DE"_s << u"35\u00A0%"_s << u"2,3× 12× -999+×"_s
                               << u"2,3× usual at 6 Std."_s << u"+48.200"_s << u"3 Tage"_s << u"vor 5 m"_s;
        QTest::newRow("es_ES") << u"es_ES"_s << u"35\u00A0%"_s << u"2,3× 12× -999+×"_s
                               << u"2,3× usual at 6h"_s << u"+48\u00A0mil"_s << u"3 días"_s
                               << u"hace 5 min"_s;
        QTest::newRow("pt_BR") << u"pt_BR"_s << u"35%"_s << u"2,3× 12× -999+×"_s << u"2,3× usual at 6 h"_s
                               << u"+48\u00A0mil"_s << u"3 dias"_s << u"há 5 min."_s;
        QTest::newRow("fr_FR") << u"fr_FR"_s << u"35\u00A0%"_s << u"2,3× 12× -999+×"_s
                               << u"2,3× usual at 6h"_s << u"+48\u00A0k"_s << u"3\u00A0jours"_s
                               << u"il y a 5\u00A0min"_s;
        // Turkish puts the percent sign first, and "s" is its hour ("saat").
        QTest::newRow("tr_TR") << u"tr_TR"_s << u"%35"_s << u"2,3× 12× -999+×"_s << u"2,3× usual at 6s"_s
                               << u"+48\u00A0B"_s << u"3 gün"_s << u"5 dk. önce"_s;
        QTest::newRow("ja_JP") << u"ja_JP"_s << u"35%"_s << u"2.3× 12× -999+×"_s << u"2.3× usual at 6h"_s
                               << u"+4.8万"_s << u"3 日"_s << u"5分前"_s;
        QTest::newRow("ko_KR") << u"ko_KR"_s << u"35%"_s << u"2.3× 12× -999+×"_s << u"2.3× usual at 6시간"_s
                               << u"+4.8만"_s << u"3일"_s << u"5분 전"_s;
        // Signs and percent keep their direction inside right-to-left text.
        QTest::newRow("ar_EG") << u"ar_EG"_s << u"35\u200E%\u200E"_s << u"2.3× 12× \u200E-999+×"_s
                               << u"2.3× usual at 6 س"_s << u"\u200E+48\u00A0ألف"_s << u"3 أيام"_s
                               << u"قبل 5 دقائق"_s;
        QTest::newRow("he_IL") << u"he_IL"_s << u"35%"_s << u"2.3× 12× \u200E-999+×"_s
                               << u"2.3× usual at 6 שע׳"_s << u"\u200E+48K\u200F"_s << u"3 ימים"_s
                               << u"לפני 5 דק׳"_s;
    }

    void figuresFollowTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, percent);
        QFETCH(QString, multiples);
        QFETCH(QString, usual);
        QFETCH(QString, change);
        QFETCH(QString, spoken);
        QFETCH(QString, relative);
        QLocale::setDefault(QLocale(locale));
        const QDateTime now(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);
        const QStringList shown = {
            SkipRates::percentText(34.6),
            Multiples::times(2.34) + u' ' + Multiples::times(12.7) + u' ' + Multiples::badge(-1234),
            Multiples::usual(2.34, 6 * 3600),
            ::signedCompact(48'200),
            Ages::spokenText(3 * 86'400),
            LocaleText::relative(now.addSecs(-5 * 60), now),
        };
        QCOMPARE(shown, (QStringList{percent, multiples, usual, change, spoken, relative}));
        QCOMPARE(SkipRates::tileText(34.6), percent + u" skip"_s);
        QCOMPARE(::signedCompact(0), u"±0"_s);
        for (const QString& text : shown)
            QVERIFY2(onlyLatinDigits(text), qPrintable(text));
    }

    void relativeTimeIsNumericAndNarrow_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("text");
        QTest::newRow("seconds") << qint64(40) << "40s ago";
        QTest::newRow("minutes") << qint64(5 * 60 + 10) << "5m ago";
        QTest::newRow("hours") << qint64(3 * 3600) << "3h ago";
        QTest::newRow("a day is a count, not yesterday") << qint64(26 * 3600) << "1d ago";
    }

    void relativeTimeIsNumericAndNarrow()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const QDateTime now(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);
        QCOMPARE(LocaleText::relative(now.addSecs(-secondsAgo), now), text);
    }

    // Now, or a moment ahead of the clock, reads as the present in the locale's own words; a
    // past time never reads as a negative number.
    void relativeTimeIsNeverAheadOrNegative_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<qint64>("msecsAgo");
        QTest::addColumn<QString>("text");
        const QLocale en(QLocale::English, QLocale::UnitedStates);
        const QLocale de(QLocale::German, QLocale::Germany);
        const QLocale fr(QLocale::French, QLocale::France);
        const QLocale ja(QLocale::Japanese, QLocale::Japan);
        QTest::newRow("en now") << en << qint64(0) << "now";
        QTest::newRow("en ahead") << en << qint64(-3000) << "now";
        QTest::newRow("en under a second") << en << qint64(999) << "now";
        QTest::newRow("en 3s") << en << qint64(3000) << "3s ago";
        QTest::newRow("de now") << de << qint64(0) << "jetzt";
        QTest::newRow("de ahead") << de << qint64(-90'000) << "jetzt";
        QTest::newRow("de 5m") << de << qint64(5 * 60'000) << "vor 5 m";
        QTest::newRow("fr now") << fr << qint64(0) << "maintenant";
        QTest::newRow("fr 3s") << fr << qint64(3000) << u"il y a 3\u00A0s"_s;
        QTest::newRow("fr 5m") << fr << qint64(5 * 60'000) << u"il y a 5\u00A0min"_s;
        QTest::newRow("ja now") << ja << qint64(0) << u"今"_s;
        QTest::newRow("ja ahead") << ja << qint64(-3000) << u"今"_s;
        QTest::newRow("ja 2h") << ja << qint64(2 * 3'600'000) << u"2時間前"_s;
    }

    void relativeTimeIsNeverAheadOrNegative()
    {
        QFETCH(QLocale, locale);
        QFETCH(qint64, msecsAgo);
        QFETCH(QString, text);
        QLocale::setDefault(locale);
        const auto restore =
            qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); });
        const QDateTime now(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);
        const QString shown = LocaleText::relative(now.addMSecs(-msecsAgo), now);
        QCOMPARE(shown, text);
    }

    void dateLineFollowsTheLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("text");
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        const QLocale german(QLocale::German, QLocale::Germany);
        const QLocale japanese(QLocale::Japanese, QLocale::Japan);
        // Noon UTC is the same day in every time zone people live in.
        const QDateTime sameYear(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
        const QDateTime nextYear(QDate(2027, 1, 4), QTime(12, 0), Qt::UTC);
        QTest::newRow("English") << english << sameYear << "Monday, Jan 5";
        QTest::newRow("German") << german << sameYear << "Montag, 5. Jan.";
        QTest::newRow("English, last year") << english << nextYear << "Monday, Jan 5, 2026";
        QTest::newRow("German, last year") << german << nextYear << "Montag, 5. Jan. 2026";
        QTest::newRow("Japanese, last year") << japanese << nextYear << "2026年1月5日月曜日";
        QTest::newRow("English, a year to come")
            << english << QDateTime(QDate(2025, 12, 31), QTime(12, 0), Qt::UTC) << "Monday, Jan 5, 2026";
    }

    void dateLineFollowsTheLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(QDateTime, now);
        QFETCH(QString, text);
        QLocale::setDefault(locale);
        QCOMPARE(LocaleText::postDate(QDateTime(QDate(2026, 1, 5), QTime(12, 0), Qt::UTC), now), text);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // The formatters are kept per locale: a change of locale is seen by the next text, in every
    // kind of text, and going back finds the first locale's texts again.
    void aChangeOfLocaleIsSeenAtOnce()
    {
        const QDateTime now(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);
        const QDateTime day(QDate(2026, 1, 5), QTime(12, 0), Qt::UTC);
        const QDateTime fiveMinutesAgo = now.addSecs(-5 * 60);
        for (int round = 0; round < 2; ++round) {
            QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
            QCOMPARE(::compact(1'000'000), u"1,0\u00A0Mio."_s);
            QCOMPARE(LocaleText::postDate(day, now), u"Montag, 5. Jan."_s);
            QCOMPARE(LocaleText::relative(fiveMinutesAgo, now), u"vor 5 m"_s);
            QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
            QCOMPARE(::compact(12'345), u"1.2万"_s);
            QCOMPARE(LocaleText::postDate(day, now), u"1月5日月曜日"_s);
            QCOMPARE(LocaleText::relative(fiveMinutesAgo, now), u"5分前"_s);
            QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
            QCOMPARE(::compact(1'000'000), u"1.0M"_s);
            QCOMPARE(LocaleText::postDate(day, now), u"Monday, Jan 5"_s);
            QCOMPARE(LocaleText::relative(fiveMinutesAgo, now), u"5m ago"_s);
        }
        // Another thread makes its own and writes the same.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QString elsewhere;
        std::unique_ptr<QThread> thread(QThread::create([&elsewhere, &day, &now] {
            elsewhere = ::compact(1'000'000) + u' ' + LocaleText::postDate(day, now);
        }));
        thread->start();
        QVERIFY(thread->wait(10'000));
        QCOMPARE(elsewhere, u"1,0\u00A0Mio. Montag, 5. Jan."_s);
    }

    // The wording comes from the catalogue in force, each sentence whole with its numbers as
    // arguments in the order the translation puts them, and the plural count given with it.
    void wordingComesFromTheCatalogue()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        auto* catalogue = new Catalogue;
        m_translators.append(catalogue);
        catalogue->texts = {
            {{u"Breakouts"_s, u"Your reel is at %1 your usual at %2 — %3 views"_s},
             u"%3 Aufrufe (%n): dein Reel liegt nach %2 bei %1 deines Üblichen"_s},
            {{u"Breakouts"_s,
              u"Your trial reel is at %1 your usual at %2, and %n more posts are taking off"_s},
             u"Dein Testreel: %1 nach %2, und %n weitere"_s},
            {{u"Multiples"_s, u"%1 usual at %2"_s}, u"nach %2: %1 des Üblichen"_s},
            {{u"Multiples"_s, u"%1×"_s}, u"%1-fach"_s},
            {{u"SkipRates"_s, u"%1 skip"_s}, u"%1 übersprungen"_s},
        };
        QVERIFY(QCoreApplication::installTranslator(catalogue));
        constexpr qint64 kSixHours = 6 * 3600;
        QCOMPARE(Breakouts::summary(Breakouts::Kind::reel, 2.1, kSixHours, 48'200, true),
                 u"48.200 Aufrufe (48200): dein Reel liegt nach 6 Std. bei 2,1-fach deines Üblichen"_s);
        QCOMPARE(Breakouts::several(Breakouts::Kind::trialReel, 3.14, kSixHours, 4),
                 u"Dein Testreel: 3,1-fach nach 6 Std., und 4 weitere"_s);
        // One more post is a sentence of its own, here without a translation.
        QCOMPARE(Breakouts::several(Breakouts::Kind::trialReel, 3.14, kSixHours, 1),
                 u"Your trial reel is at 3,1-fach your usual at 6 Std., and 1 more post is taking off"_s);
        QCOMPARE(Multiples::usual(2.34, kSixHours), u"nach 6 Std.: 2,3-fach des Üblichen"_s);
        QCOMPARE(SkipRates::tileText(34.6), u"35\u00A0% übersprungen"_s);
        // A count past what an int holds is still a large one for the plural rules.
        catalogue->asked.clear();
        Breakouts::summary(Breakouts::Kind::post, 2.1, kSixHours, 5'000'000'000'123, false);
        const auto asked = std::find_if(catalogue->asked.cbegin(), catalogue->asked.cend(),
                                        [](const auto& text) { return text.first.endsWith(u"likes"_s); });
        QVERIFY(asked != catalogue->asked.cend());
        QVERIFY2(asked->second > 1'000'000'000, qPrintable(QString::number(asked->second)));
        QCOMPARE(asked->second % 1000, 123);
    }

private:
    // A catalogue that knows a few texts and notes every (source, plural count) it is asked for.
    class Catalogue : public QTranslator {
    public:
        QHash<std::pair<QString, QString>, QString> texts;
        mutable QList<std::pair<QString, int>> asked;

        bool isEmpty() const override { return false; }
        QString translate(const char* context, const char* source, const char*, int n) const override
        {
            asked.append({QString::fromUtf8(source), n});
            return texts.value({QString::fromUtf8(context), QString::fromUtf8(source)});
        }
    };
    QList<QTranslator*> m_translators;
};

QTEST_GUILESS_MAIN(TextTest)
#include "tst_text.moc"
