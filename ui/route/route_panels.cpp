/*
 * Turns typed chainages, offsets and coordinates into result tables for the current route, and
 * copies, exports or prints those tables. Each derived panel's compute takes the route from
 * routeOrSay, reads its boxes into stations and numbers, calls the route library, and passes
 * finished text rows to showRows. The text model behind results_ is then the source for copying,
 * CSV, PDF and printing, while the point export of StakePanel works from its own rows_. setRoute
 * has to come before compute. A box that cannot be read ends compute through say, with the earlier
 * table left in place.
 */
#include "route_panels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QVBoxLayout>

#include "chainage_name.h"
#include "grid_clipboard.h"
#include "jd_grid_table.h"
#include "point_file_read.h"
#include "text_encoding.h"
#include "point_files.h"
#include "point_table_text.h"
#include "table_pages.h"
#include "text_table_model.h"
#include "route_stake_rows.h"
#include "route_stakes.h"
#include "table_cell_text.h"
#include "whole_file.h"

namespace tav::route_window {

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

// Rounds before formatting: 12.34567 at 4 decimals goes to 123456.7, then 123457, then 12.3457.
// Rounding here, and not leaving it to QString::number, is what allows the sign of a vanishing
// negative to be removed.
QString fixed(double value, int decimals)
{
    double rounded = std::round(value * std::pow(10.0, decimals)) / std::pow(10.0, decimals);
    rounded += 0.0;  // -0 becomes 0, so a figure that rounds to nothing shows no sign
    return QString::number(rounded, 'f', decimals);
}

// Tangent azimuth in its two forms: packed digits to 0.1″ and °′″.
QString packedAzimuth(double azimuth) { return QString::number(route::packedDmsTenthSecond(azimuth), 'f', 5); }

// Azimuth in radians as °′″ text from 0 up to 360 degrees: -π/2 becomes -90, then 270, and prints
// as 270°00′00.0″. The angle is counted in whole tenths of a second, 36000 to a degree and 600 to
// a minute, so neither minutes nor seconds can print as 60.
QString signedAzimuth(double azimuth)
{
    double degrees = std::fmod(azimuth * kDegreesPerRadian, 360.0);
    if (degrees < 0) degrees += 360.0;
    // The modulus comes after the rounding because rounding can reach the full circle: 359.99999°
    // is 12959999.64 tenths, rounds to 12960000, and has to print as 0°00′00.0″.
    const long long tenths = std::llround(degrees * 36000.0) % (360LL * 36000);
    return QStringLiteral("%1°%2′%3.%4″")
        .arg(tenths / 36000)
        .arg((tenths / 600) % 60, 2, 10, QLatin1Char('0'))
        .arg((tenths % 600) / 10, 2, 10, QLatin1Char('0'))
        .arg(tenths % 10);
}

// An index outside the alignment gives empty text, and so a blank cell, in place of an
// out-of-range read.
QString elementName(const route::Alignment& alignment, int element)
{
    if (element < 0 || static_cast<std::size_t>(element) >= alignment.elements.size()) return {};
    switch (alignment.elements[static_cast<std::size_t>(element)].kind) {
    case route::ElementKind::Line: return QStringLiteral("直线");
    case route::ElementKind::Arc: return QStringLiteral("圆曲线");
    case route::ElementKind::Clothoid: return QStringLiteral("缓和曲线");
    }
    return {};
}

// Goes from the element to its jd index, and from that to a row of the table. Both indices are
// checked, since an element may carry a jd with no row behind it: openLandXml, for one, sets only
// the table's name.
QString jdName(const ComputedRoute& route, int element)
{
    const auto& elements = route.route.alignment.elements;
    if (element < 0 || static_cast<std::size_t>(element) >= elements.size()) return {};
    const int jd = elements[static_cast<std::size_t>(element)].jd;
    if (jd < 0 || static_cast<std::size_t>(jd) >= route.reading.table.rows.size()) return {};
    return QString::fromStdString(route.reading.table.rows[static_cast<std::size_t>(jd)].name);
}

// Cells of a line split at commas, tabs or blanks.
QStringList lineCells(const QString& line)
{
    // A run of separators counts as one and empty parts are dropped, so “P1, 5” and “P1,,5” both
    // give two cells. A value left out in the middle of a line therefore moves the later ones
    // forward. Full-width ， and ； are accepted because Chinese input methods type them.
    static const QRegularExpression separators(QStringLiteral("[,，\\t;；\\s]+"));
    return line.trimmed().split(separators, Qt::SkipEmptyParts);
}

bool readNumber(const QString& text, double& value) { return readCellNumber(text.toStdString(), value); }

QLineEdit* box(QWidget* parent, const char* name, const QString& text, const QString& placeholder = {})
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setPlaceholderText(placeholder);
    return edit;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // In a dialog, Enter in a line edit would press an auto-default button; with this off, Enter
    // starts no computation or export.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// Reads the text as a chainage, then looks it up in the route's stations, where a displayed value
// may fall in several places, in a gap or off the road. `station` is written only on success and
// `why` only on failure, so callers can hand the reason straight to say.
bool stationOfTypedChainage(const route::StationMap& stations, const QString& text, const QString& box,
                            double& station, QString& why)
{
    const std::optional<route::TypedChainage> typed = route::readChainageName(text.toStdString());
    if (!typed) {
        // Both texts go in through one arg call, so a “%1” typed by the user is not taken for a
        // place marker.
        why = QStringLiteral("%1：“%2” 不是桩号（写 K3+628.633 或 3628.633）").arg(box, text.trimmed());
        return false;
    }
    const route::StationLookup lookup = route::continuousStation(stations, typed->chainage, typed->occurrenceGiven);
    if (lookup.station) {
        station = *lookup.station;
        return true;
    }
    // Occurrence 1 is passed whatever was typed, because the messages below add the occurrence
    // themselves.
    const QString k = QString::fromStdString(route::chainageName({typed->chainage.value, 1}));
    // A lookup with neither a station nor a problem is reported as off the route, so `why` is not
    // left empty.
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
    // Rounding comes before the split into kilometres and metres: 2999.99996 becomes 30000000
    // tenths of a millimetre and prints as K3+000.0000. Split first, it would print as
    // K2+1000.0000.
    const double tenthsOfMillimetres = std::round(chainage.value * 10000.0);
    const double kilometres = std::floor(tenthsOfMillimetres / 1e7);
    const double metres = (tenthsOfMillimetres - kilometres * 1e7) / 10000.0;
    // Metres are filled with leading zeros to eight characters, so 3005.5 prints as K3+005.5000.
    QString text = QStringLiteral("K%1+%2").arg(static_cast<long long>(kilometres)).arg(metres, 8, 'f', 4, QLatin1Char('0'));
    if (chainage.occurrence > 1) text += QStringLiteral("(%1)").arg(chainage.occurrence);
    return text;
}

// Builds the model and the read-only table but no layout; the derived constructors each place
// results_ in their own. Row height comes from the font once, so rows need not be measured by
// their content.
RoutePanel::RoutePanel(QWidget* parent) : QWidget(parent)
{
    model_ = new TextTableModel(this);
    results_ = new QTableView(this);
    results_->setModel(model_);
    results_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    results_->verticalHeader()->setDefaultSectionSize(results_->fontMetrics().height() + 6);
}

// Swaps the route only. The table, and the rows_ of StakePanel, keep the last computed results
// until compute runs again.
void RoutePanel::setRoute(std::shared_ptr<const ComputedRoute> route) { route_ = std::move(route); }

// The constant false lets a compute or open method give its reason and leave in one statement,
// `return say(...)`.
bool RoutePanel::say(const QString& why)
{
    emit failed(why);
    return false;
}

// A route that exists but is not computed counts as none, since its stations may not be filled in;
// openLandXml, for one, sets them only when `computed` is true. The pointer returned is borrowed
// from route_ and gives the caller no share in its ownership.
const ComputedRoute* RoutePanel::routeOrSay()
{
    if (route_ == nullptr || !route_->computed) {
        emit failed(QStringLiteral("没有计算好的路线：请先改正交点表中的错误。"));
        return nullptr;
    }
    return route_.get();
}

// The model must hold the new cells before the columns are sized to them. Numbers arrive here
// already formatted as text, so copying and exporting later write the same digits the table shows.
void RoutePanel::showRows(const QStringList& headings, const QList<QStringList>& rows)
{
    model_->setTable(headings, rows);
    // Column widths from the head and the first rows, not from every row of
    // a long table.
    results_->horizontalHeader()->setResizeContentsPrecision(200);
    results_->resizeColumnsToContents();
}

QStringList RoutePanel::resultHeadings() const { return model_->headings(); }

QList<QStringList> RoutePanel::resultRows() const { return model_->rows(); }

// The tab text takes the headings as its first row, while the HTML builder takes them apart from
// the rows, hence mid(1). Both forms lie on one QMimeData, from which the receiving program picks,
// and the clipboard takes ownership of it.
void RoutePanel::copyResults()
{
    const QStringList headings = resultHeadings();
    QList<QStringList> rows{headings};
    rows.append(resultRows());
    auto* mime = new QMimeData;
    mime->setText(tabTextFromCells(rows));
    mime->setHtml(htmlTableFromCells(headings, rows.mid(1)));
    QApplication::clipboard()->setMimeData(mime);
}

// The row count is checked before a file is asked for, so nobody picks a name for an export that
// cannot run. A table of exactly kMostPrintedRows rows still passes. With no `ask` set, or an
// empty answer, the method returns without a message.
void RoutePanel::exportResultsPdf(const QString& title, const AskFileName& ask)
{
    if (model_->rowCount() == 0) {
        say(QStringLiteral("没有可导出的结果：请先计算。"));
        return;
    }
    if (model_->rowCount() > kMostPrintedRows) {
        say(QStringLiteral("共 %1 行，超过 %2 行：请缩短起止范围或加大桩距后分段导出 PDF。")
                .arg(model_->rowCount())
                .arg(kMostPrintedRows));
        return;
    }
    const QString path = ask ? ask(*this, QDir::home().filePath(title + QStringLiteral(".pdf")),
                                   QStringLiteral("PDF 文件 (*.pdf)"))
                             : QString();
    if (path.isEmpty()) return;
    // writeWholeFile hands back the reason for a failure as text; empty means there is nothing to
    // report.
    const QString why = writeWholeFile(path, tablePdf(title, resultHeadings(), resultRows()));
    if (!why.isEmpty()) say(why);
}

// Unlike PDF and printing, CSV has no upper limit on rows, so a table too long for paper can still
// be saved whole.
void RoutePanel::exportResultsCsv(const QString& title, const AskFileName& ask)
{
    if (model_->rowCount() == 0) {
        say(QStringLiteral("没有可导出的结果：请先计算。"));
        return;
    }
    const QString path = ask ? ask(*this, QDir::home().filePath(title + QStringLiteral(".csv")),
                                   QStringLiteral("CSV 表格 (*.csv)"))
                             : QString();
    if (path.isEmpty()) return;
    // The UTF-8 byte-order mark, by which spreadsheets tell the file from one in the local code
    // page; without it Chinese headings may come out garbled.
    std::string bytes("\xEF\xBB\xBF");
    // Appends to `bytes` by reference. Commas go between cells only, and every line, the last one
    // too, ends in CRLF.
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
    if (model_->rowCount() == 0) {
        say(QStringLiteral("没有可打印的结果：请先计算。"));
        return;
    }
    if (model_->rowCount() > kMostPrintedRows) {
        say(QStringLiteral("共 %1 行，超过 %2 行：请缩短起止范围或加大桩距后分段打印。")
                .arg(model_->rowCount())
                .arg(kMostPrintedRows));
        return;
    }
    // The page is set up before the dialog is built on the same printer, so the dialog starts from
    // A4 landscape and its choices are in `printer` when the table is drawn.
    QPrinter printer(QPrinter::HighResolution);
    setA4Landscape(printer);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(title);
    if (dialog.exec() != QDialog::Accepted) return;
    printTable(printer, title, resultHeadings(), resultRows());
}

// The third argument of box is a real starting value, such as the interval 20, while the fourth is
// only a hint shown in an empty box. The curve interval thus starts out empty, and compute leaves
// it unset in the request.
StakePanel::StakePanel(QWidget* parent) : RoutePanel(parent)
{
    setObjectName(QStringLiteral("stakePanel"));
    from_ = box(this, "stakeFrom", {}, QStringLiteral("起点"));
    to_ = box(this, "stakeTo", {}, QStringLiteral("终点"));
    interval_ = box(this, "stakeInterval", QStringLiteral("20"));
    curveInterval_ = box(this, "stakeCurveInterval", {}, QStringLiteral("同直线"));
    mode_ = new QComboBox(this);
    mode_->setObjectName(QStringLiteral("stakeMode"));
    // The order matters: compute takes index 1, 整桩距, to mean fromStretchStart.
    mode_->addItems({QStringLiteral("整桩号"), QStringLiteral("整桩距")});
    offsets_ = box(this, "stakeOffsets", QStringLiteral("12.25,12.25"), QStringLiteral("左,右;左2,右2"));
    extra_ = box(this, "stakeExtra", {}, QStringLiteral("K3+105, K3+230.5"));
    QPushButton* run = button(this, "stakeCompute", QStringLiteral("计算逐桩坐标"));
    QPushButton* copy = button(this, "stakeCopy", QStringLiteral("复制"));
    QPushButton* save = button(this, "stakeExport", QStringLiteral("导出坐标…"));
    QPushButton* pdf = button(this, "stakePdf", QStringLiteral("导出 PDF…"));
    QPushButton* print = button(this, "stakePrint", QStringLiteral("打印…"));

    auto* form = new QHBoxLayout;
    const auto add = [&](const QString& label, QWidget* widget) {
        auto* l = new QLabel(label, this);
        l->setBuddy(widget);
        form->addWidget(l);
        form->addWidget(widget);
    };
    add(QStringLiteral("起"), from_);
    add(QStringLiteral("止"), to_);
    add(QStringLiteral("桩距"), interval_);
    add(QStringLiteral("曲线桩距"), curveInterval_);
    add(QStringLiteral("方式"), mode_);
    add(QStringLiteral("边桩距"), offsets_);
    add(QStringLiteral("加桩"), extra_);
    form->addStretch(1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {run, copy, save, pdf, print}) buttons->addWidget(b);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(results_);
    connect(run, &QPushButton::clicked, this, [this] { compute(); });
    connect(copy, &QPushButton::clicked, this, &RoutePanel::copyResults);
    connect(save, &QPushButton::clicked, this, &StakePanel::exportPoints);
    // askFileName_ is read when the button is clicked, so it may be set after construction. This
    // panel asks through its own member, while ForwardPanel and ReversePanel use askSave_ of the
    // base class.
    connect(pdf, &QPushButton::clicked, this,
            [this] { exportResultsPdf(QStringLiteral("逐桩坐标表"), askFileName_); });
    connect(print, &QPushButton::clicked, this, [this] { printResults(QStringLiteral("逐桩坐标表")); });
}

// Reads all the boxes into a StakeRequest first, and replaces rows_ and the table and emits
// stakesComputed only when every box is good. A typing error therefore leaves the last results
// ready for export.
bool StakePanel::compute()
{
    const ComputedRoute* route = routeOrSay();
    if (route == nullptr) return false;
    route::StakeRequest request;
    QString why;
    double station = 0;
    // An empty box for either end leaves that field of the request unset; no station is made up
    // for it here.
    if (!from_->text().trimmed().isEmpty()) {
        if (!stationOfTypedChainage(route->stations, from_->text(), QStringLiteral("起点桩号"), station, why))
            return say(why);
        request.fromStation = station;
    }
    if (!to_->text().trimmed().isEmpty()) {
        if (!stationOfTypedChainage(route->stations, to_->text(), QStringLiteral("终点桩号"), station, why))
            return say(why);
        request.toStation = station;
    }
    // Written as !(x > 0) so that NaN, for which the comparison is false, is refused together with
    // zero and negative numbers.
    if (!readNumber(interval_->text(), request.interval) || !(request.interval > 0))
        return say(QStringLiteral("桩距：“%1” 应为大于 0 的数").arg(interval_->text().trimmed()));
    if (!curveInterval_->text().trimmed().isEmpty()) {
        double curve = 0;
        if (!readNumber(curveInterval_->text(), curve) || !(curve > 0))
            return say(QStringLiteral("曲线桩距：“%1” 应为大于 0 的数").arg(curveInterval_->text().trimmed()));
        request.curveInterval = curve;
    }
    request.fromStretchStart = mode_->currentIndex() == 1;
    // Semicolons part the pairs before lineCells sees them, as it would treat them like commas:
    // “12.25,12.25;15,15” gives two SideOffsets. Left and right are both typed as distances of 0
    // or more here, whereas ForwardPanel marks the left by a minus sign. An empty box adds no
    // offsets.
    for (const QString& pair : offsets_->text().split(QRegularExpression(QStringLiteral("[;；]")), Qt::SkipEmptyParts)) {
        const QStringList sides = lineCells(pair);
        route::SideOffsets offsets;
        if (sides.size() != 2 || !readNumber(sides[0], offsets.left) || !readNumber(sides[1], offsets.right) ||
            offsets.left < 0 || offsets.right < 0)
            return say(QStringLiteral("边桩距：“%1” 应写作 左,右（如 12.25,12.25），多组用分号隔开")
                                   .arg(pair.trimmed()));
        request.offsets.push_back(offsets);
    }
    // lineCells splits at blanks too, so each extra chainage has to be written without a blank
    // inside it, as K3+105.
    for (const QString& extra : lineCells(extra_->text())) {
        if (!stationOfTypedChainage(route->stations, extra, QStringLiteral("加桩"), station, why))
            return say(why);
        request.extraStations.push_back(station);
    }
    // The number of stakes is bounded from the request before they are made, so a tiny interval on
    // a long road is turned down without first filling memory with stakes.
    if (route::regularStakeBound(route->route.alignment, request) > route::mostRegularStakes)
        return say(QStringLiteral("桩距：%1 m 的桩太多，请加大桩距或缩短起止范围").arg(interval_->text().trimmed()));

    const std::vector<route::RouteStake> stakes = route::routeStakes(route->route.alignment, route->stations, request);
    rows_ = route::routeStakeRows(stakes);
    // The rows go out as the point table's own tab text and back into cells, so the screen takes
    // its headings and figures from that text. The first row holds the headings and mid(1) the
    // rest.
    const QList<QStringList> cells = cellsFromTabText(QString::fromStdString(pointTableTsv(rows_, ".")));
    QStringList headings = cells.isEmpty() ? QStringList() : cells.front();
    QList<QStringList> rows = cells.mid(1);
    headings << QStringLiteral("线元") << QStringLiteral("交点");
    // Row r takes the element of stakes[r], which is right only while routeStakeRows keeps one row
    // for each stake, in the same order. The two added columns are not in rows_, so exportPoints
    // does not write them, but copying, PDF and printing do.
    for (int r = 0; r < rows.size() && static_cast<std::size_t>(r) < stakes.size(); ++r)
        rows[r] << elementName(route->route.alignment, stakes[static_cast<std::size_t>(r)].element)
                << jdName(*route, stakes[static_cast<std::size_t>(r)].element);
    showRows(headings, rows);
    // An empty curve interval counts as the regular one: 20 with none gives 20, and 20 with 5
    // gives 5.
    emit stakesComputed(stakes, std::min(request.interval, request.curveInterval.value_or(request.interval)));
    return true;
}

// Works from rows_ and not from the text in the table, so it needs a successful compute first.
void StakePanel::exportPoints()
{
    if (rows_.empty()) {
        emit failed(QStringLiteral("没有可导出的逐桩坐标：请先按“计算逐桩坐标”。"));
        return;
    }
    const QString filters =
        QStringLiteral("CSV 表格 (*.csv);;CASS 坐标文件 (*.dat);;点文件 P,N,E,Z,D (*.txt)");
    const QString path = askFileName_ ? askFileName_(*this, QDir::home().filePath(QStringLiteral("逐桩坐标.csv")), filters)
                                      : QString();
    if (path.isEmpty()) return;
    const QString suffix = QFileInfo(path).suffix().toLower();
    std::string bytes;
    // The suffix of the chosen name picks the format, whatever filter the dialog had selected.
    // Another suffix, or none, gives CSV.
    if (suffix == QStringLiteral("dat"))
        bytes = cassCoordinateFile(rows_);
    else if (suffix == QStringLiteral("txt"))
        bytes = pnezdPointFile(rows_);
    else
        bytes = pointTableCsv(rows_, ".");
    const QString why = writeWholeFile(path, bytes);
    if (!why.isEmpty()) emit failed(why);
}

ForwardPanel::ForwardPanel(QWidget* parent) : RoutePanel(parent)
{
    setObjectName(QStringLiteral("forwardPanel"));
    input_ = new QPlainTextEdit(this);
    input_->setObjectName(QStringLiteral("forwardInput"));
    input_->setPlaceholderText(QStringLiteral("每行一个：桩号,偏距（左负右正），如\nK3+300,-12.5\nK3+400"));
    input_->setMaximumWidth(320);
    QPushButton* open = button(this, "forwardOpen", QStringLiteral("打开…"));
    QPushButton* run = button(this, "forwardCompute", QStringLiteral("正算"));
    QPushButton* copy = button(this, "forwardCopy", QStringLiteral("复制"));
    QPushButton* save = button(this, "forwardExport", QStringLiteral("导出 CSV…"));
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("桩号,偏距（左负右正）"), this));
    left->addWidget(input_);
    for (QPushButton* b : {open, run, copy, save}) left->addWidget(b);
    // Opening a list only fills the input box; the user still starts the computation.
    connect(open, &QPushButton::clicked, this, [this] {
        const QString path = askOpenFileName_ ? askOpenFileName_(*this) : QString();
        if (!path.isEmpty()) openListFile(path);
    });
    connect(save, &QPushButton::clicked, this, [this] { exportResultsCsv(QStringLiteral("正算"), askSave_); });
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(left);
    layout->addWidget(results_, 1);
    connect(run, &QPushButton::clicked, this, [this] { compute(); });
    connect(copy, &QPushButton::clicked, this, &RoutePanel::copyResults);
}

// The input is replaced only once the file has been opened, measured and decoded, so after a
// failure the typed lines are still there.
bool ForwardPanel::openListFile(const QString& path)
{
    // A list typed by hand or saved by a spreadsheet: bounded, UTF-8 or
    // GB18030.
    constexpr qint64 kMostListBytes = qint64{16} << 20;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return say(QStringLiteral("无法打开 %1：%2").arg(QDir::toNativeSeparators(path), file.errorString()));
    if (file.size() > kMostListBytes)
        return say(QStringLiteral("%1 大于 16 MB，不是桩号列表").arg(QDir::toNativeSeparators(path)));
    // The read has the same cap as the size check, so no more than 16777216 bytes are held even if
    // the file grows between the two.
    const QByteArray bytes = file.read(kMostListBytes);
    const std::optional<route::DecodedText> text =
        route::decodeText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!text) return say(QStringLiteral("%1 的文字编码无法识别（应为 UTF-8 或 GB18030）").arg(QDir::toNativeSeparators(path)));
    input_->setPlainText(QString::fromStdString(text->utf8));
    return true;
}

// Each line that is not blank becomes one row, and the first bad line ends the run with the old
// table unchanged. “K3+300,-12.5” is looked up as a continuous station, and pointAtStation gives
// the point 12.5 to the left of it with the tangent azimuth there.
bool ForwardPanel::compute()
{
    const ComputedRoute* route = routeOrSay();
    if (route == nullptr) return false;
    QList<QStringList> rows;
    const QStringList lines = input_->toPlainText().split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList cells = lineCells(lines[i]);
        if (cells.isEmpty()) continue;
        // Blank lines are skipped but still counted, so the number in a message matches the line
        // in the input box.
        const QString where = QStringLiteral("正算第 %1 行").arg(i + 1);
        double station = 0;
        QString why;
        if (!stationOfTypedChainage(route->stations, cells[0], where + QStringLiteral(" 桩号"), station, why))
            return say(why);
        // A line with a chainage alone keeps offset 0, the point on the route itself. Cells after
        // the second are ignored.
        double offset = 0;
        if (cells.size() > 1 && !readNumber(cells[1], offset))
            return say(QStringLiteral("%1 偏距：“%2” 不是数字").arg(where, cells[1]));
        const std::optional<route::StationedPoint> point =
            route::pointAtStation(route->route.alignment, station, offset);
        if (!point) return say(QStringLiteral("%1 桩号：不在路线上").arg(where));
        // The chainage is printed from the station found and not from the typed text, so a
        // repeated one shows its occurrence. The azimuth goes in twice, as packed digits and as
        // °′″.
        rows.append({fourDecimalChainage(route::displayedChainage(route->stations, station)), fixed(offset, 4),
                     fixed(point->point.x, 4), fixed(point->point.y, 4), packedAzimuth(point->azimuth),
                     signedAzimuth(point->azimuth), elementName(route->route.alignment, point->element),
                     jdName(*route, point->element)});
    }
    showRows({QStringLiteral("桩号"), QStringLiteral("偏距"), QStringLiteral("X坐标"), QStringLiteral("Y坐标"),
              QStringLiteral("切线方位角(度.分秒)"), QStringLiteral("切线方位角"), QStringLiteral("线元"),
              QStringLiteral("交点")},
             rows);
    return true;
}

ReversePanel::ReversePanel(QWidget* parent) : RoutePanel(parent)
{
    setObjectName(QStringLiteral("reversePanel"));
    input_ = new QPlainTextEdit(this);
    input_->setObjectName(QStringLiteral("reverseInput"));
    input_->setPlaceholderText(QStringLiteral("每行一点：点名,X,Y（或 X,Y），如\nP1,4041000.123,495560.456"));
    input_->setMaximumWidth(360);
    limit_ = box(this, "reverseLimit", QStringLiteral("50"));
    QPushButton* open = button(this, "reverseOpen", QStringLiteral("打开点文件…"));
    QPushButton* run = button(this, "reverseCompute", QStringLiteral("反算"));
    QPushButton* copy = button(this, "reverseCopy", QStringLiteral("复制"));
    QPushButton* save = button(this, "reverseExport", QStringLiteral("导出 CSV…"));
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("点名,X,Y"), this));
    left->addWidget(input_);
    auto* limitRow = new QHBoxLayout;
    limitRow->addWidget(new QLabel(QStringLiteral("偏距限（m）"), this));
    limitRow->addWidget(limit_);
    left->addLayout(limitRow);
    left->addWidget(open);
    left->addWidget(run);
    left->addWidget(copy);
    left->addWidget(save);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(left);
    layout->addWidget(results_, 1);
    connect(run, &QPushButton::clicked, this, [this] { compute(); });
    connect(copy, &QPushButton::clicked, this, &RoutePanel::copyResults);
    connect(save, &QPushButton::clicked, this, [this] { exportResultsCsv(QStringLiteral("反算"), askSave_); });
    connect(open, &QPushButton::clicked, this, [this] {
        const QString path = askOpenFileName_ ? askOpenFileName_(*this) : QString();
        if (!path.isEmpty()) openPointFile(path);
    });
}

// The format is settled from the file name before anything is read. A single problem turns down
// the whole file and leaves the input as it was; at most ten problems are listed, to keep the
// message short.
bool ReversePanel::openPointFile(const QString& path)
{
    const std::optional<route::PointFileFormat> format =
        route::pointFileFormatOfName(QFileInfo(path).fileName().toStdString());
    if (!format) {
        emit failed(QStringLiteral("%1：不是点文件（.dat、.csv 或 .txt）").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    const route::PointFileContents contents = route::readPointFile(QFile::encodeName(path).toStdString(), *format);
    if (!contents.problems.empty()) {
        QStringList lines;
        for (std::size_t i = 0; i < contents.problems.size() && i < 10; ++i)
            lines.append(QString::fromStdString(route::pointFileProblemText(contents.problems[i])));
        emit failed(QDir::toNativeSeparators(path) + QStringLiteral("：\n") + lines.join(QLatin1Char('\n')));
        return false;
    }
    QString text;
    // Points become text lines again, so they can be edited and compute has a single way in.
    // Fifteen significant digits keep 4041000.123 as written. A point with an empty name gives
    // “,X,Y”, which lineCells reads as two cells and compute then names by its line number.
    for (const route::NamedPoint& point : contents.points)
        text += QStringLiteral("%1,%2,%3\n")
                    .arg(QString::fromStdString(point.name))
                    .arg(QString::number(point.point.x, 'g', 15))
                    .arg(QString::number(point.point.y, 'g', 15));
    input_->setPlainText(text);
    return true;
}

// The offset limit goes to locate with each point and is not part of index_, so another limit
// needs no new index. As in ForwardPanel, one unreadable line ends the run before the table is
// touched. A point off the route is no error: it gets a row whose note says where it lies.
bool ReversePanel::compute()
{
    const ComputedRoute* route = routeOrSay();
    if (route == nullptr) return false;
    double limit = 50;
    if (!readNumber(limit_->text(), limit) || !(limit > 0))
        return say(QStringLiteral("偏距限：“%1” 应为大于 0 的数").arg(limit_->text().trimmed()));
    if (indexed_ != route || index_ == nullptr) {
        index_ = std::make_unique<route::ReverseIndex>(route->route.alignment);
        indexed_ = route;
    }
    QList<QStringList> rows;
    const QStringList lines = input_->toPlainText().split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QStringList cells = lineCells(lines[i]);
        if (cells.isEmpty()) continue;
        QString name = QStringLiteral("%1").arg(i + 1);
        double x = 0, y = 0;
        // Three or more cells mean that the first is a name, even when it is a number;
        // “P1,4041000.123,495560.456” leaves X and Y in cells 0 and 1. With two cells the line
        // number serves as the name.
        if (cells.size() >= 3) name = cells.takeFirst();
        if (cells.size() < 2 || !readNumber(cells[0], x) || !readNumber(cells[1], y))
            return say(QStringLiteral("反算第 %1 行：应写作 点名,X,Y 或 X,Y").arg(i + 1));
        const route::ReverseResult found = index_->locate({x, y}, limit);
        // The table has nine columns: these three, and six more from each case below. Outside the
        // route, five blanks stand for chainage, offset, side, element and 交点, so that the note
        // lands in the last column.
        QStringList row{name, fixed(x, 4), fixed(y, 4)};
        switch (found.where) {
        case route::ReverseResult::Where::OnRoute:
            // A negative offset lies to the left, as in ForwardPanel, and an offset of exactly 0
            // gets no side. When another foot lies within the limit, its chainage goes in the
            // note, since the one found is then not the only answer.
            row << fourDecimalChainage(route::displayedChainage(route->stations, found.station))
                << fixed(found.offset, 4)
                << (found.offset < 0 ? QStringLiteral("左") : found.offset > 0 ? QStringLiteral("右") : QString())
                << elementName(route->route.alignment, found.element) << jdName(*route, found.element)
                << (found.anotherFoot ? QStringLiteral("偏距限内另有垂足：%1")
                                            .arg(fourDecimalChainage(
                                                route::displayedChainage(route->stations, found.anotherStation)))
                                      : QString());
            break;
        case route::ReverseResult::Where::BeforeStart:
            row << QString() << QString() << QString() << QString() << QString()
                << QStringLiteral("在路线外：起点之前 %1 m").arg(fixed(found.beyond, 3));
            break;
        case route::ReverseResult::Where::AfterEnd:
            row << QString() << QString() << QString() << QString() << QString()
                << QStringLiteral("在路线外：终点之后 %1 m").arg(fixed(found.beyond, 3));
            break;
        case route::ReverseResult::Where::NoFoot:
            row << QString() << QString() << QString() << QString() << QString()
                << QStringLiteral("在路线外：找不到垂足");
            break;
        }
        rows.append(row);
    }
    showRows({QStringLiteral("点名"), QStringLiteral("X坐标"), QStringLiteral("Y坐标"), QStringLiteral("桩号"),
              QStringLiteral("偏距"), QStringLiteral("左右"), QStringLiteral("线元"), QStringLiteral("交点"),
              QStringLiteral("说明")},
             rows);
    return true;
}

}  // namespace tav::route_window
