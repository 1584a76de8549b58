// The window's calculator reads numbers and writes dates and decimals in the
// user's regional settings. Run with a German locale, whose decimal separator
// is the comma and whose digit grouping is the point; the press of the
// example also with French and Russian ones (a comma and a space grouping).

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <QDate>
#include <QLocale>
#include <QTest>

#include "calculate_command.h"
#include "form1.h"
#include "widget_calculator_window.h"

class RegionalSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void numbersAsTheRegionWritesThem_data();
    void numbersAsTheRegionWritesThem();
    void separatorAndDate();
    void exampleComputesInTheRegion_data();
    void exampleComputesInTheRegion();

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

void RegionalSettingsTest::exampleComputesInTheRegion_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("computes");
    // The previous HZ chainage as the stake table prints it.
    QTest::addColumn<QString>("printedChainage");
    const QString example = QStringLiteral("2845.918");
    QTest::newRow("the window's example") << QString() << QString() << true << example;
    QTest::newRow("Y with a decimal comma") << QStringLiteral("txtY") << QStringLiteral("495595,535") << true << example;
    QTest::newRow("previous HZ chainage with a decimal comma")
        << QStringLiteral("txtKf") << QStringLiteral("2845,918") << true << QStringLiteral("2845,918");
    QTest::newRow("full-width Y with an ideographic full stop")
        << QStringLiteral("txtY") << QStringLiteral("４９５５９５。５３５") << true << example;
    // Design-sheet forms in the region: as their packed or plain forms.
    QTest::newRow("angle with primes") << QStringLiteral("txta") << QStringLiteral("32°38′49.7″") << true << example;
    QTest::newRow("angle with seconds in decimal comma")
        << QStringLiteral("txta") << QStringLiteral("32°38′49,7″") << true << example;
    QTest::newRow("angle in Chinese with a decimal comma")
        << QStringLiteral("txta") << QStringLiteral("32度38分49,7秒") << true << example;
    QTest::newRow("intersection chainage in K form with a decimal comma")
        << QStringLiteral("txtK") << QStringLiteral("K3+628,633") << true << example;
    QTest::newRow("previous HZ chainage in K form")
        << QStringLiteral("txtKf") << QStringLiteral("K2+845.918") << true << example;
    QTest::newRow("previous HZ chainage in K form with a decimal comma")
        << QStringLiteral("txtKf") << QStringLiteral("k2+845,918") << true << QStringLiteral("2845,918");
    // Where the point groups digits, "495.595" is 495595 to the region and
    // 495.595 to the numeric-prefix rule: not one number.
    if (QLocale::system().groupSeparator() == QStringLiteral(".")) {
        QTest::newRow("Y that the region reads as grouped")
            << QStringLiteral("txtY") << QStringLiteral("495.595") << false << QString();
    }
}

// The example's main point report, byte for byte, whatever the region: its
// numbers are report number texts, which keep the point.
void RegionalSettingsTest::exampleComputesInTheRegion()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(bool, computes);
    QFETCH(QString, printedChainage);
    tav::Form1 form;
    form.findChild<QLineEdit*>(QStringLiteral("txti"))->setText(QStringLiteral("1"));
    if (!box.isEmpty()) form.findChild<QLineEdit*>(box)->setText(text);
    const tav::CalculateOutcome outcome = tav::runCalculateCommand(form.calculatorWindow());
    const QString mainPoints = form.calculatorWindow().reportBox(tav::ReportBox::txtkpt).toPlainText();
    if (!computes) {
        QCOMPARE(outcome.end, tav::CalculateOutcome::End::Failed);
        QCOMPARE(outcome.failure, tav::FailureKind::TypeMismatch);
        QVERIFY(outcome.site == tav::readingBox(tav::InputBox::txtY, tav::TextProblem::TwoReadings));
        QCOMPARE(mainPoints, QString());
        return;
    }
    QCOMPARE(outcome.end, tav::CalculateOutcome::End::Completed);
    QFile golden(QStringLiteral(TAVRELOV_GOLDEN_DIR "/main_points_right.txt"));
    QVERIFY(golden.open(QIODevice::ReadOnly));
    QCOMPARE(mainPoints, tav::reportBoxText(golden.readAll().toStdString()));
    // The stake table's previous HZ line in the region's decimals.
    const QString stakes = form.calculatorWindow().reportBox(tav::ReportBox::txtrlt).toPlainText();
    const QString separator = QLocale::system().decimalPoint();
    const QString previousHz = printedChainage + QStringLiteral(" 4040357") + separator + QStringLiteral("574    495491") + separator +
                               QStringLiteral("689     前HZ点");
    QCOMPARE(stakes.split(QLatin1Char('\n')).value(2), previousHz);
}

QTEST_MAIN(RegionalSettingsTest)
#include "tst_regional_settings.moc"
