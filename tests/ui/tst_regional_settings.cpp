// The window's calculator reads numbers and writes dates and decimals in the
// user's regional settings. Run with a German locale, whose decimal separator
// is the comma and whose digit grouping is the point.

#include <cmath>
#include <optional>

#include <QDate>
#include <QLocale>
#include <QTest>

#include "form1.h"
#include "widget_calculator_window.h"

class RegionalSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void numbersAsTheRegionWritesThem_data();
    void numbersAsTheRegionWritesThem();
    void separatorAndDate();

private:
    tav::Form1* form_ = nullptr;
};

void RegionalSettingsTest::initTestCase()
{
    if (QLocale::system().decimalPoint() != QStringLiteral(","))
        QSKIP("needs a system locale with a decimal comma (LC_ALL=de_DE.UTF-8)");
    form_ = new tav::Form1;
}

void RegionalSettingsTest::numbersAsTheRegionWritesThem_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<double>("value");
    QTest::newRow("decimal comma") << QStringLiteral("12,25") << true << 12.25;
    QTest::newRow("grouping and comma") << QStringLiteral("4.040.357,574") << true << 4040357.574;
    QTest::newRow("negative with exponent") << QStringLiteral("-1,5e3") << true << -1500.0;
    QTest::newRow("word") << QStringLiteral("abc") << false << 0.0;
    QTest::newRow("number with a unit") << QStringLiteral("12m") << false << 0.0;
    QTest::newRow("two commas") << QStringLiteral("1,2,3") << false << 0.0;
}

void RegionalSettingsTest::numbersAsTheRegionWritesThem()
{
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(double, value);
    const std::optional<double> parsed = form_->calculatorWindow().parseRegionalNumber(text.toStdString());
    QCOMPARE(parsed.has_value(), isNumber);
    if (isNumber) QCOMPARE(*parsed, value);
}

void RegionalSettingsTest::separatorAndDate()
{
    const tav::WidgetCalculatorWindow& window = form_->calculatorWindow();
    QCOMPARE(window.decimalSeparator(), std::string(","));
    QCOMPARE(QString::fromStdString(window.shortDate()), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    // Beyond the range of a double: a number, infinitely large, which the
    // calculation reports as an overflow.
    const std::optional<double> huge = window.parseRegionalNumber("1e400");
    QVERIFY(huge.has_value() && std::isinf(*huge));
}

QTEST_MAIN(RegionalSettingsTest)
#include "tst_regional_settings.moc"
