/*
 * Projects typed or loaded points onto the road and tabulates the chainage, offset and side of
 * each, with design height and fill or cut when a profile is set. The text in input_ is the one
 * source of points: openPointFile() rewrites it, while work() and measuredPoints() each parse it
 * afresh. Both locate points through index(), which keeps its index until route_ changes. The base
 * class runs work(), from compute() or when the road changes, so setHeights() must come before
 * either for new heights to count.
 */
#include "reverse_panel.h"

#include <cmath>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "design_height.h"
#include "panel_parts.h"
#include "point_file_read.h"
#include "text_table_model.h"

namespace tav::route_window {

namespace {

// A signed 填挖 (设计高程 − 实测高程) as the window shows it: 填 for a fill,
// 挖 for a cut, to the millimetre; a held text that is no figure as it is.
QString fillOrCutShown(const QString& held)
{
    // An empty cell, as for a point with no measured height, does not parse and passes through
    // unchanged.
    bool ok = false;
    const double fill = held.toDouble(&ok);
    if (!ok) return held;
    QString millimetres = QString::number(std::fabs(fill), 'f', 3);
    // Compared after rounding, so a difference that shows as zero gets neither word: -0.0004 reads
    // 0.000, while -0.4561 reads 挖 0.456.
    if (millimetres == QStringLiteral("0.000")) return millimetres;
    return (fill > 0 ? QStringLiteral("填 ") : QStringLiteral("挖 ")) + millimetres;
}

}  // namespace

ReversePanel::ReversePanel(QWidget* parent) : RoutePanel(parent)
{
    setObjectName(QStringLiteral("reversePanel"));
    input_ = new QPlainTextEdit(this);
    input_->setObjectName(QStringLiteral("reverseInput"));
    input_->setPlaceholderText(QStringLiteral(
        "每行一点：点名,X,Y（或 X,Y）；带实测高程写 点名,X,Y,H，得填挖。如\nP1,4041000.123,495560.456\nP2,4041010.5,495561,425.08"));
    input_->setMaximumWidth(360);
    // The starting text equals the fallback that measuredPoints() uses when this box cannot be
    // read.
    limit_ = box(this, "reverseLimit", QStringLiteral("50"));
    QPushButton* open = button(this, "reverseOpen", QStringLiteral("打开点文件…"));
    QPushButton* run = button(this, "reverseCompute", QStringLiteral("反算"));
    QPushButton* copy = button(this, "reverseCopy", QStringLiteral("复制"));
    QPushButton* save = button(this, "reverseExport", QStringLiteral("导出 CSV…"));
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("点名,X,Y[,H]"), this));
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
    auto* right = new QVBoxLayout;
    right->addWidget(note_);
    right->addWidget(results_, 1);
    layout->addLayout(right, 1);
    // The returned bool can be dropped, because compute() itself emits the reason for a failure.
    connect(run, &QPushButton::clicked, this, [this] { compute(); });
    connect(copy, &QPushButton::clicked, this, &RoutePanel::copyResults);
    // askSave_ is read at the click, so a function set after construction is the one used.
    connect(save, &QPushButton::clicked, this, [this] { exportResultsCsv(QStringLiteral("反算"), askSave_); });
    connect(open, &QPushButton::clicked, this, [this] {
        const QString path = askOpenFileName_ ? askOpenFileName_(*this) : QString();
        if (!path.isEmpty()) openPointFile(path);
    });
}

// All or nothing: an unknown file type or a single problem in the file leaves the typed points as
// they were. On success the file's points replace them, and nothing is worked out until compute()
// runs or the road changes.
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
    for (const route::NamedPoint& point : contents.points) {
        // Fifteen significant digits are as many as a double is sure to carry from text and back,
        // so 4041000.123 is written just so, without stray digits from its binary form.
        text += QStringLiteral("%1,%2,%3")
                    .arg(QString::fromStdString(point.name))
                    .arg(QString::number(point.point.x, 'g', 15))
                    .arg(QString::number(point.point.y, 'g', 15));
        // The measured height, for the 填挖.
        if (point.height) text += QLatin1Char(',') + QString::number(*point.height, 'g', 15);
        text += QLatin1Char('\n');
    }
    input_->setPlainText(text);
    return true;
}

// Only stores the values; rows already shown keep the heights they were worked out with. The
// section may be absent, and work() then uses a default CrossSection.
void ReversePanel::setHeights(route::Profile profile, const std::optional<route::CrossSection>& section)
{
    profile_ = std::move(profile);
    section_ = section;
}

// route_ must not be null, as it is dereferenced without a check: measuredPoints() returns early
// in that case, and the base class calls work() only with a computed road.
const route::ReverseIndex& ReversePanel::index()
{
    // The index is of the route it was built on, which it keeps, so a
    // later route at the same address is never mistaken for it. The panel
    // works on the route it was given (route_) only.
    if (indexed_ != route_ || index_ == nullptr) {
        index_ = std::make_unique<route::ReverseIndex>(route_->route.alignment);
        indexed_ = route_;
    }
    return *index_;
}

// Reads the box as it stands now, not the table, so the points may differ from the last results.
// Lines without a name, X, Y and H, and points off the road, are left out silently.
std::vector<plan::MeasuredPoint> ReversePanel::measuredPoints()
{
    std::vector<plan::MeasuredPoint> points;
    if (route_ == nullptr || !route_->computed || route_->route.alignment.elements.empty()) return points;
    double limit = 50;
    // Where work() fails on an unreadable or non-positive limit, this falls back to 50, having no
    // reason to hand back.
    if (!readNumber(limit_->text(), limit) || !(limit > 0)) limit = 50;
    const QStringList lines = input_->toPlainText().split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        QStringList cells = lineCells(line);
        if (cells.size() < 4) continue;
        const QString name = cells.takeFirst();
        double x = 0, y = 0, height = 0;
        // The name has been taken off, so cells 0, 1 and 2 are X, Y and H.
        if (!readNumber(cells[0], x) || !readNumber(cells[1], y) || !readNumber(cells[2], height)) continue;
        const route::ReverseResult found = index().locate({x, y}, limit);
        if (found.where != route::ReverseResult::Where::OnRoute) continue;
        points.push_back({name.toStdString(), found.station, found.offset, height});
    }
    return points;
}

// Fails only on the offset limit, before the table is touched; bad lines are kept as rows and the
// method still returns true. `computed` must be the road in route_, because index() works from
// that member, and both callers in the base class pass it so.
bool ReversePanel::work(const ComputedRoute& computed, QString& why)
{
    const ComputedRoute* route = &computed;
    const auto fail = [&why](const QString& reason) {
        why = reason;
        return false;
    };
    double limit = 50;
    // Written as !(limit > 0) so that a NaN would be refused too.
    if (!readNumber(limit_->text(), limit) || !(limit > 0))
        return fail(QStringLiteral("偏距限：“%1” 应为大于 0 的数").arg(limit_->text().trimmed()));
    const route::ReverseIndex& located = index();
    // Every good line is worked out; a bad one keeps its row, with its
    // line number, its text and the reason in 说明.
    QList<QStringList> rows;
    QStringList bad;
    int asked = 0;
    // Decides the width of the table: every row below must have 12 cells with a profile and 9
    // without.
    const bool heights = !profile_.pvis.empty();
    const QStringList lines = input_->toPlainText().split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QStringList cells = lineCells(lines[i]);
        // Skipped lines are not counted in `asked`, but i still moves on, so the line numbers told
        // to the user match the box.
        if (cells.isEmpty()) continue;
        ++asked;
        QString name = QStringLiteral("%1").arg(i + 1);
        double x = 0, y = 0, measured = 0;
        // Three or more cells mean the first is the name: P2,4041010.5,495561,425.08 leaves three
        // cells, the last being the height 425.08. Three bare numbers are therefore read as name,
        // X, Y and not as X, Y, H. With two cells the line number stays as the name.
        if (cells.size() >= 3) name = cells.takeFirst();
        // A blank fourth cell counts as no height, not as an error.
        const bool hasHeight = cells.size() >= 3 && !cells[2].trimmed().isEmpty();
        if (cells.size() < 2 || !readNumber(cells[0], x) || !readNumber(cells[1], y) ||
            (hasHeight && !readNumber(cells[2], measured))) {
            const QString line = lines[i].trimmed();
            const QString reason = QStringLiteral("应写作 点名,X,Y、点名,X,Y,H 或 X,Y");
            // The line number is filled in first, then the typed line and the reason in one call,
            // so that a %3 inside the typed text is not taken for a place marker.
            bad.append(QStringLiteral("第 %1 行“%2”：%3").arg(i + 1).arg(line, reason));
            // value() gives an empty text where a cell is missing, so a line of one cell still
            // makes a full row.
            QStringList row{name, cells.value(0), cells.value(1), QString(), QString(), QString(), QString(), QString()};
            if (heights) row << cells.value(2) << QString() << QString();
            row << QStringLiteral("第 %1 行“%2”未能计算：%3").arg(i + 1).arg(line, reason);
            rows.append(row);
            continue;
        }
        const route::ReverseResult found = located.locate({x, y}, limit);
        QStringList row{name, fixed(x, 4), fixed(y, 4)};
        // A negative offset is left and a positive one right; exactly zero gets no side.
        const auto side = [](double offset) {
            return offset < 0 ? QStringLiteral("左") : offset > 0 ? QStringLiteral("右") : QString();
        };
        // Each case adds six cells, from the chainage to the note. A case that added fewer would
        // shift what follows under the wrong headings.
        switch (found.where) {
        case route::ReverseResult::Where::OnRoute:
            row << resultChainage(route->stations, found.station) << fixed(found.offset, 4) << side(found.offset)
                << elementName(route->route.alignment, found.element) << jdName(*route, found.element)
                << (found.anotherFoot ? QStringLiteral("偏距限内另有垂足：%1")
                                            .arg(resultChainage(route->stations, found.anotherStation))
                                      : QString());
            break;
        // Just behind BP or beyond EP: the chainage and offset of the foot on
        // the tangent there produced, with the outside note.
        case route::ReverseResult::Where::BeforeStart:
            row << resultChainage(route->stations, found.station) << fixed(found.offset, 4) << side(found.offset)
                << QString() << QString() << QStringLiteral("在路线外：起点之前 %1 m").arg(fixed(found.beyond, 4));
            break;
        case route::ReverseResult::Where::AfterEnd:
            row << resultChainage(route->stations, found.station) << fixed(found.offset, 4) << side(found.offset)
                << QString() << QString() << QStringLiteral("在路线外：终点之后 %1 m").arg(fixed(found.beyond, 4));
            break;
        case route::ReverseResult::Where::NoFoot:
            row << QString() << QString() << QString() << QString() << QString()
                << QStringLiteral("在路线外：没有垂足");
            break;
        }
        if (heights) {
            // 实测高程, 设计高程 and 填挖 go before the 说明, which also says
            // why a point on the road has no design height.
            QString note = row.takeLast();
            QString design, fill;
            // Design heights are looked up only for points on the road; the others still show
            // their measured height, with 设计高程 and 填挖 blank.
            if (found.where == route::ReverseResult::Where::OnRoute) {
                const route::DesignHeight at = route::designHeightAt(
                    profile_, section_.value_or(route::CrossSection{}), found.station, found.offset);
                // To 0.1 mm, 填挖 signed (positive a fill, negative a cut), as
                // route station writes them, so the two agree figure for figure.
                if (at.height) {
                    design = fixed(*at.height, 4);
                    // A design height of 425.2034 over a measured 425.0800 gives 0.1234, which the
                    // screen shows as 填 0.123.
                    if (hasHeight) fill = fixed(route::fillOrCut(*at.height, measured), 4);
                } else if (at.why) {
                    // A reason other than OutsideProfile is told as lying beyond the cross
                    // section's edge.
                    const QString reason = *at.why == route::NoDesignHeight::OutsideProfile
                                            ? QStringLiteral("在纵断面之外，无设计高程")
                                            : QStringLiteral("超出横断面外缘，无设计高程");
                    // Joined to what the note already says, such as another foot within the limit,
                    // so that neither is lost.
                    note = note.isEmpty() ? reason : note + QStringLiteral("；") + reason;
                }
            }
            row << (hasHeight ? fixed(measured, 4) : QString()) << design << fill << note;
        }
        rows.append(row);
    }
    QStringList headings{QStringLiteral("点名"), QStringLiteral("X坐标"), QStringLiteral("Y坐标"),
                         QStringLiteral("桩号"), QStringLiteral("偏距"),  QStringLiteral("左右"),
                         QStringLiteral("线元"), QStringLiteral("交点")};
    // These stand after the eight common columns, which puts 填挖 at index 10; the call to
    // setShownAs below finds it by its text.
    if (heights) headings << QStringLiteral("实测高程") << QStringLiteral("设计高程") << QStringLiteral("填挖");
    headings << QStringLiteral("说明");
    showRows(headings, rows);
    // The table holds 填挖 signed to 0.1 mm as route station writes it (so
    // copies and files agree with the command line); on the screen it reads
    // as a surveyor says it, 填 0.123 or 挖 0.456, to the millimetre.
    model_->setShownAs(heights ? static_cast<int>(headings.indexOf(QStringLiteral("填挖"))) : -1,
                       heights ? &fillOrCutShown : nullptr);
    // Empty when no line was bad, and compute() then raises no box. An empty input also ends here,
    // as a success with no rows, which resultsAreCurrent() later refuses to copy or write.
    why = badLinesSummary(QStringLiteral("反算"), asked, bad);
    return true;
}

}  // namespace tav::route_window
