// Random use of the route window (路线) on a real X server, as a surveyor's
// hands give it: a seeded sequence of cells typed (numbers, K-form
// chainages, full-width and CJK texts, very long texts), blocks selected,
// pasted (a design table with its head, a design sheet with its two-row
// merged head, roads of up to tens of thousands of rows, spreadsheet cells
// holding line breaks, texts of no table at all), cleared, rows inserted and
// deleted, undone and redone; good and hostile files opened (truncated,
// binary, GB18030, a cell of megabytes, a file past the size bound, a named
// pipe, a folder, LandXML whole, cut or with nested entities); the result
// tabs switched, their boxes filled, computed, copied and exported; the
// table saved and the road exported; the window closed and opened again;
// and at the end the program quit as a user quits it, so the windows go as
// they go at every exit.
//
// Every dialog is answered through RouteWindowDialogs, with files in a
// temporary folder; the window's message boxes are answered as a user
// answers them. It fails when the window dies (a crash, or a sanitizer's
// report in the sanitizer build), when its event loop does not answer for
// two seconds, when a dialog opens that RouteWindowDialogs does not answer,
// or when a saved JD table does not read back: read with the JD table
// reader, a table the grid reads without problems must give the same rows
// and values (and the design's check values) that the grid gave, and one
// with problems must give the same cell texts in the same rows, as the
// window shows it when opened again. A LandXML export must read back with
// as many elements of the same lengths.
//
// usage: tavrelov_route_random_use [--seed N] [--seconds S] [--steps N]
//   (under tests/x11/run-under-xvfb; TAVRELOV_ROUTE_FILES names the folder
//   of the fixtures, set by the test command)

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QInputMethodEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

#include "export_actions.h"
#include "form1.h"
#include "element_grid.h"
#include "jd_grid_table.h"
#include "jd_table_file.h"
#include "landxml_read.h"
#include "random_run.h"
#include "route_computation.h"
#include "route_window.h"
#include "table_cells.h"
#include "text_encoding.h"
#include "window_features.h"

namespace {

using tav::random_run::Options;
using tav::random_run::StepLog;
using tav::route_window::RouteWindow;

// Two seconds; three times that in the sanitizer build, whose every step
// (a file of megabytes read among them) runs several times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr auto kAnswerLimit = std::chrono::seconds(6);
#else
constexpr auto kAnswerLimit = std::chrono::seconds(2);
#endif

// The grids as they stood when a JD table was written, with the check values
// the window writes with them.
struct GridSnapshot {
    QList<QStringList> jd;
    QList<QStringList> equations;
    // The design's check values each JD grid row carries (none for a row
    // typed or pasted without them).
    QList<std::vector<tav::route::JdCheck>> checks;
    // A road by its elements: the 线元 grid's rows, written as a 线元表.
    bool elements = false;
    QList<QStringList> elementRows;
};

// A file being written: its bytes before, to tell a write from a refusal.
struct PendingWrite {
    QString path;
    bool existed = false;
    QByteArray before;
};

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

PendingWrite pendingWrite(const QString& path)
{
    PendingWrite write;
    write.path = path;
    write.existed = QFileInfo(path).isFile();
    write.before = fileBytes(path);
    return write;
}

// True when the file was written since: it is there and its bytes changed.
bool written(const PendingWrite& write)
{
    if (!QFileInfo(write.path).isFile()) return false;
    return !write.existed || fileBytes(write.path) != write.before;
}

// Blanks around a cell as the file reader and the grid both drop them.
QString trimmedCell(const QString& cell)
{
    qsizetype first = 0;
    qsizetype last = cell.size();
    const auto blank = [](QChar c) {
        return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == QChar(0x00A0) || c == QChar(0x3000);
    };
    while (first < last && blank(cell[first])) ++first;
    while (last > first && blank(cell[last - 1])) --last;
    return cell.mid(first, last - first);
}

// The rows that hold anything (a row of dashes, as a design table rules a
// line, holds nothing), their cells trimmed and cut to `columns`.
QList<QStringList> meaningfulRows(const QList<QStringList>& rows, qsizetype columns)
{
    QList<QStringList> kept;
    for (const QStringList& row : rows) {
        QStringList cells;
        std::vector<std::string> texts;
        for (qsizetype c = 0; c < columns; ++c) {
            cells.append(c < row.size() ? trimmedCell(row[c]) : QString());
            texts.push_back(cells.back().toStdString());
        }
        if (!tav::route::isEmptyRow(texts)) kept.append(cells);
    }
    return kept;
}

// The same cell texts, or the same figures: a row unchanged since it was
// read is written as its file had it (3422439.830 where the grid shows
// 3422439.83).
bool sameCells(const QStringList& a, const QStringList& b)
{
    if (a.size() != b.size()) return false;
    for (qsizetype c = 0; c < a.size(); ++c) {
        if (a[c] == b[c]) continue;
        const std::string x = a[c].toStdString();
        const std::string y = b[c].toStdString();
        const std::optional<double> nx = tav::route::readNumber(x), ny = tav::route::readNumber(y);
        const std::optional<double> kx = tav::route::readChainage(x), ky = tav::route::readChainage(y);
        if (!((nx && ny && *nx == *ny) || (kx && ky && *kx == *ky))) return false;
    }
    return true;
}

template <typename Row>
std::vector<Row> gridRows(const QList<QStringList>& cells)
{
    std::vector<Row> rows;
    for (const QStringList& line : cells) {
        Row row;
        for (std::size_t c = 0; c < row.size() && c < static_cast<std::size_t>(line.size()); ++c)
            row[c] = line[static_cast<qsizetype>(c)].toStdString();
        rows.push_back(std::move(row));
    }
    return rows;
}

template <typename Row>
QList<QStringList> cellsOf(const std::vector<Row>& rows)
{
    QList<QStringList> cells;
    for (const Row& row : rows) {
        QStringList line;
        for (const std::string& cell : row) line.append(QString::fromStdString(cell));
        cells.append(line);
    }
    return cells;
}

bool sameNumber(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool sameOptional(const std::optional<double>& a, const std::optional<double>& b)
{
    return a.has_value() == b.has_value() && (!a || sameNumber(*a, *b));
}

QString describeRow(const tav::route::JdRow& row)
{
    return QStringLiteral("%1 (%2, %3)")
        .arg(QString::fromStdString(row.name))
        .arg(row.point.x, 0, 'g', 17)
        .arg(row.point.y, 0, 'g', 17);
}

// Why the JD table file at `path` does not read back to the grids it was
// written from; empty when it does.
QString tableReadBackFault(const QString& path, const GridSnapshot& snapshot)
{
    using namespace tav;
    if (snapshot.elements) {
        // As many elements read back as the grid holds rows.
        const route::JdTableReading back = route::readJdTableFile(QFile::encodeName(path).toStdString());
        for (const route::RouteProblem& problem : back.problems)
            if (problem.kind == route::ProblemKind::UnreadableFile || problem.kind == route::ProblemKind::UnknownEncoding ||
                problem.kind == route::ProblemKind::MissingColumn)
                return QStringLiteral("a 线元表 written cannot be opened again: %1")
                    .arg(QString::fromStdString(route::problemText(problem)));
        // A file of more problems than the reader reports is read up to
        // there, as the reader says.
        for (const route::RouteProblem& problem : back.problems)
            if (problem.kind == route::ProblemKind::ReadingStopped) return {};
        const qsizetype want = meaningfulRows(snapshot.elementRows, route_window::kElementGridColumns).size();
        const auto got = static_cast<qsizetype>(back.elementTexts.size());
        if (want != got) return QStringLiteral("%1 element rows written, %2 read back").arg(want).arg(got);
        return {};
    }
    const route_window::JdGridReading grid = route_window::readJdGrid(
        gridRows<route_window::JdGridRow>(snapshot.jd), gridRows<route_window::EquationGridRow>(snapshot.equations));
    if (grid.problems.empty() && grid.equationProblems.empty()) {
        // Written from its values: the same values, row for row.
        const route::JdTableReading back = route::readJdTableFile(QFile::encodeName(path).toStdString());
        // Fewer than three points is the route's verdict on the grid too.
        for (const route::RouteProblem& problem : back.problems)
            if (problem.severity == route::Severity::Error && problem.kind != route::ProblemKind::TooFewRows)
                return QStringLiteral("a table the grid reads without problems reads back with an error: %1")
                    .arg(QString::fromStdString(route::problemText(problem)));
        const std::vector<route::JdRow>& want = grid.table.rows;
        const std::vector<route::JdRow>& got = back.table.rows;
        if (want.size() != got.size())
            return QStringLiteral("%1 rows written, %2 read back").arg(want.size()).arg(got.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            const route::JdRow& w = want[i];
            const route::JdRow& g = got[i];
            // A row without a name is named by the file reader (BP, JD2,
            // EP), as the grid's reader leaves it: the same road.
            const bool sameName = w.name == g.name || tav::route::isEmptyCell(w.name);
            const bool same = sameName && sameNumber(w.point.x, g.point.x) && sameNumber(w.point.y, g.point.y) &&
                              sameOptional(w.chainage, g.chainage) && sameNumber(w.radius, g.radius) &&
                              sameOptional(w.ls1, g.ls1) && sameOptional(w.ls2, g.ls2) && sameOptional(w.a1, g.a1) &&
                              sameOptional(w.a2, g.a2);
            if (!same)
                return QStringLiteral("row %1 written as %2 reads back as %3").arg(i + 1).arg(describeRow(w), describeRow(g));
            const std::vector<route::JdCheck> checks = snapshot.checks.value(w.sourceRow - 1);
            if (checks.size() != g.checks.size())
                return QStringLiteral("the check values of row %1 (%2) do not read back: %3 written, %4 read")
                    .arg(i + 1)
                    .arg(QString::fromStdString(w.name))
                    .arg(checks.size())
                    .arg(g.checks.size());
            for (std::size_t c = 0; c < checks.size(); ++c)
                if (checks[c].column != g.checks[c].column || checks[c].value != g.checks[c].value ||
                    checks[c].turn != g.checks[c].turn)
                    return QStringLiteral("check value %1 of row %2 (%3) written as %4 %5 (turn %6) reads back as %7 %8 "
                                          "(turn %9)")
                        .arg(c + 1)
                        .arg(i + 1)
                        .arg(QString::fromStdString(w.name),
                             QString::fromStdString(route::columnHeading(checks[c].column)))
                        .arg(checks[c].value, 0, 'g', 17)
                        .arg(checks[c].turn)
                        .arg(QString::fromStdString(route::columnHeading(g.checks[c].column)))
                        .arg(g.checks[c].value, 0, 'g', 17)
                        .arg(g.checks[c].turn);
        }
        if (grid.table.equations.size() != back.table.equations.size())
            return QStringLiteral("%1 断链 written, %2 read back")
                .arg(grid.table.equations.size())
                .arg(back.table.equations.size());
        for (std::size_t i = 0; i < grid.table.equations.size(); ++i) {
            const route::StationEquation& w = grid.table.equations[i];
            const route::StationEquation& g = back.table.equations[i];
            if (!sameNumber(w.back, g.back) || !sameNumber(w.ahead, g.ahead) || trimmedCell(QString::fromStdString(w.note)) != trimmedCell(QString::fromStdString(g.note)))
                return QStringLiteral("断链 %1 does not read back").arg(i + 1);
        }
        return {};
    }
    // Written as typed: the same texts in the same cells, as the window
    // shows them when the file is opened again.
    const route::JdTableReading back = route::readJdTableFile(QFile::encodeName(path).toStdString());
    for (const route::RouteProblem& problem : back.problems)
        if (problem.kind == route::ProblemKind::UnreadableFile || problem.kind == route::ProblemKind::UnknownEncoding ||
            problem.kind == route::ProblemKind::MissingColumn)
            return QStringLiteral("a table written as typed cannot be opened again: %1")
                .arg(QString::fromStdString(route::problemText(problem)));
    const route_window::JdGridTexts typed = route_window::jdGridTextsAsTyped(back);
    // A file of more problems than the reader reports is read up to there,
    // as the reader says (its last problem); the rows read must be the
    // rows written.
    bool stopped = false;
    for (const route::RouteProblem& problem : back.problems)
        stopped = stopped || problem.kind == route::ProblemKind::ReadingStopped;
    const QList<QStringList> wantJd = meaningfulRows(snapshot.jd, route_window::kJdGridColumns);
    const QList<QStringList> gotJd = meaningfulRows(cellsOf(typed.jdRows), route_window::kJdGridColumns);
    const QList<QStringList> wantEq = meaningfulRows(snapshot.equations, route_window::kEquationGridColumns);
    const QList<QStringList> gotEq = meaningfulRows(cellsOf(typed.equationRows), route_window::kEquationGridColumns);
    for (const auto& [want, got, what] : {std::tuple{&wantJd, &gotJd, QStringLiteral("JD")},
                                          std::tuple{&wantEq, &gotEq, QStringLiteral("断链")}}) {
        const qsizetype compared = stopped ? std::min(want->size(), got->size()) : std::max(want->size(), got->size());
        for (qsizetype r = 0; r < compared; ++r) {
            const QString wanted = r < want->size() ? (*want)[r].join(u'|') : QStringLiteral("(none)");
            const QString read = r < got->size() ? (*got)[r].join(u'|') : QStringLiteral("(none)");
            if (wanted != read && !(r < want->size() && r < got->size() && sameCells((*want)[r], (*got)[r])))
                return QStringLiteral("%1 rows written as typed: %2, read back: %3; the first that differs, row %4, "
                                      "written “%5” reads back as “%6”")
                    .arg(what)
                    .arg(want->size())
                    .arg(got->size())
                    .arg(r + 1)
                    .arg(wanted.left(300), read.left(300));
        }
    }
    return {};
}

// Why the LandXML file does not read back to the alignment written; empty
// when it does.
QString landXmlReadBackFault(const QString& path, const tav::route::Alignment& written)
{
    const tav::route::LandXmlRead back = tav::route::readLandXmlFile(QFile::encodeName(path).toStdString());
    if (!back.contents)
        return QStringLiteral("the exported LandXML does not read back: %1")
            .arg(QString::fromStdString(tav::route::landXmlFailureText(*back.failure)));
    const tav::route::Alignment& got = back.contents->alignments.front().alignment;
    if (got.elements.size() != written.elements.size())
        return QStringLiteral("%1 elements exported, %2 read back").arg(written.elements.size()).arg(got.elements.size());
    for (std::size_t i = 0; i < got.elements.size(); ++i)
        if (std::abs(got.elements[i].length - written.elements[i].length) > 1e-6 * std::max(1.0, written.elements[i].length))
            return QStringLiteral("element %1 exported %2 m long reads back %3 m")
                .arg(i + 1)
                .arg(written.elements[i].length, 0, 'f', 6)
                .arg(got.elements[i].length, 0, 'f', 6);
    return {};
}

// The fixtures and the files made for the run: good tables and hostile ones.
struct Files {
    QStringList tables;      // to open in the window
    QStringList pointFiles;  // to open in 反算
    QStringList listFiles;   // to open in 正算
    QString goodTable;       // the design table, whose text is also pasted
    QString twoRowHead;      // the design sheet with its two-row head
};

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every file the window opens is a copy in the run's own folder: 保存
// writes back to the file opened, never to a fixture.
Files makeFiles(const QString& fixtures, const QString& routeData, const QDir& work)
{
    const auto copied = [&work](const QString& from) {
        const QString to = work.filePath(QFileInfo(from).fileName());
        QFile::remove(to);
        if (!QFile::copy(from, to)) std::fprintf(stderr, "cannot copy %s\n", from.toLocal8Bit().constData());
        return to;
    };
    Files files;
    files.goodTable = copied(QDir(routeData).filePath(QStringLiteral("data/design_table.csv")));
    files.twoRowHead = copied(QDir(fixtures).filePath(QStringLiteral("design_sheet_two_row_head.csv")));
    files.tables << files.goodTable << files.twoRowHead;
    for (const char* name : {"design_sheet_gb18030.csv", "truncated.csv", "binary.csv", "truncated.xml", "entities.xml"})
        files.tables << copied(QDir(fixtures).filePath(QString::fromLatin1(name)));
    for (const char* name : {"golden_every_kind.xml", "design_program_us_survey_feet.xml",
                             "design_program_degrees_clockwise.xml", "design_program_grads_compound_kink.xml"})
        files.tables << copied(QDir(routeData).filePath(QStringLiteral("landxml/") + QString::fromLatin1(name)));

    // A cell of four megabytes in an otherwise good table.
    QByteArray huge = fileBytes(files.goodTable);
    const qsizetype cut = huge.indexOf("\nJD3,");
    huge.insert(cut + 1, QByteArray("JD2x,") + QByteArray(4 * 1024 * 1024, '7') + "\n");
    writeBytes(work.filePath(QStringLiteral("huge_cell.csv")), huge);
    files.tables << work.filePath(QStringLiteral("huge_cell.csv"));
    // Past the size bound, as a sparse file: refused by its size alone.
    {
        QFile large(work.filePath(QStringLiteral("too_large.csv")));
        if (large.open(QIODevice::WriteOnly)) large.resize(static_cast<qint64>(tav::route::kMaxJdTableFileBytes) + 1);
    }
    files.tables << work.filePath(QStringLiteral("too_large.csv"));
    // A named pipe nobody writes into, a folder and nothing at all, each
    // under a name the window opens.
    for (const char* name : {"pipe.csv", "pipe.xml"}) {
        const QString path = work.filePath(QString::fromLatin1(name));
        if (mkfifo(QFile::encodeName(path).constData(), 0600) == 0) files.tables << path;
    }
    work.mkdir(QStringLiteral("folder.csv"));
    files.tables << work.filePath(QStringLiteral("folder.csv")) << work.filePath(QStringLiteral("missing.csv"));
    // The first columns of a design table headed N and E, and one
    // separated by semicolons with decimal commas.
    writeBytes(work.filePath(QStringLiteral("north_east.csv")),
               "JD,N,E,K,R,Ls1,Ls2\r\nBP,3421876.123,512345.678,K12+000,,,\r\n"
               "JD1,3422439.830,512913.335,,800,120,150\r\nEP,3422609.134,513488.953,,,,\r\n");
    writeBytes(work.filePath(QStringLiteral("semicolons.csv")),
               "交点号;X;Y;交点桩号;R;Ls1;Ls2\r\nBP;3421876,123;512345,678;12000;;;\r\n"
               "JD1;3422439,830;512913,335;;800;120;150\r\nEP;3422609,134;513488,953;;;;\r\n");
    files.tables << work.filePath(QStringLiteral("north_east.csv")) << work.filePath(QStringLiteral("semicolons.csv"));

    // Measured points near the design table's road, and chainages on it.
    writeBytes(work.filePath(QStringLiteral("points.csv")),
               "P1,3421900.5,512370.2\nP2,3422440.0,512913.0\nP3,3422620.0,513480.0\nP4,0,0\n");
    writeBytes(work.filePath(QStringLiteral("chainages.txt")), "K12+100,5\nK12+536.43,-7.5\nK13+000\nK99+000,1\n");
    files.pointFiles << work.filePath(QStringLiteral("points.csv")) << work.filePath(QStringLiteral("binary.csv"))
                     << work.filePath(QStringLiteral("missing.dat"));
    files.listFiles << work.filePath(QStringLiteral("chainages.txt")) << work.filePath(QStringLiteral("binary.csv"))
                    << work.filePath(QStringLiteral("missing.txt"));
    for (const char* name : {"pipe.csv"}) {
        const QString path = work.filePath(QString::fromLatin1(name));
        if (QFileInfo(path).exists()) {
            files.pointFiles << path;
            files.listFiles << path;
        }
    }
    return files;
}

// The cells of a CSV text as tab-separated text, as a spreadsheet copies
// them (for the fixtures, whose cells hold no quotes or tabs).
QString tabTextOfCsv(const QByteArray& csv)
{
    QString text = QString::fromUtf8(csv);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    text.replace(u',', u'\t');
    return text;
}

class RouteRandomUser final : public QObject {
public:
    RouteRandomUser(tav::Form1& form, RouteWindow& window, const Options& options, StepLog& log, const QDir& work,
                    Files files)
        : form_(form), window_(&window), options_(options), log_(log), rng_(options.seed), work_(work),
          files_(std::move(files))
    {
        window.setDialogs(dialogs());
        goodTableTabs_ = tabTextOfCsv(fileBytes(files_.goodTable));
        twoRowHeadTabs_ = tabTextOfCsv(fileBytes(files_.twoRowHead));
        started_ = std::chrono::steady_clock::now();
        // Each tick only queues the next step: a step that opens a box or a
        // menu runs the box's own loop, where the queued steps are taken and
        // the box is answered.
        connect(&ticker_, &QTimer::timeout, this,
                [this] { QMetaObject::invokeMethod(this, &RouteRandomUser::step, Qt::QueuedConnection); });
        ticker_.start(5);
    }

private:
    template <typename T>
    const T& pick(const QList<T>& items)
    {
        return items[number(0, static_cast<int>(items.size()) - 1)];
    }
    int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    bool chance(int percent) { return number(0, 99) < percent; }

    // A step's line names the grids' sizes, so a log shows where rows came from.
    void record(const QString& what)
    {
        const std::string sizes = window_ == nullptr ? std::string()
                                                     : " [" + std::to_string(window_->jdGrid().rowCount()) + " JD, " +
                                                           std::to_string(window_->equationGrid().rowCount()) + " 断链]";
        log_.write(std::to_string(steps_) + sizes + ": " + what.toStdString());
    }

    [[noreturn]] void fail(const QString& what)
    {
        record(QStringLiteral("FAILED: ") + what);
        std::fprintf(stderr, "%s\n", what.toStdString().c_str());
        std::fflush(stderr);
        std::_Exit(4);
    }

    // ---- the dialogs, answered with files of the run's own folder ----

    QString newPath(const QString& stem, const QString& suffix)
    {
        return work_.filePath(QStringLiteral("%1-%2.%3").arg(stem).arg(++fileNumber_).arg(suffix));
    }

    // A file to write: a new one, one written before, nothing (cancelled),
    // or one the window cannot write (in a missing folder, a folder itself).
    QString pathToWrite(const QString& stem, const QString& suffix, QStringList& writtenBefore)
    {
        const int roll = number(0, 99);
        QString path;
        if (roll < 12) {
            path = QString();
        } else if (roll < 20) {
            path = work_.filePath(QStringLiteral("no-such-folder/") + stem + u'.' + suffix);
        } else if (roll < 24) {
            path = work_.filePath(QStringLiteral("folder.csv"));
        } else if (roll < 45 && !writtenBefore.isEmpty()) {
            path = pick(writtenBefore);
        } else {
            path = newPath(stem, suffix);
            writtenBefore.append(path);
        }
        record(QStringLiteral("  dialog answers %1").arg(path.isEmpty() ? QStringLiteral("(cancelled)") : path));
        return path;
    }

    QString pathToOpen(const QStringList& choices)
    {
        const QString path = chance(10) ? QString() : pick(choices);
        record(QStringLiteral("  dialog answers %1").arg(path.isEmpty() ? QStringLiteral("(cancelled)") : path));
        return path;
    }

    // Checks the file once the window has written it: the write follows the
    // dialog's answer without a turn of the event loop, unless a box reports
    // that it failed.
    void checkAfterWrite(const QString& path, std::function<QString(const PendingWrite&)> check)
    {
        if (path.isEmpty()) return;
        QTimer::singleShot(0, this, [this, write = pendingWrite(path), check = std::move(check)] {
            const tav::random_run::WatchPause pause;
            if (!written(write)) return;
            const QString fault = check(write);
            if (!fault.isEmpty()) fail(QStringLiteral("%1: %2").arg(write.path, fault));
            record(QStringLiteral("  %1 reads back").arg(write.path));
        });
    }

    tav::route_window::RouteWindowDialogs dialogs()
    {
        tav::route_window::RouteWindowDialogs d;
        d.askOpenFileName = [this](QWidget&) {
            QStringList choices = files_.tables;
            choices << savedTables_ << exports_;
            return pathToOpen(choices);
        };
        d.askSaveFileName = [this](QWidget&, const QString&) {
            const QString path = pathToWrite(QStringLiteral("交点表"), QStringLiteral("csv"), savedTables_);
            GridSnapshot snapshot{window_->jdGrid().rows(), window_->equationGrid().rows(), {},
                                  window_->showsElements(), window_->elementGrid().rows()};
            for (int r = 0; r < window_->jdGrid().rowCount(); ++r) {
                const tav::route_window::RowOriginPtr origin = window_->jdGrid().origin(r);
                snapshot.checks.append(origin != nullptr ? origin->checks : std::vector<tav::route::JdCheck>{});
            }
            checkAfterWrite(path, [snapshot = std::move(snapshot)](const PendingWrite& write) {
                return tableReadBackFault(write.path, snapshot);
            });
            return path;
        };
        const auto plainExport = [this](const QString& stem, const QString& suffix) {
            return [this, stem, suffix](QWidget&, const QString&) { return pathToWrite(stem, suffix, exports_); };
        };
        d.askCsvFileName = plainExport(QStringLiteral("直曲表"), QStringLiteral("csv"));
        d.askPdfFileName = plainExport(QStringLiteral("表"), QStringLiteral("pdf"));
        d.askPointFileName = [this](QWidget&, const QString&, const QString&) {
            static const QStringList suffixes = {QStringLiteral("csv"), QStringLiteral("dat"), QStringLiteral("txt")};
            const QString path = pathToWrite(QStringLiteral("坐标"), pick(suffixes), exports_);
            if (!path.isEmpty() && !files_.pointFiles.contains(path)) files_.pointFiles.append(path);
            return path;
        };
        d.askPointFileToOpen = [this](QWidget&) { return pathToOpen(files_.pointFiles); };
        d.askListFileToOpen = [this](QWidget&) { return pathToOpen(files_.listFiles); };
        d.askLandXmlFileName = [this](QWidget&, const QString&) {
            const QString path = pathToWrite(QStringLiteral("路线"), QStringLiteral("xml"), exports_);
            if (window_->shown() != nullptr && window_->shown()->computed) {
                tav::route::Alignment alignment = window_->shown()->route.alignment;
                checkAfterWrite(path, [alignment = std::move(alignment)](const PendingWrite& write) {
                    return landXmlReadBackFault(write.path, alignment);
                });
            }
            return path;
        };
        d.chooseAlignment = [this](QWidget&, const QString&, const QStringList& names) -> std::optional<QString> {
            if (names.isEmpty() || chance(20)) {
                record(QStringLiteral("  no alignment chosen"));
                return std::nullopt;
            }
            const QString name = pick(names);
            record(QStringLiteral("  alignment %1 chosen").arg(name));
            return name;
        };
        return d;
    }

    // ---- the run ----

    // A dialog other than a message box (or the progress of a long task)
    // means a way past RouteWindowDialogs: the run would stand in it.
    void checkTopLevels()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible() || qobject_cast<QDialog*>(widget) == nullptr) continue;
            if (qobject_cast<QMessageBox*>(widget) != nullptr || qobject_cast<QProgressDialog*>(widget) != nullptr)
                continue;
            fail(QStringLiteral("a dialog RouteWindowDialogs does not answer: %1 “%2”")
                     .arg(QString::fromLatin1(widget->metaObject()->className()), widget->windowTitle()));
        }
    }

    void step()
    {
        if (finishing_) return;
        checkTopLevels();
        if ((options_.maxSteps >= 0 && steps_ >= options_.maxSteps) ||
            std::chrono::steady_clock::now() - started_ > std::chrono::duration<double>(options_.seconds)) {
            finish();
            return;
        }
        ++steps_;

        // Work with its progress (a file being read): the user's hands are
        // off the window until it ends, or until they press 取消 in its
        // dialog once it shows.
        if (auto* progress = window_->findChild<QProgressDialog*>(QString::fromLatin1(tav::kOutputProgress))) {
            if (progress->isVisible() && chance(20)) {
                record(QStringLiteral("取消 in “%1”").arg(progress->labelText()));
                progress->cancel();
            }
            return;
        }
        // A box or a menu is answered first, as a user must before going on.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            answer(*box);
            return;
        }
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            chooseFromMenu(*menu);
            return;
        }
        if (QWidget* popup = QApplication::activePopupWidget()) {
            record(QStringLiteral("close popup"));
            QTest::keyClick(popup, Qt::Key_Escape);
            return;
        }
        if (!window_->isVisible()) {
            record(QStringLiteral("路线… (Ctrl+R)"));
            triggerAction(form_, "routeWindowAction");
            return;
        }
        if (!window_->isActiveWindow()) window_->activateWindow();

        const int roll = number(0, 99);
        if (roll < 16) {
            typeInCell();
        } else if (roll < 30) {
            gridKey();
        } else if (roll < 38) {
            selectBlock();
        } else if (roll < 50) {
            paste();
        } else if (roll < 55) {
            clearOrRows();
        } else if (roll < 62) {
            undoOrRedo();
        } else if (roll < 67) {
            openFile();
        } else if (roll < 71) {
            switchTab();
        } else if (roll < 79) {
            fillPanelBox();
        } else if (roll < 88) {
            pressPanelButton();
        } else if (roll < 96) {
            windowAction();
        } else if (roll < 98) {
            contextMenu();
        } else {
            record(QStringLiteral("close the route window"));
            window_->close();
        }
    }

    void answer(QMessageBox& box)
    {
        const QList<QAbstractButton*> buttons = box.buttons();
        record(QStringLiteral("answer box “%1”: %2").arg(box.windowTitle(), box.text().left(120)));
        if (buttons.isEmpty() || chance(15)) {
            QTest::keyClick(&box, chance(50) ? Qt::Key_Escape : Qt::Key_Return);
            return;
        }
        QAbstractButton* button = pick(buttons);
        record(QStringLiteral("  button %1").arg(button->text()));
        QTest::mouseClick(button, Qt::LeftButton);
    }

    void chooseFromMenu(QMenu& menu)
    {
        QList<QAction*> actions;
        for (QAction* action : menu.actions())
            if (!action->isSeparator() && action->isEnabled() && !action->objectName().contains(QStringLiteral("Print")))
                actions.append(action);
        if (actions.isEmpty() || chance(25)) {
            record(QStringLiteral("close menu"));
            QTest::keyClick(&menu, Qt::Key_Escape);
            return;
        }
        QAction* action = pick(actions);
        record(QStringLiteral("menu %1 (%2)").arg(action->objectName(), action->text()));
        menu.close();
        action->trigger();
    }

    void triggerAction(QWidget& owner, const char* name)
    {
        auto* action = owner.findChild<QAction*>(QString::fromLatin1(name));
        if (action == nullptr) fail(QStringLiteral("no action %1").arg(QString::fromLatin1(name)));
        if (action->isEnabled()) action->trigger();
    }

    QTableView& someGrid() { return chance(80) ? window_->jdView() : window_->equationView(); }

    // The widget keys go to: the focus inside the route window, or its grid.
    QWidget* keyTarget()
    {
        QWidget* focus = QApplication::focusWidget();
        if (focus != nullptr && (focus == window_ || window_->isAncestorOf(focus))) return focus;
        return &window_->jdView();
    }

    QString cellText()
    {
        static const QStringList plain = {
            QStringLiteral("3421876.123"), QStringLiteral("512345.678"), QStringLiteral("K12+800.000"),
            QStringLiteral("800"),         QStringLiteral("120"),        QStringLiteral("0"),
            QStringLiteral("-150"),        QStringLiteral("JD7"),        QStringLiteral("BP"),
            QStringLiteral("EP"),          QStringLiteral("1e308"),      QStringLiteral("-1e308"),
            QStringLiteral("nan"),         QStringLiteral("inf"),        QStringLiteral("1e-320"),
            QStringLiteral("K-0+050"),     QStringLiteral("K0-050"),     QStringLiteral("12000"),
            QStringLiteral("—"),           QStringLiteral("/"),          QStringLiteral("  7.5  "),
            QStringLiteral("a,b"),         QStringLiteral("\"x\""),      QStringLiteral("交点号"),
            QStringLiteral("X(N)"),        QStringLiteral("=1+1"),       QString(),
        };
        static const QString digits = QStringLiteral("0123456789.-+eK ,");
        static const QString wide = QStringLiteral("０１２３４５６７８９．－＋ｅ，。　");
        static const QString cjk = QStringLiteral("交点桩号坐标转角半径缓和曲线左右断链备注");
        switch (number(0, 9)) {
        case 0:
        case 1:
        case 2:
        case 3: return pick(plain);
        case 4: return QString::number(number(-1000000, 5000000) + number(0, 999) / 1000.0, 'f', 3);
        case 5: return randomText(digits, number(1, 14));
        case 6: return randomText(wide, number(1, 10));
        case 7: return randomText(cjk, number(1, 8));
        case 8: return randomText(digits, number(200, 3000));
        default: return QStringLiteral("K%1+%2").arg(number(0, 99)).arg(number(0, 999999) / 1000.0, 7, 'f', 3, u'0');
        }
    }

    QString randomText(const QString& alphabet, int length)
    {
        QString text;
        text.reserve(length);
        for (int i = 0; i < length; ++i) text.append(alphabet.at(number(0, static_cast<int>(alphabet.size()) - 1)));
        return text;
    }

    QModelIndex someCell(QTableView& view)
    {
        const int rows = view.model()->rowCount();
        const int columns = view.model()->columnCount();
        if (rows == 0 || columns == 0) return {};
        // Mostly near the top, where a road's rows are typed, now and then
        // anywhere, the last row among them.
        const int row = chance(70) ? number(0, std::min(rows - 1, 12)) : chance(50) ? rows - 1 : number(0, rows - 1);
        return view.model()->index(row, number(0, columns - 1));
    }

    void typeInCell()
    {
        QTableView& view = someGrid();
        const QModelIndex index = someCell(view);
        if (!index.isValid()) return;
        const QString text = cellText();
        record(QStringLiteral("type “%1” (%2 characters) in %3 row %4 column %5")
                   .arg(text.left(40))
                   .arg(text.size())
                   .arg(view.objectName())
                   .arg(index.row() + 1)
                   .arg(index.column() + 1));
        view.setFocus(Qt::OtherFocusReason);
        view.setCurrentIndex(index);
        view.scrollTo(index);
        QTest::keyClick(&view, Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        if (editor == nullptr || editor == &view) return;
        if (auto* line = qobject_cast<QLineEdit*>(editor); line != nullptr && chance(70)) line->selectAll();
        bool ascii = true;
        for (const QChar c : text) ascii = ascii && c.unicode() < 0x80;
        if (ascii && text.size() <= 40) {
            QTest::keyClicks(editor, text);
        } else {
            QInputMethodEvent event;
            event.setCommitString(text);
            QApplication::sendEvent(editor, &event);
        }
        static const QList<Qt::Key> ends = {Qt::Key_Return, Qt::Key_Return, Qt::Key_Tab, Qt::Key_Enter, Qt::Key_Escape};
        QTest::keyClick(editor, pick(ends));
    }

    void gridKey()
    {
        struct Key {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            const char* name;
        };
        static const QList<Key> keys = {
            {Qt::Key_Tab, {}, "Tab"},
            {Qt::Key_Left, {}, "Left"},
            {Qt::Key_Right, {}, "Right"},
            {Qt::Key_Up, {}, "Up"},
            {Qt::Key_Down, Qt::ShiftModifier, "Shift+Down"},
            {Qt::Key_PageDown, {}, "PageDown"},
            {Qt::Key_Home, Qt::ControlModifier, "Ctrl+Home"},
            {Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+End"},
            {Qt::Key_Delete, {}, "Delete"},
            {Qt::Key_Backspace, {}, "Backspace"},
            {Qt::Key_Escape, {}, "Escape"},
            {Qt::Key_A, Qt::ControlModifier, "Ctrl+A"},
            {Qt::Key_C, Qt::ControlModifier, "Ctrl+C"},
            {Qt::Key_V, Qt::ControlModifier, "Ctrl+V"},
            {Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z"},
            {Qt::Key_Y, Qt::ControlModifier, "Ctrl+Y"},
            {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Z"},
            {Qt::Key_Insert, Qt::ControlModifier, "Ctrl+Insert"},
            {Qt::Key_Delete, Qt::ControlModifier, "Ctrl+Delete"},
            {Qt::Key_7, {}, "7"},
        };
        const Key& key = pick(keys);
        QWidget* target = chance(70) ? static_cast<QWidget*>(&someGrid()) : keyTarget();
        target->setFocus(Qt::OtherFocusReason);
        record(QStringLiteral("key %1 in %2").arg(QString::fromLatin1(key.name), target->objectName()));
        QTest::keyClick(target, key.key, key.modifiers);
    }

    void selectBlock()
    {
        QTableView& view = someGrid();
        const int rows = view.model()->rowCount();
        const int columns = view.model()->columnCount();
        if (rows == 0) return;
        view.setFocus(Qt::OtherFocusReason);
        switch (number(0, 4)) {
        case 0:
            record(QStringLiteral("select all of %1").arg(view.objectName()));
            view.selectAll();
            return;
        case 1: {
            const int column = number(0, columns - 1);
            record(QStringLiteral("select column %1 of %2").arg(column + 1).arg(view.objectName()));
            view.selectColumn(column);
            return;
        }
        default: {
            const int top = number(0, rows - 1);
            const int bottom = chance(20) ? rows - 1 : std::min(rows - 1, top + number(0, 30));
            const int left = number(0, columns - 1);
            const int right = number(left, columns - 1);
            record(QStringLiteral("select rows %1–%2, columns %3–%4 of %5")
                       .arg(top + 1)
                       .arg(bottom + 1)
                       .arg(left + 1)
                       .arg(right + 1)
                       .arg(view.objectName()));
            const QModelIndex from = view.model()->index(top, left);
            view.setCurrentIndex(from);
            view.selectionModel()->select(QItemSelection(from, view.model()->index(bottom, right)),
                                          QItemSelectionModel::ClearAndSelect);
            return;
        }
        }
    }

    // A road of `rows` JDs 800 m apart turning left and right in turn, as
    // tab-separated rows of the grid's first seven columns.
    static QString zigzagTabs(int rows)
    {
        QString text;
        text.reserve(rows * 48);
        for (int i = 0; i < rows; ++i) {
            const bool end = i == 0 || i == rows - 1;
            text += QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%6\n")
                        .arg(i == 0 ? QStringLiteral("BP") : i == rows - 1 ? QStringLiteral("EP") : QStringLiteral("JD%1").arg(i))
                        .arg(3000000 + i * 800)
                        .arg(500000 + (i % 2) * 300)
                        .arg(i == 0 ? QStringLiteral("K0+000") : QString())
                        .arg(end ? QString() : QStringLiteral("600"))
                        .arg(end ? QString() : QStringLiteral("100"));
        }
        return text;
    }

    int blockRows()
    {
        const int roll = number(0, 99);
        if (roll < 70) return number(1, 40);
        if (roll < 92) return number(100, 2000);
        return number(5000, 20000);
    }

    void setClipboard()
    {
        QClipboard* clipboard = QGuiApplication::clipboard();
        switch (number(0, 9)) {
        case 0:
            record(QStringLiteral("clipboard: the design table with its head"));
            clipboard->setText(goodTableTabs_);
            break;
        case 1:
            record(QStringLiteral("clipboard: the design sheet with its two-row head"));
            clipboard->setText(twoRowHeadTabs_);
            break;
        case 2:
        case 3: {
            const int rows = blockRows();
            record(QStringLiteral("clipboard: a road of %1 rows").arg(rows));
            clipboard->setText(zigzagTabs(rows));
            break;
        }
        case 4: {
            const int rows = blockRows();
            const int columns = number(1, 12);
            record(QStringLiteral("clipboard: %1 × %2 random cells").arg(rows).arg(columns));
            QString text;
            for (int r = 0; r < rows; ++r) {
                for (int c = 0; c < columns; ++c) {
                    if (c > 0) text += u'\t';
                    QString cell = cellText().left(60);
                    cell.remove(u'\t');
                    cell.remove(u'\n');
                    cell.remove(u'"');
                    text += cell;
                }
                text += u'\n';
            }
            clipboard->setText(text);
            break;
        }
        case 5:
            record(QStringLiteral("clipboard: spreadsheet cells holding line breaks and quotes"));
            clipboard->setText(QStringLiteral("\"JD\n1\"\t3421876.123\t\"51\"\"2345\"\r\n\"第一行\r\n第二行\"\t1\t2\r\n"));
            break;
        case 6:
            record(QStringLiteral("clipboard: HTML only"));
            {
                auto* data = new QMimeData;
                data->setHtml(QStringLiteral("<table><tr><td>JD1</td><td>1</td></tr></table>"));
                clipboard->setMimeData(data);
            }
            break;
        case 7:
            record(QStringLiteral("clipboard: an image"));
            {
                auto* data = new QMimeData;
                QImage image(8, 8, QImage::Format_RGB32);
                image.fill(Qt::red);
                data->setImageData(image);
                clipboard->setMimeData(data);
            }
            break;
        case 8:
            record(QStringLiteral("clipboard: no owner"));
            clipboard->clear();
            break;
        default:
            record(QStringLiteral("clipboard: a text of one line"));
            clipboard->setText(cellText());
            break;
        }
    }

    void paste()
    {
        if (chance(75)) setClipboard();
        QTableView& view = someGrid();
        view.setFocus(Qt::OtherFocusReason);
        if (chance(50)) {
            const QModelIndex at = someCell(view);
            if (at.isValid()) view.setCurrentIndex(at);
        }
        const QString text = QGuiApplication::clipboard()->text();
        record(QStringLiteral("paste into %1 at row %2 (%3 lines on the clipboard)")
                   .arg(view.objectName())
                   .arg(view.currentIndex().row() + 1)
                   .arg(text.isEmpty() ? 0 : text.count(u'\n') + 1));
        if (chance(50))
            QTest::keyClick(&view, Qt::Key_V, Qt::ControlModifier);
        else
            triggerAction(*window_, "routePaste");
    }

    void clearOrRows()
    {
        QTableView& view = someGrid();
        view.setFocus(Qt::OtherFocusReason);
        switch (number(0, 3)) {
        case 0:
            record(QStringLiteral("Delete in %1").arg(view.objectName()));
            QTest::keyClick(&view, Qt::Key_Delete);
            break;
        case 1:
            record(QStringLiteral("清除单元格 in %1").arg(view.objectName()));
            triggerAction(*window_, "routeClear");
            break;
        case 2:
            record(QStringLiteral("插入行 in %1").arg(view.objectName()));
            triggerAction(*window_, "routeInsertRow");
            break;
        default:
            record(QStringLiteral("删除行 in %1").arg(view.objectName()));
            triggerAction(*window_, "routeDeleteRow");
            break;
        }
    }

    void undoOrRedo()
    {
        const bool undo = chance(65);
        const int times = chance(70) ? 1 : number(2, 8);
        record(QStringLiteral("%1 × %2").arg(undo ? QStringLiteral("撤销") : QStringLiteral("重做")).arg(times));
        for (int i = 0; i < times; ++i) {
            if (chance(50))
                triggerAction(*window_, undo ? "routeUndo" : "routeRedo");
            else
                QTest::keyClick(&window_->jdView(), undo ? Qt::Key_Z : Qt::Key_Y, Qt::ControlModifier);
        }
    }

    void openFile()
    {
        if (chance(15)) {
            auto* menu = window_->findChild<QMenu*>(QStringLiteral("routeRecentFiles"));
            if (menu != nullptr && !menu->actions().isEmpty()) {
                QAction* action = pick(menu->actions());
                record(QStringLiteral("recent file %1").arg(action->text()));
                action->trigger();
                return;
            }
        }
        record(QStringLiteral("打开…"));
        triggerAction(*window_, "routeOpen");
    }

    void switchTab()
    {
        QTabWidget& tabs = window_->resultTabs();
        const int tab = number(0, tabs.count() - 1);
        record(QStringLiteral("tab %1").arg(tabs.tabText(tab)));
        tabs.setCurrentIndex(tab);
    }

    template <typename T>
    T* child(const char* name)
    {
        return window_->findChild<T*>(QString::fromLatin1(name));
    }

    void fillPanelBox()
    {
        struct Box {
            const char* name;
            QStringList good;
        };
        static const QList<Box> boxes = {
            {"stakeFrom", {QStringLiteral("K12+000"), QStringLiteral("K0+000"), QStringLiteral("12500"), QString()}},
            {"stakeTo", {QStringLiteral("K13+500"), QStringLiteral("K15+887.751"), QString()}},
            {"stakeInterval", {QStringLiteral("20"), QStringLiteral("10"), QStringLiteral("0.5"), QStringLiteral("0")}},
            {"stakeCurveInterval", {QStringLiteral("10"), QString()}},
            {"stakeOffsets", {QStringLiteral("12.25,12.25"), QStringLiteral("7.5,7.5;15,15"), QString()}},
            {"stakeExtra", {QStringLiteral("K12+105, K12+230.5"), QString()}},
            {"reverseLimit", {QStringLiteral("50"), QStringLiteral("1e9")}},
            {"forwardInput", {QStringLiteral("K12+300,-12.5\nK12+400\nK14+000,3")}},
            {"reverseInput", {QStringLiteral("P1,3421900.5,512370.2\n3422440,512913")}},
        };
        const Box& box = pick(boxes);
        const QString text = chance(60) ? pick(box.good) : cellText();
        record(QStringLiteral("box %1: “%2”").arg(QString::fromLatin1(box.name), text.left(40)));
        if (auto* line = child<QLineEdit>(box.name)) {
            line->setText(text);
        } else if (auto* edit = child<QPlainTextEdit>(box.name)) {
            if (chance(50))
                edit->setPlainText(text);
            else
                edit->appendPlainText(text);
        }
        if (chance(20)) {
            if (auto* mode = child<QComboBox>("stakeMode")) mode->setCurrentIndex(number(0, mode->count() - 1));
        }
    }

    void pressPanelButton()
    {
        static const QList<const char*> buttons = {
            "stakeCompute", "stakeCompute", "stakeCopy",      "stakeExport",   "stakePdf",
            "forwardOpen",  "forwardCompute", "forwardCopy",  "forwardExport", "reverseOpen",
            "reverseCompute", "reverseCopy",  "reverseExport",
        };
        const char* name = pick(buttons);
        auto* button = child<QAbstractButton>(name);
        if (button == nullptr) fail(QStringLiteral("no button %1").arg(QString::fromLatin1(name)));
        record(QStringLiteral("button %1").arg(QString::fromLatin1(name)));
        // The button's tab first, as a user must.
        QTabWidget& tabs = window_->resultTabs();
        for (int i = 0; i < tabs.count(); ++i)
            if (tabs.widget(i)->isAncestorOf(button)) tabs.setCurrentIndex(i);
        if (button->isVisible() && chance(50))
            QTest::mouseClick(button, Qt::LeftButton);
        else
            button->click();
    }

    void windowAction()
    {
        static const QList<const char*> actions = {
            "routeSave",     "routeSaveAs",   "routeSaveAs",   "routeExportLandXml", "curveTableCopy",
            "curveTableCsv", "curveTablePdf", "routeSendToMain", "routeCopy",
        };
        const char* name = pick(actions);
        record(QStringLiteral("action %1").arg(QString::fromLatin1(name)));
        triggerAction(*window_, name);
    }

    void contextMenu()
    {
        QTableView& view = chance(70) ? someGrid() : window_->curveTableView();
        QWidget* viewport = view.viewport();
        const QPoint at(number(1, std::max(1, viewport->width() - 2)), number(1, std::max(1, viewport->height() - 2)));
        record(QStringLiteral("context menu on %1").arg(view.objectName()));
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &event);
    }

    // The program quit as a user quits it: the main window closed, each
    // question about unsaved changes answered 不保存, and the windows left
    // to go as they go at every exit.
    void finish()
    {
        finishing_ = true;
        ticker_.stop();
        record(QStringLiteral("quit"));
        auto* answerer = new QTimer(this);
        connect(answerer, &QTimer::timeout, this, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                QAbstractButton* discard = box->button(QMessageBox::Discard);
                if (discard != nullptr)
                    discard->click();
                else
                    box->done(QMessageBox::Ok);
            }
            if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        });
        answerer->start(20);
        QTimer::singleShot(0, this, &RouteRandomUser::quitOnceNoBoxIsOpen);
    }

    void quitOnceNoBoxIsOpen()
    {
        if (QApplication::activeModalWidget() != nullptr) {
            QTimer::singleShot(50, this, &RouteRandomUser::quitOnceNoBoxIsOpen);
            return;
        }
        form_.close();
        std::printf("route random use: seed %llu, %ld steps, the window answered throughout\n",
                    static_cast<unsigned long long>(options_.seed), steps_);
        std::fflush(stdout);
        QApplication::quit();
    }

    tav::Form1& form_;
    QPointer<RouteWindow> window_;
    const Options& options_;
    StepLog& log_;
    std::mt19937_64 rng_;
    QDir work_;
    Files files_;
    QString goodTableTabs_;
    QString twoRowHeadTabs_;
    QStringList savedTables_;
    QStringList exports_;
    int fileNumber_ = 0;
    QTimer ticker_;
    long steps_ = 0;
    bool finishing_ = false;
    std::chrono::steady_clock::time_point started_;
};

int runWindow(int& argc, char** argv, const Options& options, StepLog& log)
{
    const char* fixtures = std::getenv("TAVRELOV_ROUTE_FILES");
    const char* routeData = std::getenv("TAVRELOV_ROUTE_DATA");
    if (fixtures == nullptr || routeData == nullptr) {
        std::fprintf(stderr, "TAVRELOV_ROUTE_FILES and TAVRELOV_ROUTE_DATA name the fixture folders\n");
        return 2;
    }
    QTemporaryDir work(QDir::temp().filePath(QStringLiteral("tavrelov-route-random-use-XXXXXX")));
    if (!work.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 2;
    }
    // The window's settings (its recent files) live and go with the run.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(QDir(work.path()).filePath(QStringLiteral("settings"))));
    QApplication application(argc, argv);
    Files files = makeFiles(QString::fromLocal8Bit(fixtures), QString::fromLocal8Bit(routeData), QDir(work.path()));

    tav::Form1 form;
    tav::attachWindowFeatures(form);
    form.show();
    RouteWindow& window = tav::route_window::openRouteWindow(form);
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "the route window was never shown\n");
        return 5;
    }
    tav::random_run::watchEventLoop(log, kAnswerLimit);
    RouteRandomUser user(form, window, options, log, QDir(work.path()), std::move(files));
    const int status = QApplication::exec();
    log.write("the event loop ended; the windows go");
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    return tav::random_run::runInChild(argc, argv, [argc, argv](const Options& options, StepLog& log) {
        int args = argc;
        return runWindow(args, argv, options, log);
    });
}
