// The exports as a user reaches them: the four actions in both report boxes'
// menus and on their shortcuts, the clipboard, the point files through the
// save dialog, print and PDF, and the messages when there is nothing to
// export or a file cannot be written. The dialogs are answered by the test.

#include <algorithm>
#include <memory>
#include <optional>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QDate>
#include <QLocale>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPdfWriter>
#include <QAbstractButton>
#include <QPrintPreviewWidget>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QTimer>
#include <QTest>

#include "export_actions.h"
#include "point_files.h"
#include "point_table_text.h"
#include "report_printing.h"
#include "widget_calculator_window.h"
#include "window_under_test.h"

using tav::test::WindowUnderTest;

namespace {

QString qs(const char* utf8) { return QString::fromUtf8(utf8); }

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// The text of a PDF as pdftotext lays it out.
QString pdfText(const QString& path)
{
    QProcess extract;
    extract.start(QStringLiteral(TAVRELOV_PDFTOTEXT), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                                       QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    if (!extract.waitForFinished(60000) || extract.exitCode() != 0) return {};
    return QString::fromUtf8(extract.readAllStandardOutput());
}

QByteArray golden(const char* name) { return readAll(QStringLiteral(TAVRELOV_EXPORT_GOLDEN_DIR "/") + QString::fromLatin1(name)); }

// Runs of blanks as one space, ends trimmed, and radical forms folded: how a
// text extractor's layout and the box compare. The toolkit's PDF maps each
// glyph back to the first character the face gives it, so an ideograph that
// shares its glyph with a radical comes back as the radical: 高 as ⾼ (folded
// by NFKC), 角 as ⻆ and 页 as ⻚ (radical supplement, folded here). And the
// face joins a run of em dashes into three- and two-em dashes.
QString collapsed(const QString& line)
{
    QString text = line.normalized(QString::NormalizationForm_KC);
    text.replace(QChar(0x2EC6), QChar(0x89D2));  // ⻆ 角
    text.replace(QChar(0x2EDA), QChar(0x9875));  // ⻚ 页
    text.replace(QChar(0x2E3B), QString(3, QChar(0x2014)));  // ⸻ ———
    text.replace(QChar(0x2E3A), QString(2, QChar(0x2014)));  // ⸺ ——
    return text.simplified();
}

}  // namespace

class ExportTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void actionsInBothMenusAndWindowWide();
    void nothingToExport_data();
    void nothingToExport();
    void copyAsTable();
    void exportPoints_data();
    void exportPoints();
    void failedWriteKeepsTheOldFileAndTheReports_data();
    void failedWriteKeepsTheOldFileAndTheReports();
    void readOnlyFolder();
    void longestNameIsReplacedAgainAndATrailingDotIsNoSecondDot_data();
    void longestNameIsReplacedAgainAndATrailingDotIsNoSecondDot();
    void printAndPdf_data();
    void printAndPdf();
    void printedFromTheDataNotFromTheBoxes();
    void printRangeAndPreview();
    void defaultPreviewShowsThePagesAndTheirCount();
    void cancelledOutputWritesNothing_data();
    void cancelledOutputWritesNothing();
    void printToFileFailureNamesTheReason();

private:
    // The example with a right turn, calculated; the focus in txtrlt.
    void calculateExample();
    QAction* action(const char* name) { return window_->form().findChild<QAction*>(QString::fromLatin1(name)); }
    void expectWriteFailed(const QString& path, const QString& reason);

    std::unique_ptr<WindowUnderTest> window_;
    std::unique_ptr<QTemporaryDir> folderDir_;
    QDir folder_;
    // What the dialogs were asked and will answer.
    std::optional<tav::SaveFileChoice> saveAnswer_;
    QList<tav::SaveFileRequest> saveRequests_;
    QString printTo_;
    int printerRequests_ = 0;
    // The print dialog's page range (from, to), 0 for all.
    int printFrom_ = 0;
    int printTo2_ = 0;
    bool previewAnswer_ = true;
    int previewRequests_ = 0;
    // The default preview dialog instead of the test's answer.
    bool realPreview_ = false;
};

void ExportTest::init()
{
    folderDir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folderDir_->isValid());
    folder_ = QDir(folderDir_->path());
    window_ = std::make_unique<WindowUnderTest>();
    saveAnswer_.reset();
    saveRequests_.clear();
    printTo_.clear();
    printerRequests_ = 0;
    printFrom_ = printTo2_ = 0;
    previewAnswer_ = true;
    previewRequests_ = 0;
    realPreview_ = false;
    tav::ExportDialogs dialogs;
    dialogs.askSaveFileName = [this](QWidget&, const tav::SaveFileRequest& request) {
        saveRequests_.append(request);
        return saveAnswer_;
    };
    dialogs.askPrinter = [this](QWidget&, QPrinter& printer) {
        ++printerRequests_;
        if (printTo_.isEmpty()) return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printTo_);
        if (printFrom_ > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(printFrom_, printTo2_);
        }
        return true;
    };
    dialogs.showPrintPreview = [this](QWidget& parent, QPrinter& printer,
                                      const std::function<void(QPrinter&)>& paint) {
        ++previewRequests_;
        if (realPreview_) return tav::showPrintPreviewDialog(parent, printer, paint);
        return previewAnswer_;
    };
    tav::attachExportActions(window_->form(), dialogs);
}

void ExportTest::cleanup()
{
    window_->finish();
    window_.reset();
    folderDir_.reset();
}

void ExportTest::calculateExample()
{
    window_->leaveStakeIntervalBox();
    window_->click("opn2");
    window_->click("cmd1");
    QVERIFY(window_->form().lastResult() != nullptr);
    window_->report("txtrlt")->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), window_->report("txtrlt"));
}

void ExportTest::expectWriteFailed(const QString& path, const QString& reason)
{
    window_->boxes().expect(qs(tav::kWriteFailedTitle),
                            QStringLiteral("无法写入文件“%1”：%2").arg(QDir::toNativeSeparators(path), reason));
}

// Each action is in the form (window-wide shortcut) and in both report
// boxes, whose context menu lists the box's actions after the standard ones.
void ExportTest::actionsInBothMenusAndWindowWide()
{
    const QList<std::pair<const char*, QKeySequence>> expected = {
        {tav::kCopyAsTableAction, QKeySequence(QStringLiteral("Ctrl+Shift+C"))},
        {tav::kExportPointsAction, QKeySequence(QStringLiteral("Ctrl+S"))},
        {tav::kPrintReportsAction, QKeySequence(QStringLiteral("Ctrl+P"))},
        {tav::kExportPdfAction, QKeySequence()},
    };
    for (const auto& [name, shortcut] : expected) {
        QAction* found = action(name);
        QVERIFY2(found != nullptr, name);
        QCOMPARE(found->shortcut(), shortcut);
        QCOMPARE(found->shortcutContext(), Qt::WindowShortcut);
        QVERIFY(window_->form().actions().contains(found));
        QVERIFY(window_->report("txtkpt")->actions().contains(found));
        QVERIFY(window_->report("txtrlt")->actions().contains(found));
    }
    QCOMPARE(action(tav::kCopyAsTableAction)->text(), qs("复制为表格"));
    QCOMPARE(action(tav::kExportPointsAction)->text(), qs("导出坐标…"));
    QCOMPARE(action(tav::kPrintReportsAction)->text(), qs("打印…"));
    QCOMPARE(action(tav::kExportPdfAction)->text(), qs("导出 PDF…"));
}

void ExportTest::nothingToExport_data()
{
    QTest::addColumn<QString>("before");
    QTest::newRow("window just opened") << QString();
    QTest::newRow("after a failed press") << QStringLiteral("fail");
    QTest::newRow("after 清屏") << QStringLiteral("clear");
}

// With no completed calculation every action says so and asks nothing; the
// clipboard keeps what it held.
void ExportTest::nothingToExport()
{
    QFETCH(QString, before);
    if (!before.isEmpty()) {
        calculateExample();
        if (before == QStringLiteral("fail")) {
            window_->box("txtR")->setText(QStringLiteral("0"));
            window_->boxes().expect(QStringLiteral("Tavrelov2.0"),
                                    qs("运行时错误 '11':\n\n除数为零\n\n无法计算缓和曲线的内移值 p1、p2 和切线增长值 "
                                       "q1、q2：它们由 交点 半径R、ls1、ls2 算出。半径R 不能为 0。"));
            window_->click("cmd1");
        } else {
            window_->click("cmd2");
        }
        QVERIFY(window_->form().lastResult() == nullptr);
    }
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    saveAnswer_ = tav::SaveFileChoice{folder_.absoluteFilePath(QStringLiteral("never.dat")), 0};
    printTo_ = folder_.absoluteFilePath(QStringLiteral("never.pdf"));

    for (const char* name : {tav::kCopyAsTableAction, tav::kExportPointsAction, tav::kPrintReportsAction,
                             tav::kExportPdfAction}) {
        window_->boxes().expect(qs(tav::kNothingToExportTitle), qs(tav::kNothingToExportText));
        action(name)->trigger();
        QCoreApplication::processEvents();
    }
    QCOMPARE(saveRequests_.size(), 0);
    QCOMPARE(printerRequests_, 0);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
    QVERIFY(folder_.isEmpty());
}

// Ctrl+Shift+C in a report box puts the example's table on the clipboard as
// tab-separated text and as HTML: the golden texts of the writers.
void ExportTest::copyAsTable()
{
    calculateExample();
    QTest::keyClick(window_->report("txtrlt"), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    QVERIFY(copied != nullptr);
    QCOMPARE(copied->text().toUtf8(), golden("example_right_clipboard.tsv"));
    QVERIFY(copied->hasHtml());
    QCOMPARE(copied->html().toUtf8(), golden("example_right_clipboard.html"));
    QVERIFY(copied->text().contains(qs("\nZH K3+217.403\t4040725.774\t495540.975\t")));
}

void ExportTest::exportPoints_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("goldenFile");
    QTest::newRow("CASS by its filter") << 0 << "points" << "points.dat" << "example_right.dat";
    QTest::newRow("CSV by its filter") << 1 << "points" << "points.csv" << "example_right.csv";
    QTest::newRow("point file by its filter") << 2 << "points" << "points.txt" << "example_right.txt";
    QTest::newRow("a typed .csv over the CASS filter") << 0 << "points.csv" << "points.csv" << "example_right.csv";
    QTest::newRow("a typed .TXT over the CSV filter") << 1 << "P.TXT" << "P.TXT" << "example_right.txt";
    QTest::newRow("another extension keeps the filter") << 2 << "points.pts" << "points.pts" << "example_right.txt";
}

// Ctrl+S asks for a file name with the three formats and writes the chosen
// one; the reports stay in their boxes.
void ExportTest::exportPoints()
{
    QFETCH(int, filter);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QString, goldenFile);
    calculateExample();
    const QString mainPoints = window_->reportText("txtkpt");
    const QString table = window_->reportText("txtrlt");

    saveAnswer_ = tav::SaveFileChoice{folder_.absoluteFilePath(typed), filter};
    QTest::keyClick(window_->report("txtrlt"), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(saveRequests_.size(), 1);
    QCOMPARE(saveRequests_.front().filters.size(), 3);
    QVERIFY(saveRequests_.front().filters.at(0).contains(QStringLiteral("*.dat")));
    QVERIFY(saveRequests_.front().suggestedPath.endsWith(qs("×高速公路×段.dat")));

    QCOMPARE(readAll(folder_.absoluteFilePath(written)), golden(goldenFile.toLatin1().constData()));
    QCOMPARE(folder_.entryList(QDir::Files | QDir::Hidden), QStringList{written});
    QCOMPARE(window_->reportText("txtkpt"), mainPoints);
    QCOMPARE(window_->reportText("txtrlt"), table);

    // The next save starts in the same folder, with the format used.
    saveAnswer_.reset();
    QTest::keyClick(window_->report("txtkpt"), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(saveRequests_.size(), 2);
    QCOMPARE(QFileInfo(saveRequests_.back().suggestedPath).absolutePath(), folder_.absolutePath());
    QCOMPARE(saveRequests_.back().selectedFilter, filter);
}

void ExportTest::failedWriteKeepsTheOldFileAndTheReports_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("oldFile");
    QTest::newRow("a path that is a folder") << "folder.dat" << "目标是文件夹" << false;
    QTest::newRow("a folder that does not exist") << "missing/points.dat" << "文件夹不存在" << false;
    QTest::newRow("a name longer than the folder takes") << QString(252, u'a') + QStringLiteral(".dat")
                                                         << "文件名太长" << false;
}

// A file that cannot be written is named in a message with the reason; an
// earlier file of that name, the reports and the result stay.
void ExportTest::failedWriteKeepsTheOldFileAndTheReports()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QFETCH(bool, oldFile);
    calculateExample();
    QVERIFY(folder_.mkdir(QStringLiteral("folder.dat")));
    const QString path = folder_.absoluteFilePath(name);
    if (oldFile) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the old file\r\n");
    }
    const QString mainPoints = window_->reportText("txtkpt");
    const QString table = window_->reportText("txtrlt");

    saveAnswer_ = tav::SaveFileChoice{path, 0};
    expectWriteFailed(path, reason);
    QTest::keyClick(window_->report("txtrlt"), Qt::Key_S, Qt::ControlModifier);
    QTRY_COMPARE(window_->boxes().seenCount(), 2);  // the turn prompt, then this

    if (oldFile) QCOMPARE(readAll(path), QByteArray("the old file\r\n"));
    QVERIFY(QFileInfo(folder_.absoluteFilePath(QStringLiteral("folder.dat"))).isDir());
    QCOMPARE(folder_.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
             oldFile ? 2 : 1);
    QCOMPARE(window_->reportText("txtkpt"), mainPoints);
    QCOMPARE(window_->reportText("txtrlt"), table);
    QVERIFY(window_->form().lastResult() != nullptr);
}

// A folder whose mode has no write bit for its owner is read-only for every
// user, root included.
void ExportTest::readOnlyFolder()
{
    calculateExample();
    const QString locked = folder_.absoluteFilePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkdir(locked));
    const QString path = locked + QStringLiteral("/points.csv");
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    saveAnswer_ = tav::SaveFileChoice{path, 1};
    expectWriteFailed(path, qs("只读文件夹"));
    QTest::keyClick(window_->report("txtrlt"), Qt::Key_S, Qt::ControlModifier);
    QTRY_COMPARE(window_->boxes().seenCount(), 2);
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(readAll(path), QByteArray("old"));
}

void ExportTest::printAndPdf_data()
{
    QTest::addColumn<bool>("printer");
    QTest::newRow("导出 PDF…") << false;
    QTest::newRow("打印… to a PDF printer") << true;
}

// Both reports on A4 pages: a PDF that holds every line of both boxes, the
// head line and the page numbers, read back with pdftotext.
void ExportTest::printAndPdf()
{
    QFETCH(bool, printer);
    const QString pdftotext = QStringLiteral(TAVRELOV_PDFTOTEXT);
    if (pdftotext.isEmpty()) QFAIL("pdftotext not found: install poppler-utils (scripts/install-deps test)");
    calculateExample();

    const QString path = folder_.absoluteFilePath(QStringLiteral("reports.pdf"));
    if (printer) {
        printTo_ = path;
        QTest::keyClick(window_->report("txtrlt"), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(printerRequests_, 1);
    } else {
        saveAnswer_ = tav::SaveFileChoice{folder_.absoluteFilePath(QStringLiteral("reports")), 0};
        action(tav::kExportPdfAction)->trigger();
        QCOMPARE(saveRequests_.size(), 1);
    }
    const QByteArray pdf = readAll(path);
    QVERIFY2(pdf.startsWith("%PDF-"), "not a PDF");
    QCOMPARE(folder_.entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("reports.pdf")});
    QCOMPARE(previewRequests_, printer ? 1 : 0);

    const QString text = pdfText(path);
    QVERIFY(!text.isEmpty());
    QStringList extracted;
    for (const QString& line : text.split(u'\n')) extracted.append(collapsed(line));

    // Every row of the point table, as the CSV holds it (coordinates to three
    // decimals, K-form names), is one printed line: the name, X, Y, the
    // packed azimuth and the side stakes.
    const QStringList csv = QString::fromUtf8(golden("example_right.csv")).remove(QChar(0xFEFF)).split(QStringLiteral("\r\n"));
    int compared = 0;
    for (qsizetype i = 1; i < csv.size(); ++i) {
        if (csv[i].isEmpty()) continue;
        QStringList cells = csv[i].split(u',');
        cells.removeAt(4);  // the degree-minute-second azimuth is not printed
        const QString line = collapsed(cells.join(u' '));
        QVERIFY2(extracted.contains(line), qPrintable(QStringLiteral("missing in the PDF: ") + line));
        ++compared;
    }
    QVERIFY(compared > 120);
    // The named points with their K-form chainages and coordinates, the
    // elements to three decimals.
    for (const char* line : {"ZH K3+217.403 4040725.774 495540.975", "HY K3+397.403 4040903.412 495569.706",
                             "YH K3+874.184 4041333.089 495767.598", "HZ K3+994.184 4041426.031 495843.479",
                             "p1 1.227 p2 0.545", "q1 89.980 q2 59.994", "T1 411.230 T2 383.572",
                             "Ly 476.782 L 776.782", "E 47.127"}) {
        QVERIFY2(extracted.contains(collapsed(qs(line))), line);
    }
    const int pages = static_cast<int>(text.count(u'\f')) + (text.endsWith(u'\f') ? 0 : 1);
    QVERIFY(pages >= 2);
    QVERIFY(extracted.contains(collapsed(QStringLiteral("第 1 页，共 %1 页").arg(pages))));
    QVERIFY(extracted.contains(collapsed(QStringLiteral("第 %1 页，共 %1 页").arg(pages))));
    const QString head = collapsed(qs("×高速公路×段    计算：×××    日期：") +
                                   QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
    QCOMPARE(extracted.filter(head).size(), pages);

    // On paper the stake table's columns line up: in every stake line, on
    // every page, the decimal mark of each coordinate and azimuth stands at
    // the same place (read from the words' boxes; the face is fixed-width).
    QProcess boxes;
    boxes.start(pdftotext, {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    QVERIFY(boxes.waitForFinished(20000));
    const QString words = QString::fromUtf8(boxes.readAllStandardOutput());
    const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    const QRegularExpression chainage(QStringLiteral("^K\\d+\\+\\d{3}$"));
    // The words of each printed line, by page and top edge, left to right.
    struct Word {
        double left = 0;
        double right = 0;
        QString text;
    };
    QMap<QPair<int, QString>, QList<Word>> printedLines;
    int page = 0;
    for (const QString& htmlLine : words.split(u'\n')) {
        if (htmlLine.contains(QStringLiteral("<page "))) ++page;
        const QRegularExpressionMatch w = word.match(htmlLine);
        if (!w.hasMatch()) continue;
        printedLines[{page, w.captured(2)}].append({w.captured(1).toDouble(), w.captured(3).toDouble(), w.captured(4)});
    }
    QList<QList<double>> marks(7);
    int stakeLines = 0;
    for (QList<Word>& line : printedLines) {
        std::sort(line.begin(), line.end(), [](const Word& a, const Word& b) { return a.left < b.left; });
        if (line.size() != 8 || !chainage.match(line.front().text).hasMatch()) continue;
        ++stakeLines;
        for (qsizetype c = 1; c < line.size(); ++c) {
            const Word& figure = line[c];
            const qsizetype dot = figure.text.indexOf(u'.');
            marks[c - 1].append(dot < 0 ? figure.right
                                        : figure.left + (figure.right - figure.left) * static_cast<double>(dot) /
                                                            static_cast<double>(figure.text.size()));
        }
    }
    QVERIFY(stakeLines > 100);
    for (qsizetype c = 0; c < marks.size(); ++c) {
        QCOMPARE(marks[c].size(), stakeLines);
        const auto [low, high] = std::minmax_element(marks[c].begin(), marks[c].end());
        QVERIFY2(*high - *low < 0.5, qPrintable(QStringLiteral("column %1 wanders by %2 pt").arg(c + 2).arg(*high - *low)));
    }
}

void ExportTest::longestNameIsReplacedAgainAndATrailingDotIsNoSecondDot_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    // 250 bytes: the name the window suggests for a Chinese project name of
    // about 83 characters. A temporary name longer than the target's made a
    // second save of it fail.
    const QString chinese = QString(82, QChar(0x6869)) + QStringLiteral(".dat");  // 桩 x 82
    QTest::newRow("250-byte name") << chinese << chinese;
    QTest::newRow("255-byte name") << QString(251, u'a') + QStringLiteral(".dat")
                                   << QString(251, u'a') + QStringLiteral(".dat");
    QTest::newRow("a trailing dot") << QStringLiteral("name.") << QStringLiteral("name.dat");
    QTest::newRow("trailing dots") << QStringLiteral("name...") << QStringLiteral("name.dat");
    QTest::newRow("its own extension and a dot") << QStringLiteral("name.csv.") << QStringLiteral("name.csv");
}

// The same name saved twice: both saves write the whole file; a name typed
// with a trailing dot gets one dot before the extension.
void ExportTest::longestNameIsReplacedAgainAndATrailingDotIsNoSecondDot()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    calculateExample();
    if (typed.startsWith(QChar(0x6869))) QCOMPARE(typed.toUtf8().size(), 250);
    saveAnswer_ = tav::SaveFileChoice{folder_.absoluteFilePath(typed), 0};
    const QString path = folder_.absoluteFilePath(written);
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the old file\r\n");
    }
    for (int save = 0; save < 2; ++save) {
        action(tav::kExportPointsAction)->trigger();
        // The whole file, as the point file writer makes it (its golden
        // files are checked in the point file tests).
        const auto format = written.endsWith(QStringLiteral(".csv")) ? tav::PointFileFormat::Csv : tav::PointFileFormat::Cass;
        const std::string whole = tav::pointFile(format, *window_->form().lastResult(),
                                                 window_->form().calculatorWindow().decimalSeparator());
        QCOMPARE(readAll(path), QByteArray::fromStdString(whole));
        QCOMPARE(folder_.entryList(QDir::Files | QDir::Hidden), QStringList{written});
    }
}

// What is printed is the press's numbers: a stray key in the box and the
// reports of an earlier press in it change nothing on paper.
void ExportTest::printedFromTheDataNotFromTheBoxes()
{
    calculateExample();
    window_->click("cmd1");  // a second press: both reports twice in the boxes
    QPlainTextEdit* table = window_->report("txtrlt");
    QString boxText = table->toPlainText();
    QVERIFY(boxText.contains(QStringLiteral("495504.372")));
    boxText.replace(QStringLiteral("495504.372"), QStringLiteral("495504.3729"));
    table->setPlainText(boxText);

    const QString path = folder_.absoluteFilePath(QStringLiteral("reports.pdf"));
    saveAnswer_ = tav::SaveFileChoice{path, 0};
    action(tav::kExportPdfAction)->trigger();
    const QString text = pdfText(path);
    QVERIFY(!text.isEmpty());
    QVERIFY(!text.contains(QStringLiteral("495504.3729")));
    QVERIFY(text.contains(QStringLiteral("495504.372")));
    QStringList extracted;
    for (const QString& line : text.split(u'\n')) extracted.append(collapsed(line));
    QCOMPARE(extracted.filter(collapsed(qs("×高速公路×段 逐桩坐标"))).size(), 1);
    QCOMPARE(extracted.filter(collapsed(qs("×高速公路×段 主点要素"))).size(), 1);
    // Trailing zeros are kept beside K-form chainages.
    QVERIFY(extracted.contains(collapsed(qs("K2+850 4040361.619 495492.230 7.3727 4040363.245 495480.089 "
                                            "4040359.994 495504.372"))));
}

// 打印… shows the preview first; declining it asks for no printer. The
// print dialog's page range prints those pages only, numbered as in the
// whole.
void ExportTest::printRangeAndPreview()
{
    calculateExample();
    const QString path = folder_.absoluteFilePath(QStringLiteral("range.pdf"));
    printTo_ = path;
    previewAnswer_ = false;
    action(tav::kPrintReportsAction)->trigger();
    QCOMPARE(previewRequests_, 1);
    QCOMPARE(printerRequests_, 0);
    QVERIFY(!QFile::exists(path));

    previewAnswer_ = true;
    action(tav::kPrintReportsAction)->trigger();
    const QString whole = pdfText(path);
    const int pages = static_cast<int>(whole.count(u'\f'));
    QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));

    printFrom_ = 2;
    printTo2_ = 3;
    action(tav::kPrintReportsAction)->trigger();
    const QString part = pdfText(path);
    QCOMPARE(static_cast<int>(part.count(u'\f')), 2);
    QStringList extracted;
    for (const QString& line : part.split(u'\n')) extracted.append(collapsed(line));
    QVERIFY(extracted.contains(collapsed(QStringLiteral("第 2 页，共 %1 页").arg(pages))));
    QVERIFY(extracted.contains(collapsed(QStringLiteral("第 3 页，共 %1 页").arg(pages))));
    QVERIFY(!extracted.contains(collapsed(QStringLiteral("第 1 页，共 %1 页").arg(pages))));
}

// The preview dialog shows the printed pages of the press, with their count;
// its buttons are 打印… and 取消.
void ExportTest::defaultPreviewShowsThePagesAndTheirCount()
{
    calculateExample();
    const tav::PrintedReports reports = tav::printedReports(*window_->form().lastResult(), ".", QStringLiteral("today"));
    QPrinter printer(QPrinter::HighResolution);
    int painted = 0;
    const std::unique_ptr<QDialog> dialog =
        tav::makePrintPreviewDialog(window_->form(), printer, [&](QPrinter& shown) {
            ++painted;
            tav::paintReports(shown, reports);
        });
    auto* preview = dialog->findChild<QPrintPreviewWidget*>(QStringLiteral("printPreview"));
    QVERIFY(preview != nullptr);
    QVERIFY(painted >= 1);
    QTemporaryDir dir;
    QPdfWriter counted(dir.filePath(QStringLiteral("count.pdf")));
    const int pages = tav::reportPageCount(counted, reports);
    QVERIFY(pages >= 3);
    QCOMPARE(preview->pageCount(), pages);
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("printPreviewPages"))->text(),
             QStringLiteral("共 %1 页").arg(pages));
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    QVERIFY(buttons != nullptr);
    QStringList texts;
    for (QAbstractButton* button : buttons->buttons()) texts.append(button->text());
    texts.sort();
    QCOMPARE(texts, (QStringList{qs("取消"), qs("打印…")}));
}

void ExportTest::cancelledOutputWritesNothing_data()
{
    QTest::addColumn<bool>("printer");
    QTest::newRow("导出 PDF…") << false;
    QTest::newRow("打印… to a file") << true;
}

// 取消 in the progress of a long table writes nothing: the old file stays
// byte for byte, no temporary file is left, and nothing is said.
void ExportTest::cancelledOutputWritesNothing()
{
    QFETCH(bool, printer);
    window_->box("txts")->setText(QStringLiteral("1"));
    calculateExample();
    const QString path = folder_.absoluteFilePath(QStringLiteral("reports.pdf"));
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the old PDF");
    }
    bool cancelled = false;
    // The first event round of the output presses 取消.
    QTimer::singleShot(0, [this, &cancelled] {
        auto* progress = window_->form().findChild<QProgressDialog*>(QString::fromLatin1(tav::kOutputProgress));
        if (progress == nullptr) return;
        progress->cancel();
        cancelled = true;
    });
    if (printer) {
        printTo_ = path;
        action(tav::kPrintReportsAction)->trigger();
    } else {
        saveAnswer_ = tav::SaveFileChoice{path, 0};
        action(tav::kExportPdfAction)->trigger();
    }
    QVERIFY(cancelled);
    QCOMPARE(readAll(path), QByteArray("the old PDF"));
    QCOMPARE(folder_.entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("reports.pdf")});
    QCOMPARE(window_->form().findChildren<QProgressDialog*>().size(), 0);
}

// Print to a file that cannot be written: 打印失败 with the path and the
// reason, the old file kept.
void ExportTest::printToFileFailureNamesTheReason()
{
    calculateExample();
    printTo_ = folder_.absoluteFilePath(QStringLiteral("missing/reports.pdf"));
    window_->boxes().expect(qs(tav::kPrintFailedTitle),
                            QStringLiteral("无法打印到“%1”：%2").arg(printTo_, qs("文件夹不存在")));
    action(tav::kPrintReportsAction)->trigger();
    QTRY_COMPARE(window_->boxes().seenCount(), 2);

    const QString path = folder_.absoluteFilePath(QStringLiteral("kept.pdf"));
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the old PDF");
    }
    const QString chattr = QStandardPaths::findExecutable(QStringLiteral("chattr"));
    if (chattr.isEmpty() || QProcess::execute(chattr, {QStringLiteral("+i"), path}) != 0) {
        QSKIP("chattr +i is not allowed here: the immutable case needs root on a file system with attributes");
    }
    printTo_ = path;
    window_->boxes().expect(qs(tav::kPrintFailedTitle), QStringLiteral("无法打印到“%1”：%2").arg(path, qs("没有权限")));
    action(tav::kPrintReportsAction)->trigger();
    QTRY_COMPARE(window_->boxes().seenCount(), 3);
    QProcess::execute(chattr, {QStringLiteral("-i"), path});
    QCOMPARE(readAll(path), QByteArray("the old PDF"));
    QCOMPARE(folder_.entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kept.pdf")});
}

QTEST_MAIN(ExportTest)
#include "tst_export.moc"
