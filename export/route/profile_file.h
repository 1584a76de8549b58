#pragma once

// The road's profile and cross-section as the road's file and a profile file
// of its own write them. The section [纵断面] (and a profile file from its
// header row on) holds the 变坡点表: a header row of Chinese or English
// column names, matched as the JD table's are (units, blanks and full-width
// forms do not matter; a design sheet's two-row head is read with its group
// row), then one row per PVI in road order. The section [横断面] has the
// heading 项目,左,右 and one row per item: 设计高程位置 (its value in the 左
// column: 中线, 路基边缘 or 中央分隔带边缘), 中央分隔带 (half width, m),
// 行车道 (m), 路拱横坡 (%), 路肩 (m), 路肩横坡 (%); a missing row is 0, an
// empty 右 cell takes the 左 value.
//
// Columns of the profile: 变坡点 (序号, PVI), 桩号 (变坡点桩号, 里程, K; K form
// or metres, K50+622(2) for a 长链's repeat), 高程 (变坡点高程, H), and the
// vertical curve by 竖曲线半径 (半径, R) or 凸曲线半径 and 凹曲线半径, or by
// 切线长 (T; "60/100" for unequal tangents), 前切线长 and 后切线长 (T1, T2),
// or 竖曲线长 (L); an optional 凸凹 and 地面高程. Check columns, compared
// only: 外距 (E), 起点桩号, 终点桩号, 坡度 (% unless the heading says ‰),
// 坡长. Every problem of the cells at once, on its row and column.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cross_section.h"
#include "profile_table.h"
#include "route_problem.h"
#include "superelevation_file.h"

namespace tav::route {

// A profile file from outside is bounded as the JD table file is.
inline constexpr std::size_t kMaxProfileFileBytes = std::size_t{64} * 1024 * 1024;
inline constexpr int kMaxProfileRows = 1'000'000;

// The input cells of one PVI row as written (trimmed), for a grid.
struct ProfileRowTexts {
    std::string name, chainage, height, radius, tangent, length, convexity, ground;
};

struct ProfileReading {
    ProfileTable profile;
    std::optional<CrossSection> section;  // when a [横断面] section was given
    bool profileGiven = false;            // a [纵断面] section (or a profile file's header) was there
    std::vector<RouteProblem> problems;   // in row order
    std::vector<ProfileRowTexts> rowTexts;  // one per profile.rows
    // The [超高加宽] and [横坡宽度] sections, when the file has them; their
    // problems are among `problems`.
    SuperelevationReading superelevation;
};

// Reads the rows of one [纵断面] section (or a profile file) as they come:
// the header row first, then one PVI a row.
class ProfileSectionReader {
public:
    // `decimalComma`: a semicolon-separated file where 3000,125 is a number.
    ProfileSectionReader(ProfileReading& reading, bool decimalComma);

    void readRow(int number, const std::vector<std::string>& cells);
    // Reports a section without its header row or without a chainage or a
    // height column.
    void finish();

private:
    void header(int number, const std::vector<std::string>& cells, const std::vector<std::string>* group);
    void pviRow(int number, const std::vector<std::string>& cells);

    ProfileReading& reading_;
    bool decimalComma_ = false;
    std::vector<int> columns_;  // the cell of each kind of column, -1 when absent
    std::vector<std::string> headerCells_;
    int headerRow_ = 0;
    bool headerFound_ = false;
    bool secondHeadPossible_ = false;  // the row after the header may be the second row of a two-row head
};

// Reads the rows of one [横断面] section.
class CrossSectionReader {
public:
    CrossSectionReader(ProfileReading& reading, bool decimalComma);
    void readRow(int number, const std::vector<std::string>& cells);

private:
    ProfileReading& reading_;
    bool decimalComma_ = false;
    bool headerSeen_ = false;
    int left_ = 1, right_ = 2, item_ = 0;  // cell of each column
};

// True for the row that opens a section: [纵断面] and [横断面] in either
// width or in 【】 brackets.
[[nodiscard]] bool isProfileSection(std::string_view cell);
[[nodiscard]] bool isCrossSectionSection(std::string_view cell);

// A profile file of its own: the 变坡点表 from its header row on, and a
// [横断面], [超高加宽] or [横坡宽度] section when it has one; the same encodings, delimiters and
// limits as the JD table file.
[[nodiscard]] ProfileReading readProfileText(std::string_view bytes);
[[nodiscard]] ProfileReading readProfileFile(const std::string& path);
// From rows of cells, as a grid or a paste gives them.
[[nodiscard]] ProfileReading readProfileCells(const std::vector<std::vector<std::string>>& rows,
                                              int firstRowNumber = 1);

// The sections as the road's file writes them, each opened by its heading
// row and ended by a blank line; nothing for a profile without rows or no
// section. Numbers in the shortest form that reads back to the same double.
void appendProfileSection(std::string& out, const ProfileTable& profile);
void appendCrossSectionSection(std::string& out, const CrossSection& section);

}  // namespace tav::route
