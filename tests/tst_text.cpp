// Every text and format the user reads: counts, ages, multiples, skip rates, breakout notices,
// and dates and relative times in the user's locale.
#include "text/Ages.h"
#include "text/Breakouts.h"
#include "text/LocaleText.h"
#include "text/Multiples.h"
#include "text/Numbers.h"
#include "text/SkipRates.h"

#include <QDateTime>
#include <QLocale>
#include <QScopeGuard>
#include <QTest>

#include <limits>

#include <clocale>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Breakouts::Kind)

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
    void compact()
    {
        QFETCH(qint64, value);
        QFETCH(QString, text);
        QCOMPARE(::compact(value), text);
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

    void multiplesIgnoreTheLocale()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(Multiples::typical(2.34), QStringLiteral("2.3× typical"));
        QCOMPARE(Multiples::badge(2.34), QStringLiteral("2.3×"));
        QCOMPARE(SkipRates::percentText(34.6), QStringLiteral("35%"));
        QCOMPARE(SkipRates::tileText(34.6), QStringLiteral("35% skip"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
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
};

QTEST_GUILESS_MAIN(TextTest)
#include "tst_text.moc"
