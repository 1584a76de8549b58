/*
 * Works out lines of chainage and offset into coordinates, azimuths and, where a profile is set,
 * design heights. The text box is the one source of input: openListFile fills it, and work reads
 * it line by line against the computed route it is handed. Each line with cells ends as one row,
 * good or bad, and the rows must match the headings column for column. setHeights stores the
 * profile and section for the next run and does not refresh the rows already shown.
 */
#include "forward_panel.h"

#include <cmath>

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "bounded_file.h"
#include "design_height.h"
#include "panel_parts.h"
#include "route_queries.h"
#include "text_encoding.h"

namespace tav::route_window {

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
    connect(open, &QPushButton::clicked, this, [this] {
        const QString path = askOpenFileName_ ? askOpenFileName_(*this) : QString();
        if (!path.isEmpty()) openListFile(path);
    });
    connect(save, &QPushButton::clicked, this, [this] { exportResultsCsv(QStringLiteral("正算"), askSave_); });
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(left);
    auto* right = new QVBoxLayout;
    right->addWidget(note_);
    right->addWidget(results_, 1);
    layout->addLayout(right, 1);
    connect(run, &QPushButton::clicked, this, [this] { compute(); });
    connect(copy, &QPushButton::clicked, this, &RoutePanel::copyResults);
}

// The box is filled as the last step, so a file that is too large, cannot be read or cannot be
// decoded leaves the typed lines as they were.
bool ForwardPanel::openListFile(const QString& path)
{
    // A list typed by hand or saved by a spreadsheet: bounded, UTF-8 or
    // GB18030; a pipe, a device or a folder is refused without waiting on it.
    constexpr std::size_t kMostListBytes = std::size_t{16} << 20;
    const route::BoundedFile file = route::readBoundedFile(QFile::encodeName(path).toStdString(), kMostListBytes);
    if (file.tooLarge) return say(QStringLiteral("%1 大于 16 MB，不是桩号列表").arg(QDir::toNativeSeparators(path)));
    if (!file.bytes)
        return say(QStringLiteral("无法打开 %1：%2").arg(QDir::toNativeSeparators(path), QString::fromStdString(file.reason)));
    const std::optional<route::DecodedText> text = route::decodeText(*file.bytes);
    if (!text) return say(QStringLiteral("%1 的文字编码无法识别（应为 UTF-8 或 GB18030）").arg(QDir::toNativeSeparators(path)));
    input_->setPlainText(QString::fromStdString(text->utf8));
    return true;
}

void ForwardPanel::setHeights(route::Profile profile, const std::optional<route::CrossSection>& section)
{
    profile_ = std::move(profile);
    section_ = section;
}

// Returns true even when some or all lines are bad: the rows are shown all the same, and `why`
// carries the summary of the bad ones.
bool ForwardPanel::work(const ComputedRoute& computed, QString& why)
{
    const ComputedRoute* route = &computed;
    // Every good line is worked out; a bad one keeps its row, with its
    // line number, its text and the reason in 说明.
    QList<QStringList> rows;
    QStringList bad;
    int asked = 0;
    // Taken once for the whole run, because bad rows, good rows and headings each add the height
    // column by it and have to agree.
    const bool heights = !profile_.pvis.empty();
    const QStringList lines = input_->toPlainText().split(QLatin1Char('\n'));
    // Blank lines are skipped but still counted in the line number: with a blank second line, the
    // third is reported as 第 3 行 although `asked` is then 2.
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList cells = lineCells(lines[i]);
        if (cells.isEmpty()) continue;
        ++asked;
        const QString where = QStringLiteral("正算第 %1 行").arg(i + 1);
        // Keeps the first two cells as typed and pads with six empty ones, giving the eight
        // columns a good row has before the optional height and 说明. The line and the reason are
        // filled in by one arg call, so a %3 typed by the user is not taken for a placeholder.
        const auto badLine = [&](const QString& reason) {
            const QString line = lines[i].trimmed();
            bad.append(QStringLiteral("第 %1 行“%2”：%3").arg(i + 1).arg(line, reason));
            QStringList row{cells[0], cells.size() > 1 ? cells[1] : QString(), QString(), QString(), QString(),
                            QString(), QString(), QString()};
            if (heights) row << QString();
            row << QStringLiteral("第 %1 行“%2”未能计算：%3").arg(i + 1).arg(line, reason);
            rows.append(row);
        };
        double station = 0;
        // Receives the message with the box's name before the first “：”. If there is no such
        // colon, indexOf gives -1, mid starts at 0 and the whole message is kept.
        QString inner;
        if (!stationOfTypedChainage(route->stations, cells[0], where + QStringLiteral(" 桩号"), station, inner)) {
            // The box's name is the line's own: the reason alone.
            badLine(inner.mid(inner.indexOf(QStringLiteral("：")) + 1));
            continue;
        }
        // A line with a chainage alone, such as K3+400, is a point on the alignment itself, offset
        // 0.
        double offset = 0;
        if (cells.size() > 1 && !readNumber(cells[1], offset)) {
            badLine(QStringLiteral("偏距“%1”不是数字").arg(cells[1]));
            continue;
        }
        // An offset exactly at the limit still passes. The test comes before the point is
        // computed, so a figure too large never reaches the geometry.
        if (std::abs(offset) > route::largestCoordinate) {
            badLine(QStringLiteral("偏距“%1”超出 ±%2 m（路线的坐标以此为限）")
                        .arg(cells[1])
                        .arg(static_cast<long long>(route::largestCoordinate)));
            continue;
        }
        const std::optional<route::StationedPoint> point =
            route::pointAtStation(route->route.alignment, station, offset);
        if (!point) {
            badLine(QStringLiteral("不在路线上"));
            continue;
        }
        QStringList row{resultChainage(route->stations, station), fixed(offset, 4), fixed(point->point.x, 4),
                        fixed(point->point.y, 4), packedAzimuth(point->azimuth), signedAzimuth(point->azimuth),
                        elementName(route->route.alignment, point->element), jdName(*route, point->element)};
        QString note;
        if (heights) {
            // To 0.1 mm as route point writes it, so the two agree figure for figure.
            const route::DesignHeight at =
                route::designHeightAt(profile_, section_.value_or(route::CrossSection{}), station, offset);
            row << (at.height ? fixed(*at.height, 4) : QString());
            if (at.why)
                note = *at.why == route::NoDesignHeight::OutsideProfile ? QStringLiteral("在纵断面之外，无设计高程")
                                                                        : QStringLiteral("超出横断面外缘，无设计高程");
        }
        rows.append(row << note);
    }
    QStringList headings{QStringLiteral("桩号"), QStringLiteral("偏距"), QStringLiteral("X坐标"),
                         QStringLiteral("Y坐标"), QStringLiteral("切线方位角(度.分秒)"), QStringLiteral("切线方位角"),
                         QStringLiteral("线元"), QStringLiteral("交点")};
    if (heights) headings << QStringLiteral("设计高程");
    showRows(headings << QStringLiteral("说明"), rows);
    why = badLinesSummary(QStringLiteral("正算"), asked, bad);
    return true;
}

}  // namespace tav::route_window
