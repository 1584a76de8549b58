/*
 * Keeps a table of results in step with the road it was worked out from, and carries it to the
 * clipboard, a PDF, a CSV file or the printer. compute() and setRoute() both run the derived
 * panel's work() on route_ and on success record that road in resultsOf_; copying and writing go
 * on only while the two pointers agree and no change is announced. A road that comes while work()
 * runs is parked in arrived_ and taken up by takeArrivedRoute() once the run has ended. The free
 * functions before the class turn typed chainages into stations and stations back into text.
 */
#include "result_panel.h"

#include <cmath>
#include <utility>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QTableView>

#include "chainage_name.h"
#include "design_text.h"
#include "grid_clipboard.h"
#include "kilometre_form.h"
#include "table_cell_text.h"
#include "table_pages.h"
#include "text_table_model.h"
#include "whole_file.h"

namespace tav::route_window {

// `station` is written only on success and `why` only on failure, so a caller must look at the
// returned value before using either. The text is parsed first and looked up on the road second,
// since a well formed chainage may still be off the road, in a gap or repeated.
bool stationOfTypedChainage(const route::StationMap& stations, const QString& text, const QString& box,
                            double& station, QString& why)
{
    const std::optional<route::TypedChainage> typed = route::readChainageName(text.toStdString());
    if (!typed) {
        // The old way of writing a chainage before K0 (K-1+950) reads two
        // ways: say what to write for each.
        if (const std::optional<std::string> advice = oldNegativeChainageAdvice(text.trimmed().toStdString()))
            why = QStringLiteral("%1：“%2” %3").arg(box, text.trimmed(), QString::fromStdString(*advice));
        else
            why = QStringLiteral("%1：“%2” 不是桩号（写 K3+628.633 或 3628.633）").arg(box, text.trimmed());
        return false;
    }
    // Whether an occurrence was typed goes along with the chainage, so that a bare one can be told
    // from one written with (1).
    const route::StationLookup lookup = route::continuousStation(stations, typed->chainage, typed->occurrenceGiven);
    if (lookup.station) {
        station = *lookup.station;
        return true;
    }
    // Named with occurrence 1 whatever was typed, because the messages below add (1), (2) or the
    // missing number themselves.
    const QString k = QString::fromStdString(route::chainageName({typed->chainage.value, 1}));
    switch (lookup.problem.value_or(route::ChainageProblem::OffRoute)) {
    case route::ChainageProblem::Ambiguous:
        why = QStringLiteral("%1：%2 因长链在路线上出现 %3 次，请写 %2(1) 或 %2(2) 指明哪一处")
                  .arg(box, k)
                  .arg(lookup.candidates.size());
        break;
    case route::ChainageProblem::InGap:
        why = QStringLiteral("%1：%2 不在路线上（短链跳过了这段桩号）").arg(box, k);
        break;
    case route::ChainageProblem::OffRoute:
        why = QStringLiteral("%1：%2 不在路线上（在起点之前或终点之后）").arg(box, k);
        break;
    case route::ChainageProblem::NoSuchOccurrence:
        why = QStringLiteral("%1：%2 没有第 %3 次出现").arg(box, k).arg(typed->chainage.occurrence);
        break;
    }
    return false;
}

QString fourDecimalChainage(const route::Chainage& chainage)
{
    // Rounded once, to 0.1 mm, as the command line writes it.
    QString text = QString::fromStdString(kilometreForm(chainage.value, 4));
    // The first occurrence gets no suffix here, even on a chainage that repeats; resultChainage
    // asks the station map and writes (1) as well.
    if (chainage.occurrence > 1) text += QStringLiteral("(%1)").arg(chainage.occurrence);
    return text;
}

QString resultChainage(const route::StationMap& stations, double station)
{
    const route::Chainage chainage = route::displayedChainage(stations, station);
    QString text = QString::fromStdString(kilometreForm(chainage.value, 4));
    if (route::occursMoreThanOnce(stations, chainage)) text += QStringLiteral("(%1)").arg(chainage.occurrence);
    return text;
}

QString badLinesSummary(const QString& panel, int lines, const QStringList& bad)
{
    if (bad.isEmpty()) return {};
    constexpr int kLinesNamed = 5;
    QString text = QStringLiteral("%1：%2 行中有 %3 行未能计算，其余已算出；每行的原因写在结果的“说明”中：")
                       .arg(panel)
                       .arg(lines)
                       .arg(bad.size());
    // With 20 lines of which 7 are bad, the head says 20 and 7, five reasons follow, and the last
    // line says 2 more.
    for (int i = 0; i < bad.size() && i < kLinesNamed; ++i) text += QLatin1Char('\n') + bad[i];
    if (bad.size() > kLinesNamed) text += QStringLiteral("\n…… 另有 %1 行").arg(bad.size() - kLinesNamed);
    return text;
}

// The note and the table are made here without a layout; the derived panel places them in its own.
RoutePanel::RoutePanel(QWidget* parent) : QWidget(parent)
{
    model_ = new TextTableModel(this);
    results_ = new QTableView(this);
    results_->setModel(model_);
    results_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    results_->verticalHeader()->setDefaultSectionSize(results_->fontMetrics().height() + 6);
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("resultNote"));
    note_->setWordWrap(true);
    note_->hide();
}

QString RoutePanel::note() const { return note_->text(); }

void RoutePanel::setRoute(std::shared_ptr<const ComputedRoute> route)
{
    // The computation has come, so the wait begun by routeChanging() ends, even when the road is
    // the same pointer and the method returns early below.
    changing_ = false;
    // A road that comes while results are worked out (off the window's
    // thread, the window answering) waits for them to end.
    if (working_) {
        // Only the latest arrival is kept. route_ must stay as it is, since work() is using a
        // reference to the object it owns.
        arrived_ = std::move(route);
        haveArrived_ = true;
        return;
    }
    if (route == route_) return;
    route_ = std::move(route);
    // With no results, or results already of this road, there is nothing to redo and the note
    // stays as it was.
    if (resultsOf_ == nullptr || resultsOf_ == route_) return;
    // Results of the road before: worked out again from the boxes, or gone.
    QString why;
    bool worked = false;
    if (route_ != nullptr && route_->computed) {
        working_ = true;
        worked = work(*route_, why);
        working_ = false;
    }
    if (route_ == nullptr || !route_->computed) {
        why = QStringLiteral("路线有错误，未能计算");
    } else if (worked) {
        // A summary of bad lines left in `why` is dropped here, unlike in compute(), so a change
        // of road raises no box for it.
        resultsOf_ = route_;
        note_->setText(QStringLiteral("路线已修改：结果已按修改后的路线重新计算。"));
        note_->show();
        takeArrivedRoute();
        return;
    }
    // A run that failed without giving a reason is told as cancelled.
    dropResults(QStringLiteral("路线已修改，原结果已清除（%1）。").arg(why.isEmpty() ? QStringLiteral("已取消") : why));
    takeArrivedRoute();
}

void RoutePanel::takeArrivedRoute()
{
    if (!haveArrived_) return;
    // The flag is separate from arrived_ because the road that came may be null. It is cleared
    // before setRoute(), which can end in this method again and would otherwise take the same
    // arrival twice.
    haveArrived_ = false;
    setRoute(std::exchange(arrived_, nullptr));
}

void RoutePanel::dropResults(const QString& why)
{
    // With nothing to clear, `why` is not shown, and a note left from earlier goes too.
    if (resultsOf_ == nullptr && resultCount() == 0) {
        note_->clear();
        note_->hide();
        return;
    }
    resultsOf_.reset();
    // Only the rows go; the headings stay, so the empty table keeps its columns.
    model_->setTable(model_->headings(), {});
    forgetResults();
    note_->setText(why);
    note_->show();
}

// A failed run leaves resultsOf_ as it was, so earlier results stay tied to their own road.
bool RoutePanel::compute()
{
    const ComputedRoute* route = routeOrSay();
    if (route == nullptr) return false;
    QString why;
    // The results are of the road they were worked out on, even where
    // another came while they were (work off the window's thread).
    const std::shared_ptr<const ComputedRoute> of = route_;
    working_ = true;
    const bool worked = work(*route, why);
    working_ = false;
    if (worked) {
        resultsOf_ = of;
        note_->clear();
        note_->hide();
    }
    // This comes after resultsOf_ is set, so that a road that waited finds results of an older one
    // and works them out again. It also comes after the note is cleared, so a note written by that
    // second run survives.
    takeArrivedRoute();
    // False with an empty `why` is a cancelled run and raises no box.
    if (!worked) return why.isEmpty() ? false : say(why);
    // Lines that could not be worked out, among rows that were: one box.
    if (!why.isEmpty()) emit failed(why);
    return true;
}

bool RoutePanel::resultsAreCurrent()
{
    // A run that succeeded but gave no rows is refused here too.
    if (resultsOf_ == nullptr || resultCount() == 0) return say(QStringLiteral("没有可导出的结果：请先计算。"));
    // changing_ covers the time between an edit and the setRoute() that brings its computation,
    // while the two pointers still agree.
    if (changing_ || resultsOf_ != route_)
        return say(QStringLiteral("路线已修改，结果正在按修改后的路线重新计算：请稍候再试。"));
    return true;
}

bool RoutePanel::say(const QString& why)
{
    emit failed(why);
    return false;
}

const ComputedRoute* RoutePanel::routeOrSay()
{
    if (route_ == nullptr || !route_->computed) {
        emit failed(QStringLiteral("没有计算好的路线：请先改正交点表中的错误。"));
        return nullptr;
    }
    // The pointer does not own the road; it is good only while a shared pointer holds the object,
    // as `of` does in compute().
    return route_.get();
}

void RoutePanel::showRows(const QStringList& headings, const QList<QStringList>& rows)
{
    model_->setTable(headings, rows);
    // Column widths from the head and the first rows, not from every row of
    // a long table.
    results_->horizontalHeader()->setResizeContentsPrecision(200);
    results_->resizeColumnsToContents();
}

QStringList RoutePanel::resultHeadings() const { return model_->headings(); }

// Counted on the view's own model rather than model_, so a panel that gives the view another model
// is counted by what it shows.
int RoutePanel::resultCount() const { return results_->model()->rowCount(); }

QList<QStringList> RoutePanel::resultRows() const { return model_->rows(); }

void RoutePanel::copyResults()
{
    if (!resultsAreCurrent()) return;
    const QStringList headings = resultHeadings();
    QList<QStringList> rows{headings};
    rows.append(resultRows());
    auto* mime = new QMimeData;
    mime->setText(tabTextFromCells(rows));
    // The plain text has the headings as its first row, while the HTML takes them separately, so
    // they are cut off the rows here. The clipboard takes ownership of the QMimeData.
    mime->setHtml(htmlTableFromCells(headings, rows.mid(1)));
    QApplication::clipboard()->setMimeData(mime);
}

QStringList RoutePanel::sheetAbout() const
{
    QStringList lines;
    // Taken from resultsOf_, not route_: the lines must describe the road the rows came from.
    if (resultsOf_ != nullptr) lines = roadAboutLines(*resultsOf_);
    return lines;
}

void RoutePanel::exportResultsPdf(const QString& title, const AskFileName& ask)
{
    if (!resultsAreCurrent()) return;
    const QString path = ask ? ask(*this, QDir::home().filePath(title + QStringLiteral(".pdf")),
                                   QStringLiteral("PDF 文件 (*.pdf)"))
                             : QString();
    // Cancelled, or no `ask` was set: nothing is written and nothing is said.
    if (path.isEmpty()) return;
    // The rows are held for the whole job: a computation meanwhile does not
    // change what is written.
    const QList<QStringList> rows = resultRows();
    // The sheet keeps a pointer to `rows`, so the list must outlive the writing call.
    TableSheet sheet{title, projectName_, sheetAbout(), {}, resultHeadings(), &rows};
    const QString why = writeTableSheetPdf(*this, path, sheet);
    if (!why.isEmpty()) say(why);
}

void RoutePanel::exportResultsCsv(const QString& title, const AskFileName& ask)
{
    if (!resultsAreCurrent()) return;
    const QString path = ask ? ask(*this, QDir::home().filePath(title + QStringLiteral(".csv")),
                                   QStringLiteral("CSV 表格 (*.csv)"))
                             : QString();
    if (path.isEmpty()) return;
    // The byte-order mark lets spreadsheet programs recognise UTF-8; without it the Chinese
    // headings may be read in a local code page.
    std::string bytes("\xEF\xBB\xBF");
    const auto line = [&bytes](const QStringList& cells) {
        for (qsizetype c = 0; c < cells.size(); ++c) {
            if (c > 0) bytes += ',';
            appendDelimitedField(bytes, cells[c].toStdString(), ',');
        }
        bytes += "\r\n";
    };
    line(resultHeadings());
    for (const QStringList& row : resultRows()) line(row);
    const QString why = writeWholeFile(path, bytes);
    if (!why.isEmpty()) say(why);
}

void RoutePanel::printResults(const QString& title)
{
    if (!resultsAreCurrent()) return;
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog, which opens on this printer's settings and may change them.
    setA4Landscape(printer);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(title);
    if (dialog.exec() != QDialog::Accepted) return;
    const QList<QStringList> rows = resultRows();
    TableSheet sheet{title, projectName_, sheetAbout(), {}, resultHeadings(), &rows};
    const QString why = printTableSheet(*this, printer, sheet);
    if (!why.isEmpty()) say(why);
}

}  // namespace tav::route_window
