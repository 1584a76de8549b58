// The clock's and the stake table's dates: the region's short form with the
// year in four digits, the region's order and separators kept.

#include <QDateTime>
#include <QLocale>
#include <QTest>

#include "regional_dates.h"

// The _data slot of each pair runs first and fills a table; the slot it is named after then runs
// once per row. One pair checks finished dates and times for whole locales, the other the
// rewriting of a bare format string, so a failure in the second points at the rewrite and not at a
// locale's own format.
class RegionalDatesTest : public QObject {
    Q_OBJECT

private slots:
    void fourDigitYearInTheRegionsOrder_data();
    void fourDigitYearInTheRegionsOrder();
    void formatRewrite_data();
    void formatRewrite();
};

void RegionalDatesTest::fourDigitYearInTheRegionsOrder_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("dateTime");
    // 22 December 2026, 14:05; the regions whose short form has a two-digit
    // year first, then ones that already write four digits.
    QTest::newRow("en_US") << "en_US" << "12/22/2026" << "12/22/2026 2:05 PM";
    QTest::newRow("de_DE") << "de_DE" << "22.12.2026" << "22.12.2026 14:05";
    QTest::newRow("fr_FR") << "fr_FR" << "22/12/2026" << "22/12/2026 14:05";
    QTest::newRow("ko_KR") << "ko_KR" << "2026. 12. 22." << "2026. 12. 22. 오후 2:05";
    QTest::newRow("zh_CN") << "zh_CN" << "2026/12/22" << "2026/12/22 14:05";
    QTest::newRow("en_GB") << "en_GB" << "22/12/2026" << "22/12/2026 14:05";
}

void RegionalDatesTest::fourDigitYearInTheRegionsOrder()
{
    QFETCH(QString, locale);
    QFETCH(QString, date);
    QFETCH(QString, dateTime);
    const QLocale region(locale);
    // A day above 12 cannot pass for a month if the order is wrong, and an afternoon hour tells
    // 2:05 PM from 14:05.
    const QDateTime moment(QDate(2026, 12, 22), QTime(14, 5));
    QCOMPARE(tav::regionalShortDate(region, moment.date()), date);
    QCOMPARE(tav::regionalShortDateTime(region, moment), dateTime);
}

void RegionalDatesTest::formatRewrite_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("rewritten");
    QTest::newRow("two-digit year") << "M/d/yy" << "M/d/yyyy";
    QTest::newRow("four-digit year kept") << "yyyy/M/d" << "yyyy/M/d";
    QTest::newRow("year first") << "yy. M. d." << "yyyy. M. d.";
    // Text between single quotes is literal in a Qt date format, so only the unquoted yy grows.
    QTest::newRow("quoted text kept") << "d 'yy' yy" << "d 'yy' yyyy";
    // Two apostrophes in a row are one literal apostrophe and open no quotation, so the yy behind
    // them is still a year.
    QTest::newRow("quoted apostrophe") << "d''yy" << "d''yyyy";
    QTest::newRow("no year") << "HH:mm" << "HH:mm";
}

void RegionalDatesTest::formatRewrite()
{
    QFETCH(QString, format);
    QFETCH(QString, rewritten);
    QCOMPARE(tav::withFourDigitYear(format), rewritten);
}

QTEST_MAIN(RegionalDatesTest)
#include "tst_regional_dates.moc"
