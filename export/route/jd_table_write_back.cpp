#include "jd_table_write_back.h"

#include <cmath>
#include <map>
#include <optional>
#include <string_view>
#include <tuple>

#include "jd_table_columns.h"
#include "point_table_text.h"
#include "route_problem.h"
#include "table_cell_text.h"
#include "table_cells.h"

namespace tav::route {

namespace {

using K = HeadingKind;
using Kinds = std::vector<std::optional<HeadingKind>>;

struct Column {
    std::string group;    // its cell in the group row
    std::string heading;  // its cell in the header row
    std::optional<HeadingKind> kind;
    std::optional<std::size_t> at;  // its place in the head written back; none for a new column
};

Kinds kindsOf(const JdTableHead& head)
{
    return headingKinds(head.header, head.groupRow.empty() ? nullptr : &head.groupRow);
}

// The columns the route reads its input from, as opposed to the design's
// check figures and the columns it does not read.
bool isInput(HeadingKind kind)
{
    switch (kind) {
    case K::Name:
    case K::X:
    case K::Y:
    case K::Chainage:
    case K::Radius:
    case K::LsBoth:
    case K::Ls1:
    case K::Ls2:
    case K::ABoth:
    case K::A1:
    case K::A2: return true;
    case K::Turn:
    case K::TurnLeft:
    case K::TurnRight:
    case K::TBoth:
    case K::T1:
    case K::T2:
    case K::Ly:
    case K::L:
    case K::E:
    case K::J:
    case K::ZH:
    case K::HY:
    case K::QZ:
    case K::YH:
    case K::HZ:
    case K::Distance:
    case K::Azimuth:
    case K::Straight:
    case K::EquationBack:
    case K::EquationAhead:
    case K::EquationNote: return false;
    }
    return false;
}

// The [断链] section's headings stand for nothing in the JD rows.
bool isEquationKind(HeadingKind kind)
{
    return kind == K::EquationBack || kind == K::EquationAhead || kind == K::EquationNote;
}

// The text read for `value`, or the absence of a value.
bool holdsNumber(std::string_view text, const std::optional<double>& value)
{
    if (isEmptyCell(text)) return !value;
    return value && readNumber(text) == *value;
}

std::optional<double> finite(double value) { return std::isfinite(value) ? std::optional<double>(value) : std::nullopt; }

// True when the text as read still holds the row's value for that column.
bool stillHolds(std::string_view text, HeadingKind kind, const JdRow& row)
{
    switch (kind) {
    case K::Name: return trimmed(text) == row.name;
    case K::X: return holdsNumber(text, finite(row.point.x));
    case K::Y: return holdsNumber(text, finite(row.point.y));
    case K::Chainage: return isEmptyCell(text) ? !row.chainage : row.chainage && readChainage(text) == *row.chainage;
    case K::Radius: return holdsNumber(text, row.radius != 0 ? std::optional<double>(row.radius) : std::nullopt) ||
                           (row.radius == 0 && readNumber(text) == 0.0);
    case K::LsBoth: return row.ls1 == row.ls2 && holdsNumber(text, row.ls1);
    case K::Ls1: return holdsNumber(text, row.ls1);
    case K::Ls2: return holdsNumber(text, row.ls2);
    case K::ABoth: return row.a1 == row.a2 && holdsNumber(text, row.a1);
    case K::A1: return holdsNumber(text, row.a1);
    case K::A2: return holdsNumber(text, row.a2);
    default: return true;
    }
}

// A cell of the row written from its values, for a column of this kind.
std::string valueText(const JdRow& row, HeadingKind kind)
{
    if (kind == K::TurnLeft || kind == K::TurnRight) {
        for (const JdCheck& check : row.checks) {
            if (check.column != JdColumn::Turn || check.turn != (kind == K::TurnLeft ? -1 : 1)) continue;
            std::string cell;
            appendExactAngle(cell, check.value);
            return cell;
        }
        return {};
    }
    return jdCellText(row, jdColumnOf(kind));
}

// An input cell as typed, for a column of this kind.
std::string typedText(const JdRowTexts& texts, HeadingKind kind)
{
    switch (kind) {
    case K::Name: return texts.name;
    case K::X: return texts.x;
    case K::Y: return texts.y;
    case K::Chainage: return texts.chainage;
    case K::Radius: return texts.radius;
    case K::LsBoth:
    case K::Ls1: return texts.ls1;
    case K::Ls2: return texts.ls2;
    case K::ABoth:
    case K::A1: return texts.a1;
    case K::A2: return texts.a2;
    default: return {};
    }
}

// The kinds of each head met, worked out once.
class HeadKinds {
public:
    const Kinds& of(const JdTableHead& head)
    {
        auto found = kinds_.find(&head);
        if (found == kinds_.end()) found = kinds_.emplace(&head, kindsOf(head)).first;
        return found->second;
    }

private:
    std::map<const JdTableHead*, Kinds> kinds_;
};

// The source's cell for the column: by its place under the same head, else
// by what its heading names (a column of no kind by its heading's text);
// null when the source has no such column.
const std::string* sourceCell(const JdRowSource& source, const Column& column, const JdTableHead& head,
                              HeadKinds& kinds)
{
    static const std::string kEmpty;
    if (source.head == nullptr) return nullptr;
    const auto cellAt = [&source](std::size_t i) { return i < source.cells.size() ? &source.cells[i] : &kEmpty; };
    if (source.head.get() == &head) return column.at ? cellAt(*column.at) : nullptr;
    const Kinds& theirs = kinds.of(*source.head);
    const std::string wanted = normalisedHeading(column.heading);
    for (std::size_t i = 0; i < theirs.size(); ++i) {
        if (column.kind && theirs[i] == column.kind) return cellAt(i);
        if (!column.kind && !theirs[i] && !wanted.empty() && i < source.head->header.size() &&
            normalisedHeading(source.head->header[i]) == wanted)
            return cellAt(i);
    }
    return nullptr;
}

// True when a row's two tangent lengths differ, or it gives one alone: a
// single 切线长 column would read back as both, the same.
bool tangentsDiffer(const JdRow& row)
{
    std::optional<double> t1;
    std::optional<double> t2;
    for (const JdCheck& check : row.checks) {
        if (check.column == JdColumn::T1 && !t1) t1 = check.value;
        if (check.column == JdColumn::T2 && !t2) t2 = check.value;
    }
    return t1 != t2;
}

// The file's columns, a single 缓和曲线长 (or 缓和曲线参数) column split in
// two where a row's two values (or two typed texts) now differ, and a
// single 切线长 column where a row's T1 and T2 do (a row pasted from a
// table of both), then the columns the table needs that the head lacks,
// and those a typed cell stands in.
std::vector<Column> columnsFor(const JdTable& table, const JdTableHead& head,
                               const std::vector<const JdRowTexts*>* typed)
{
    const Kinds kinds = kindsOf(head);
    bool lsDiffer = false;
    bool aDiffer = false;
    bool tDiffer = false;
    bool anyA = false;
    std::vector<bool> checked(static_cast<std::size_t>(JdColumn::EquationAhead) + 1, false);
    for (const JdRow& row : table.rows) {
        lsDiffer = lsDiffer || row.ls1 != row.ls2;
        aDiffer = aDiffer || row.a1 != row.a2;
        tDiffer = tDiffer || tangentsDiffer(row);
        anyA = anyA || row.a1 || row.a2;
        for (const JdCheck& check : row.checks) checked[static_cast<std::size_t>(check.column)] = true;
    }
    if (typed != nullptr)
        for (const JdRowTexts* texts : *typed) {
            if (texts == nullptr) continue;
            lsDiffer = lsDiffer || trimmed(texts->ls1) != trimmed(texts->ls2);
            aDiffer = aDiffer || trimmed(texts->a1) != trimmed(texts->a2);
            anyA = anyA || !isEmptyCell(texts->a1) || !isEmptyCell(texts->a2);
        }
    std::vector<Column> columns;
    std::vector<bool> covered(checked.size(), false);
    const auto add = [&](Column column) {
        if (column.kind && !isEquationKind(*column.kind)) {
            covered[static_cast<std::size_t>(jdColumnOf(*column.kind))] = true;
            if (column.kind == K::TBoth) covered[static_cast<std::size_t>(JdColumn::T2)] = true;
            if (column.kind == K::LsBoth) covered[static_cast<std::size_t>(JdColumn::Ls2)] = true;
            if (column.kind == K::ABoth) covered[static_cast<std::size_t>(JdColumn::A2)] = true;
        }
        columns.push_back(std::move(column));
    };
    for (std::size_t i = 0; i < head.header.size(); ++i) {
        Column column{i < head.groupRow.size() ? head.groupRow[i] : std::string(), head.header[i],
                      i < kinds.size() ? kinds[i] : std::nullopt, i};
        if ((column.kind == K::LsBoth && lsDiffer) || (column.kind == K::ABoth && aDiffer) ||
            (column.kind == K::TBoth && tDiffer)) {
            const auto [first, second, firstKind, secondKind] =
                column.kind == K::LsBoth  ? std::tuple{JdColumn::Ls1, JdColumn::Ls2, K::Ls1, K::Ls2}
                : column.kind == K::ABoth ? std::tuple{JdColumn::A1, JdColumn::A2, K::A1, K::A2}
                                          : std::tuple{JdColumn::T1, JdColumn::T2, K::T1, K::T2};
            add(Column{column.group, columnHeading(first), firstKind, {}});
            add(Column{{}, columnHeading(second), secondKind, {}});
            continue;
        }
        add(std::move(column));
    }
    const auto need = [&](JdColumn column, HeadingKind kind) {
        if (covered[static_cast<std::size_t>(column)]) return;
        // A new column under a group row stands in it alone, as a heading
        // merged over both rows does, so no group to its left takes it.
        const std::string heading = columnHeading(column);
        add(head.groupRow.empty() ? Column{{}, heading, kind, {}} : Column{heading, {}, kind, {}});
    };
    need(JdColumn::Name, K::Name);
    need(JdColumn::X, K::X);
    need(JdColumn::Y, K::Y);
    need(JdColumn::Chainage, K::Chainage);
    need(JdColumn::Radius, K::Radius);
    need(JdColumn::Ls1, K::Ls1);
    need(JdColumn::Ls2, K::Ls2);
    if (anyA) {
        need(JdColumn::A1, K::A1);
        need(JdColumn::A2, K::A2);
    }
    constexpr std::pair<JdColumn, HeadingKind> kChecks[]{
        {JdColumn::Turn, K::Turn}, {JdColumn::Ly, K::Ly},   {JdColumn::T1, K::T1},         {JdColumn::T2, K::T2},
        {JdColumn::L, K::L},       {JdColumn::E, K::E},     {JdColumn::J, K::J},           {JdColumn::ZH, K::ZH},
        {JdColumn::HY, K::HY},     {JdColumn::QZ, K::QZ},   {JdColumn::YH, K::YH},         {JdColumn::HZ, K::HZ},
        {JdColumn::Distance, K::Distance}, {JdColumn::Azimuth, K::Azimuth}, {JdColumn::Straight, K::Straight},
    };
    for (const auto& [column, kind] : kChecks)
        if (checked[static_cast<std::size_t>(column)]) need(column, kind);
    return columns;
}

void appendLine(std::string& out, const std::vector<std::string>& cells)
{
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) out.push_back(',');
        appendDelimitedField(out, cells[i], ',');
    }
    out.append("\r\n");
}

}  // namespace

std::string jdTableCsvAsRead(const JdTable& table, const JdTableHead& head,
                             const std::vector<const JdRowSource*>& sources,
                             const std::vector<const JdRowTexts*>* typed)
{
    const std::vector<Column> columns = columnsFor(table, head, typed);
    std::string out(kUtf8ByteOrderMark);
    for (const std::vector<std::string>& title : head.titleRows) appendLine(out, title);
    std::vector<std::string> cells(columns.size());
    if (!head.groupRow.empty()) {
        for (std::size_t i = 0; i < columns.size(); ++i) cells[i] = columns[i].group;
        appendLine(out, cells);
    }
    for (std::size_t i = 0; i < columns.size(); ++i) cells[i] = columns[i].heading;
    appendLine(out, cells);

    HeadKinds kinds;
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const JdRow& row = table.rows[r];
        const JdRowSource* source = r < sources.size() ? sources[r] : nullptr;
        const JdRowTexts* texts = typed != nullptr && r < typed->size() ? (*typed)[r] : nullptr;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const Column& column = columns[i];
            const std::string* read = source ? sourceCell(*source, column, head, kinds) : nullptr;
            if (!column.kind || isEquationKind(*column.kind)) {
                cells[i] = read ? *read : std::string();
            } else if (isInput(*column.kind)) {
                // The file's text where it still holds the row's value and,
                // for a row as typed, where the typed cell holds it too: a
                // text that does not read (a name typed under R where the
                // file had nothing) leaves the value absent, as the file's
                // empty cell does, and is written as typed.
                // A 0 typed where the file's cell was empty is kept too.
                const auto typedHolds = [&](const std::string& typedCell) {
                    return isEmptyCell(typedCell) == isEmptyCell(*read) && stillHolds(typedCell, *column.kind, row);
                };
                const bool asRead = read && stillHolds(*read, *column.kind, row) &&
                                    (texts == nullptr || typedHolds(typedText(*texts, *column.kind)));
                cells[i] = asRead             ? *read
                           : texts != nullptr ? typedText(*texts, *column.kind)
                                              : valueText(row, *column.kind);
            } else {
                // The design's check figures are never edited: as read.
                cells[i] = read ? *read : valueText(row, *column.kind);
            }
        }
        appendLine(out, cells);
    }
    appendRoadSections(out, table.equations, table.profile, table.crossSection, table.superelevation);
    return out;
}

}  // namespace tav::route
