// The route window's tables on paper: a stake table of any length printed
// and written as PDF through the one column-aligned painter, headed with
// what a surveyor hands in (the road, the stretch, the intervals and side
// distances, the 断链, the foot to be signed, 第 x 页，共 y 页), a page at a
// time with the progress dialog, whose 取消 writes nothing and keeps the old
// file.

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "export_actions.h"
#include "route_panels.h"
#include "route_window.h"
#include "route_window_fixture.h"
#include "window_under_test.h"

using tav::route_window::RouteWindow;
using tav::route_window::RouteWindowDialogs;
using tav::route_window::StakePanel;
using namespace tav::test;

class RoutePaperTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("tavrelov-test"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_route_paper"));
        QSettings().clear();
        QVERIFY(dir_.isValid());
    }
    void init() { window_ = std::make_unique<WindowUnderTest>(); }
    void cleanup()
    {
        QVERIFY2(window_->boxes().failures().isEmpty(), qPrintable(window_->boxes().failures().join(QLatin1Char('\n'))));
        window_.reset();
    }

    void stakeTableOfAnyLengthCarriesItsRoadOnEveryPage();
    void cancellingThePdfWritesNothingAndKeepsTheOldFile();
    void aStretchInTheRepeatIsHeadedWithItsOccurrences();

private:
    // The example road with a 长链 of 10 m at K3+100, its stake table at
    // `interval` with two pairs of side stakes, from and to the chainages
    // given (the road's ends when empty); the panel's PDF asked to `pdf`.
    StakePanel& computeStakes(const QString& interval, const QString& pdf, const QString& from = {},
                              const QString& to = {});
    // The text of a PDF's pages, or nothing (with a warning) without pdftotext.
    static QStringList pdfPages(const QString& pdf);

    QTemporaryDir dir_;
    std::unique_ptr<WindowUnderTest> window_;
};

StakePanel& RoutePaperTest::computeStakes(const QString& interval, const QString& pdf, const QString& from,
                                          const QString& to)
{
    RouteWindow& route = openRouteWindowUnderTest(*window_);
    const QString path = dir_.filePath(QStringLiteral("示例路线.csv"));
    QByteArray csv = exampleRoadCsv();
    csv += "\r\n[断链]\r\n断前桩号,断后桩号\r\nK3+100,K3+090\r\n";
    writeTestFile(path, csv);
    if (!route.openFile(path) || !routeSettled(route) || !route.shown()->computed) qWarning("the road did not compute");
    RouteWindowDialogs dialogs;
    dialogs.askPointFileName = [pdf](QWidget&, const QString&, const QString&) { return pdf; };
    route.setDialogs(dialogs);
    StakePanel& panel = route.stakePanel();
    panel.findChild<QLineEdit*>(QStringLiteral("stakeInterval"))->setText(interval);
    panel.findChild<QLineEdit*>(QStringLiteral("stakeOffsets"))->setText(QStringLiteral("7.5,7.5;15,15"));
    panel.findChild<QLineEdit*>(QStringLiteral("stakeFrom"))->setText(from);
    panel.findChild<QLineEdit*>(QStringLiteral("stakeTo"))->setText(to);
    if (!panel.compute()) qWarning("the stakes were not computed");
    return panel;
}

void RoutePaperTest::stakeTableOfAnyLengthCarriesItsRoadOnEveryPage()
{
    const QString pdfPath = dir_.filePath(QStringLiteral("逐桩坐标表.pdf"));
    // More rows than a printed table once took (20,000).
    StakePanel& panel = computeStakes(QStringLiteral("0.08"), pdfPath);
    const int rows = panel.results().model()->rowCount();
    QVERIFY2(rows > 20000, qPrintable(QString::number(rows)));
    const QString lastName = panel.results().model()->index(rows - 1, 0).data().toString();
    panel.findChild<QPushButton*>(QStringLiteral("stakePdf"))->click();
    QCOMPARE(window_->boxes().seenCount(), 0);

    QFile pdf(pdfPath);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) QSKIP("pdftotext is not installed: the PDF's pages are not read back");
    QProcess reader;
    reader.start(pdftotext, {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
    QVERIFY(reader.waitForFinished(120000));
    const QStringList pages = QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QVERIFY2(pages.size() > 100, qPrintable(QString::number(pages.size())));

    // The first page says what the table is of (pdftotext reads 长, 示 and 页 of
    // this face as their radicals, so the test leaves them out).
    const QString first = pages.front().simplified();
    for (const char* text : {"例路线 逐桩坐标表", "桩号范围：K2+845.918 — K", "桩距：0.08 m", "边桩距：左 7.5 m、右 7.5 m；左 15 m、右 15 m",
                             "断链：K3+100.000 = K3+090.000，", "链 10.000 m"})
        QVERIFY2(first.contains(QString::fromUtf8(text)), qPrintable(QString::fromUtf8(text) + QStringLiteral("\n") + first.left(800)));
    // Every page: its head, the table's head row, the foot to be signed and
    // the page of all; every row is on some page, the last on the last.
    int rowsOnPages = 0;
    const QRegularExpression stakeRow(QStringLiteral("^\\s*(ZH|HY|QZ|YH|HZ|BP|EP|JD\\d*|断链)?\\s*K\\d+[+-]\\d"));
    for (int p = 0; p < pages.size(); ++p) {
        const QString& page = pages[p];
        for (const char* text : {"例路线", "逐桩坐标表", "左边桩X", "编制", "复核"})
            QVERIFY2(page.contains(QString::fromUtf8(text)),
                     qPrintable(QStringLiteral("page %1 without %2").arg(p + 1).arg(QString::fromUtf8(text))));
        const QRegularExpression number(QStringLiteral("第 %1 .，共 %2 .").arg(p + 1).arg(pages.size()));
        QVERIFY2(page.simplified().contains(number), qPrintable(page.right(200)));
        for (const QString& line : page.split(QLatin1Char('\n')))
            if (stakeRow.match(line).hasMatch()) ++rowsOnPages;
    }
    QCOMPARE(rowsOnPages, rows);
    QVERIFY2(pages.back().contains(lastName), qPrintable(lastName));
}

void RoutePaperTest::cancellingThePdfWritesNothingAndKeepsTheOldFile()
{
    const QString pdfPath = dir_.filePath(QStringLiteral("旧的.pdf"));
    const QByteArray old("the old file, kept byte for byte");
    QVERIFY(writeTestFile(pdfPath, old));
    StakePanel& panel = computeStakes(QStringLiteral("0.08"), pdfPath);

    // 取消 once the progress shows; meanwhile the window's own timer keeps
    // ticking, so the window answers while the pages are painted.
    bool cancelled = false;
    int ticks = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        ++ticks;
        auto* progress = panel.window()->findChild<QProgressDialog*>(QString::fromLatin1(tav::kOutputProgress));
        if (progress != nullptr && progress->isVisible() && !cancelled) {
            cancelled = true;
            progress->cancel();
        }
    });
    watch.start(20);
    panel.findChild<QPushButton*>(QStringLiteral("stakePdf"))->click();
    watch.stop();
    QVERIFY(cancelled);
    QVERIFY2(ticks >= 3, qPrintable(QString::number(ticks)));
    QCOMPARE(window_->boxes().seenCount(), 0);
    QCOMPARE(readTestFile(pdfPath), old);
    // Nothing of the abandoned file is left beside it.
    const QStringList left = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : left) QVERIFY2(!name.startsWith(QStringLiteral(".tv")), qPrintable(name));
}

// A stretch from the first K3+095 to the second, both inside the stretch the
// 长链 repeats: the paper's head names each end with its (1) and (2), as 正算
// writes them, so the stretch can be typed again.
void RoutePaperTest::aStretchInTheRepeatIsHeadedWithItsOccurrences()
{
    const QString pdfPath = dir_.filePath(QStringLiteral("重复段.pdf"));
    StakePanel& panel = computeStakes(QStringLiteral("1"), pdfPath, QStringLiteral("K3+095(1)"),
                                      QStringLiteral("K3+095(2)"));
    const int rows = panel.results().model()->rowCount();
    QVERIFY2(rows > 10, qPrintable(QString::number(rows)));
    panel.findChild<QPushButton*>(QStringLiteral("stakePdf"))->click();
    QCOMPARE(window_->boxes().seenCount(), 0);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed: the PDF's pages are not read back");
    const QStringList pages = pdfPages(pdfPath);
    QVERIFY(!pages.isEmpty());
    const QString first = pages.front().simplified();
    QVERIFY2(first.contains(QStringLiteral("桩号范围：K3+095.000(1) — K3+095.000(2)")), qPrintable(first.left(800)));
}

QStringList RoutePaperTest::pdfPages(const QString& pdf)
{
    QProcess reader;
    reader.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!reader.waitForFinished(120000)) qWarning("pdftotext did not finish");
    return QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
}

QTEST_MAIN(RoutePaperTest)
#include "tst_route_paper.moc"
