/*
 * Turns the text typed in the panel's boxes into a stake request, sets the stakes out on a worker,
 * and shows, copies, prints or exports the resulting table. work() carries the main path: it reads
 * and checks the boxes, computes from copies of its inputs, and replaces the panel's results only
 * once the worker has delivered a whole table. The rows are then shared between the panel and its
 * table model, so the view and the exported files draw on the same numbers. setHeights() has to
 * come before a computation for the profile and section to count in it. Listeners follow through
 * stakesComputed, which is also sent, empty, when the results are dropped.
 */
#include "stake_panel.h"

#include <algorithm>

#include <QComboBox>
#include <QHeaderView>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QVBoxLayout>

#include "background_work.h"
#include "chainage_name.h"
#include "grid_clipboard.h"
#include "number_text.h"
#include "panel_parts.h"
#include "point_files.h"
#include "point_table_text.h"
#include "route_stake_rows.h"
#include "design_height.h"
#include "route_stakes.h"
#include "whole_file.h"

namespace tav::route_window {

namespace {

QString metresText(double value) { return QString::fromStdString(plainNumberText(value, ".")); }

// 桩号范围：K3+000.000 — K4+000.000    桩距：20 m，曲线段 10 m（整桩号）    边桩距：左 12.25 m、右 12.25 m
QString requestText(const ComputedRoute& route, const route::StakeRequest& request, const QString& mode,
                    const QStringList& offsetNames)
{
    // A blank end was left unset in the request, so the road's own start or end is named instead
    // and the text always gives two real chainages.
    const double from = request.fromStation.value_or(route::startStation(route.route.alignment));
    const double to = request.toStation.value_or(route::endStation(route.route.alignment));
    const auto k = [&route](double station) {
        return QString::fromStdString(route::chainageNameOnRoute(route.stations, station));
    };
    QString text = QStringLiteral("桩号范围：%1 — %2    桩距：%3 m").arg(k(from), k(to), metresText(request.interval));
    if (request.curveInterval) text += QStringLiteral("，曲线段 %1 m").arg(metresText(*request.curveInterval));
    text += QStringLiteral("（%1）").arg(mode);
    QStringList pairs;
    // offsetNames runs parallel to request.offsets, with an empty string for a pair typed as
    // numbers. A pair named 路基边缘 with 12.25 on both sides reads "路基边缘（左 12.25 m、右 12.25 m）"; a
    // typed pair shows only the part inside the brackets.
    for (std::size_t i = 0; i < request.offsets.size(); ++i) {
        const route::SideOffsets& offsets = request.offsets[i];
        QString pair = QStringLiteral("左 %1 m、右 %2 m").arg(metresText(offsets.left), metresText(offsets.right));
        const QString name = offsetNames.value(static_cast<qsizetype>(i));
        pairs.append(name.isEmpty() ? pair : QStringLiteral("%1（%2）").arg(name, pair));
    }
    if (!pairs.isEmpty()) text += QStringLiteral("    边桩距：") + pairs.join(QStringLiteral("；"));
    return text;
}

// A side-stake pair named by an edge of the section, as route stakes
// --offsets takes it: 路基边缘 or 行车道边缘, on both sides.
std::optional<route::SectionEdge> namedEdge(const QString& text)
{
    // The match is exact, so the caller trims the text first. No match is not an error here:
    // work() then tries to read the text as two numbers.
    if (text == QStringLiteral("路基边缘")) return route::SectionEdge::Subgrade;
    if (text == QStringLiteral("行车道边缘")) return route::SectionEdge::Carriageway;
    return std::nullopt;
}

}  // namespace

StakePanel::StakePanel(QWidget* parent) : RoutePanel(parent)
{
    setObjectName(QStringLiteral("stakePanel"));
    from_ = box(this, "stakeFrom", {}, QStringLiteral("起点"));
    to_ = box(this, "stakeTo", {}, QStringLiteral("终点"));
    interval_ = box(this, "stakeInterval", QStringLiteral("20"));
    curveInterval_ = box(this, "stakeCurveInterval", {}, QStringLiteral("同直线"));
    mode_ = new QComboBox(this);
    mode_->setObjectName(QStringLiteral("stakeMode"));
    // The order of these items matters, because work() tells the modes apart by index, with 1
    // meaning 整桩距.
    mode_->addItems({QStringLiteral("整桩号"), QStringLiteral("整桩距")});
    offsets_ = box(this, "stakeOffsets", QStringLiteral("12.25,12.25"), QStringLiteral("左,右;路基边缘;行车道边缘"));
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
    layout->addWidget(note_);
    layout->addWidget(results_);
    stakeModel_ = new StakeTableModel(this);
    results_->setModel(stakeModel_);
    connect(run, &QPushButton::clicked, this, [this] { compute(); });
    connect(copy, &QPushButton::clicked, this, &RoutePanel::copyResults);
    connect(save, &QPushButton::clicked, this, &StakePanel::exportPoints);
    connect(pdf, &QPushButton::clicked, this,
            [this] { exportResultsPdf(QStringLiteral("逐桩坐标表"), askFileName_); });
    connect(print, &QPushButton::clicked, this, [this] { printResults(QStringLiteral("逐桩坐标表")); });
}

// Each failed check returns before any member is touched, so the previous table and its stakes
// stay as they were. The reason goes into `why`, which is left empty only for a computation that
// was cancelled or brought no table.
bool StakePanel::work(const ComputedRoute& computed, QString& why)
{
    const ComputedRoute* route = &computed;
    const auto fail = [&why](const QString& reason) {
        why = reason;
        return false;
    };
    route::StakeRequest request;
    double station = 0;
    if (!from_->text().trimmed().isEmpty()) {
        if (!stationOfTypedChainage(route->stations, from_->text(), QStringLiteral("起点桩号"), station, why))
            return false;
        request.fromStation = station;
    }
    if (!to_->text().trimmed().isEmpty()) {
        if (!stationOfTypedChainage(route->stations, to_->text(), QStringLiteral("终点桩号"), station, why))
            return false;
        request.toStation = station;
    }
    // Written as !(x > 0) rather than x <= 0 so that a NaN would be refused too, since every
    // comparison with NaN is false.
    if (!readNumber(interval_->text(), request.interval) || !(request.interval > 0))
        return fail(QStringLiteral("桩距：“%1” 应为大于 0 的数").arg(interval_->text().trimmed()));
    if (!curveInterval_->text().trimmed().isEmpty()) {
        double curve = 0;
        if (!readNumber(curveInterval_->text(), curve) || !(curve > 0))
            return fail(QStringLiteral("曲线桩距：“%1” 应为大于 0 的数").arg(curveInterval_->text().trimmed()));
        request.curveInterval = curve;
    }
    request.fromStretchStart = mode_->currentIndex() == 1;
    QStringList offsetNames;
    // Either the ASCII or the full-width semicolon separates pairs. Empty parts are skipped, so an
    // empty box asks for no side stakes and a trailing semicolon does no harm.
    for (const QString& pair : offsets_->text().split(QRegularExpression(QStringLiteral("[;；]")), Qt::SkipEmptyParts)) {
        // An edge by name lies where the 横断面 form puts it, on each side.
        if (const std::optional<route::SectionEdge> edge = namedEdge(pair.trimmed())) {
            if (!section_ || !route::hasWidth(*section_))
                return fail(QStringLiteral("边桩距：“%1” 要由横断面定出：请先在纵断面页的横断面中填写各部分宽度")
                                .arg(pair.trimmed()));
            // These are the section's offsets without a station, and requestText prints them. The
            // three lists offsets, offsetEdges and offsetNames must each grow by one entry per
            // pair, since they are matched by index.
            request.offsets.push_back({route::edgeOffset(section_->left, *edge), route::edgeOffset(section_->right, *edge)});
            request.offsetEdges.push_back(edge);  // asked of the section at each stake, widened on curves
            offsetNames.append(pair.trimmed());
            continue;
        }
        const QStringList sides = lineCells(pair);
        route::SideOffsets offsets;
        // Zero is accepted on either side; a negative distance is refused because the side is
        // already given by the position, left first.
        if (sides.size() != 2 || !readNumber(sides[0], offsets.left) || !readNumber(sides[1], offsets.right) ||
            offsets.left < 0 || offsets.right < 0)
            return fail(QStringLiteral("边桩距：“%1” 应写作 左,右（如 12.25,12.25）、路基边缘 或 行车道边缘，多组用分号隔开")
                                   .arg(pair.trimmed()));
        // No side stake lies beyond the coordinates the route's readers take.
        if (offsets.left > route::largestCoordinate || offsets.right > route::largestCoordinate)
            return fail(QStringLiteral("边桩距：“%1” 超出 %2 m（路线的坐标以此为限）")
                            .arg(pair.trimmed())
                            .arg(static_cast<long long>(route::largestCoordinate)));
        request.offsets.push_back(offsets);
        // An empty edge marks a pair with fixed distances and keeps this list in step with the
        // offsets.
        request.offsetEdges.emplace_back();
        offsetNames.append(QString());
    }
    for (const QString& extra : lineCells(extra_->text())) {
        if (!stationOfTypedChainage(route->stations, extra, QStringLiteral("加桩"), station, why))
            return false;
        request.extraStations.push_back(station);
    }
    // Checked before the worker starts, so an oversized request costs no memory. An interval of
    // 0.001 m over 10 km, for example, asks for about ten million stakes against a limit of one
    // million. The cap of 1e18 in the message keeps the conversion to long long within its range
    // of about 9.2e18; beyond that the cast would be undefined.
    if (const double bound = route::regularStakeBound(route->route.alignment, request); bound > kMostWindowStakes)
        return fail(QStringLiteral("桩距：%1 m 在这段路上要放约 %2 个桩，超过窗口的上限 %3 个：请加大桩距或缩短起止范围"
                                   "（更长的表可用命令行 tavrelov route stakes 写入文件）")
                        .arg(interval_->text().trimmed())
                        .arg(static_cast<long long>(std::min(bound, 1e18)))
                        .arg(static_cast<long long>(kMostWindowStakes)));

    // The superelevation's critical stations by name, as route stakes inserts them.
    if (section_) request.sectionPoints = route::sectionPoints(*section_);
    // Set out off the window's thread, with progress and 取消 (which keeps
    // the table shown); the rows keep their numbers, their texts are made
    // as the view shows them (stake_table_model.h). The worker holds its
    // own copies of the road, the profile and the section.
    struct Made {
        // Filled by the worker and read by the panel afterwards, through a shared pointer that
        // both hold.
        std::vector<route::RouteStake> stakes;
        std::shared_ptr<StakeRows> table;
    };
    auto made = std::make_shared<Made>();
    // The worker needs shared ownership of the road, which the reference passed in cannot give. So
    // route_ is taken instead, and refused unless it is the very object the boxes were read
    // against.
    const std::shared_ptr<const ComputedRoute> road = route_;
    if (road == nullptr || road.get() != route) return fail(QStringLiteral("没有计算好的路线：请先改正交点表中的错误。"));
    const bool cancelled = !runInBackground(
        *this, QStringLiteral("正在计算逐桩坐标…"),
        [made, road, request, withSection = section_.has_value(), profile = profile_,
         section = section_.value_or(route::CrossSection{})](const StopRequested& stop) {
            // The captured request is const inside the lambda, so a copy receives the section
            // pointer. It points at the lambda's own section, which lives as long as the work
            // does. withSection keeps "no section" distinct from the default one that stands in
            // for it.
            route::StakeRequest asked = request;
            if (withSection) asked.section = &section;
            made->stakes = route::routeStakes(road->route.alignment, road->stations, asked);
            if (stop) return;
            auto table = std::make_shared<StakeRows>();
            table->rows = route::routeStakeRows(made->stakes);
            table->route = road;
            table->sidePairs = request.offsets.size();
            // Heights as the command line's route stakes gives them, stake by stake.
            table->heights = !profile.pvis.empty();
            table->elements.reserve(made->stakes.size());
            for (std::size_t i = 0; i < made->stakes.size(); ++i) {
                table->elements.push_back(made->stakes[i].element);
                if (!table->heights || i >= table->rows.size()) continue;
                // The stop flag is looked at once in 4096 stakes, at 0, 4096, 8192 and so on,
                // which keeps a long height pass cancellable at little cost per stake.
                if (i % 4096 == 0 && stop) return;
                route::StakeHeights at =
                    route::stakeHeights(profile, section, made->stakes[i].station, made->stakes[i].sideOffsets);
                table->rows[i].heights = PointHeights{at.centre, std::move(at.sides)};
            }
            // Handed over last, so a run stopped at either check above leaves the pointer null and
            // no half-filled table can be shown.
            made->table = std::move(table);
        });
    // The empty reason sets this apart from an error, as there is nothing to report to the user.
    if (cancelled || made->table == nullptr) {
        why.clear();
        return false;
    }
    requestAbout_ = requestText(*route, request, mode_->currentText(), offsetNames);
    table_ = made->table;
    stakeModel_->setRows(table_);
    // Column widths from the head and the first rows, not from every row.
    results_->horizontalHeader()->setResizeContentsPrecision(200);
    results_->resizeColumnsToContents();
    stakes_ = std::move(made->stakes);
    // With 20 m on straights and 10 m on curves this is 10; with the curve box blank it is 20.
    stakeInterval_ = std::min(request.interval, request.curveInterval.value_or(request.interval));
    // Sent after the members are set, so a listener that calls stakes() or stakeInterval() already
    // gets the new values.
    emit stakesComputed(stakes_, stakeInterval_);
    return true;
}

// Only stores the two for the next computation. A table already shown keeps the heights it was
// made with, and a running worker has its own copies.
void StakePanel::setHeights(route::Profile profile, const std::optional<route::CrossSection>& section)
{
    profile_ = std::move(profile);
    section_ = section;
}

std::string StakePanel::tableText(bool csv) const
{
    std::string text;
    if (table_ == nullptr) return text;
    PointTableLines lines(csv, ".", table_->heights, table_->sidePairs);
    lines.appendHeading(text);
    for (const NamedPointRow& row : table_->rows) lines.appendRow(text, row);
    return text;
}

QStringList StakePanel::resultHeadings() const { return stakeModel_->headings(); }

QList<QStringList> StakePanel::resultRows() const { return stakeModel_->allRows(); }

QStringList StakePanel::sheetAbout() const
{
    QStringList lines = RoutePanel::sheetAbout();
    if (!requestAbout_.isEmpty()) lines.prepend(requestAbout_);
    return lines;
}

// The members are cleared before the signal goes out, so listeners that read back from the panel
// find it empty as well.
void StakePanel::forgetResults()
{
    table_.reset();
    stakeModel_->setRows(nullptr);
    stakes_.clear();
    stakeInterval_ = 0;
    emit stakesComputed({}, 0);
}

void StakePanel::exportPoints()
{
    if (table_ == nullptr || table_->rows.empty()) {
        emit failed(QStringLiteral("没有可导出的逐桩坐标：请先按“计算逐桩坐标”。"));
        return;
    }
    // Stops before a file name is asked for when the table no longer counts as current.
    if (!resultsAreCurrent()) return;
    const QString filters =
        QStringLiteral("CSV 表格 (*.csv);;CASS 坐标文件 (*.dat);;点文件 P,N,E,Z,D (*.txt)");
    const QString path = askFileName_ ? askFileName_(*this, QDir::home().filePath(QStringLiteral("逐桩坐标.csv")), filters)
                                      : QString();
    if (path.isEmpty()) return;
    // The file name's ending picks the format, not the filter chosen in the dialog, and case is
    // ignored: "A.DAT" becomes a CASS file. Any other ending, or none, gives CSV.
    const QString suffix = QFileInfo(path).suffix().toLower();
    std::string bytes;
    if (suffix == QStringLiteral("dat"))
        bytes = cassCoordinateFile(table_->rows);
    else if (suffix == QStringLiteral("txt"))
        bytes = pnezdPointFile(table_->rows);
    else
        bytes = tableText(true);
    // An empty return means the file was written; otherwise it is the reason passed on to the
    // user.
    const QString why = writeWholeFile(path, bytes);
    if (!why.isEmpty()) emit failed(why);
}

}  // namespace tav::route_window
