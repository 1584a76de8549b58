/*
 * Loads a route from a path and turns it into an alignment, a station map, a profile and a
 * cross-section. loadRoute chooses the reader by file extension. Each loader fills a RouteSource
 * in order: problems, alignment, station map, then the outcome Loaded. Only after that does it
 * attach the profile and the superelevation, since both need the station map and may lower the
 * outcome to StoppedByErrors. A second profile file goes through the same attach functions, which
 * replace earlier results. Callers judge success by the outcome, because problems may also hold
 * warnings.
 */
#include "route_source.h"

#include <algorithm>

#include "element_route.h"
#include "jd_table_file.h"
#include "landxml_read.h"
#include "profile_file.h"
#include "superelevation_placing.h"

namespace tav::route {

namespace {

// Folds ASCII letters only, independent of the locale, so ROAD.XML matches .xml.
bool endsWithNoCase(const std::string& text, std::string_view suffix)
{
    // Must come first: with a shorter text the iterator subtraction below would point before its
    // beginning.
    if (text.size() < suffix.size()) return false;
    return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char a, char b) {
                          const auto lower = [](char c) {
                              return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
                          };
                          return lower(a) == lower(b);
                      });
}

// Separates a file that gave no data from one whose data is wrong. Callers ask this before
// hasErrors, otherwise such a file would end as StoppedByErrors.
bool isUnreadable(const std::vector<RouteProblem>& problems)
{
    return std::any_of(problems.begin(), problems.end(), [](const RouteProblem& problem) {
        return problem.severity == Severity::Error &&
               (problem.kind == ProblemKind::UnreadableFile || problem.kind == ProblemKind::UnknownEncoding);
    });
}

RouteSource loadJdTable(const std::string& path)
{
    RouteSource source;
    JdTableReading reading = readJdTableFile(path);
    source.problems = std::move(reading.problems);
    if (isUnreadable(source.problems)) {
        source.outcome = RouteSourceOutcome::Unreadable;
        return source;
    }
    if (hasErrors(source.problems)) {
        source.outcome = RouteSourceOutcome::StoppedByErrors;
        return source;
    }
    // An element table takes precedence over the JD rows. jdTable and jdRoute then stay empty, so
    // jdNameOfElement gives an empty name for every element of such a route.
    if (reading.elementTable) {
        ElementRoute route = computeElementRoute(*reading.elementTable);
        source.problems.insert(source.problems.end(), route.problems.begin(), route.problems.end());
        if (hasErrors(route.problems)) {
            source.outcome = RouteSourceOutcome::StoppedByErrors;
            return source;
        }
        source.alignment = std::move(route.alignment);
        source.stationMap = stationMap(source.alignment);
        source.elementTable = std::move(reading.elementTable);
        source.outcome = RouteSourceOutcome::Loaded;
        // The profile goes first because it may replace the whole cross-section, on which the
        // superelevation is then placed.
        attachProfile(source, reading.table.profile, reading.table.crossSection);
        attachSuperelevation(source, source.elementTable->superelevation);
        return source;
    }
    JdRoute route = computeJdRoute(reading.table);
    source.problems.insert(source.problems.end(), route.problems.begin(), route.problems.end());
    if (hasErrors(route.problems)) {
        source.outcome = RouteSourceOutcome::StoppedByErrors;
        return source;
    }
    // Copied, not moved, because the whole route, its alignment included, is kept in jdRoute
    // below.
    source.alignment = route.alignment;
    source.stationMap = stationMap(source.alignment);
    source.jdTable = std::move(reading.table);
    source.jdRoute = std::move(route);
    source.outcome = RouteSourceOutcome::Loaded;
    // Reads from source.jdTable, since reading.table has been moved from by now.
    attachProfile(source, source.jdTable->profile, source.jdTable->crossSection);
    attachSuperelevation(source, source.jdTable->superelevation);
    return source;
}

// The alignment a LandXML file holds, or the one named of those it holds.
RouteSource loadLandXml(const std::string& path, const std::optional<std::string>& alignmentName)
{
    RouteSource source;
    const LandXmlRead read = readLandXmlFile(path);
    if (read.failure) {
        source.fileFailure = landXmlFailureText(*read.failure);
        // A file that cannot be opened is as a missing file; one that opens
        // but is no alignment is the data's fault.
        source.outcome = read.failure->kind() == LandXmlFailureKind::UnreadableFile
                             ? RouteSourceOutcome::Unreadable
                             : RouteSourceOutcome::NotAnAlignment;
        return source;
    }
    // Relies on a reading without a failure having contents.
    const LandXmlContents& contents = *read.contents;
    // Filled before the choice, so that the outcomes NoSuchAlignment and AlignmentNotChosen still
    // carry the names to choose from.
    source.alignmentNames = landXmlAlignmentNames(contents);
    const LandXmlAlignment* chosen = nullptr;
    if (alignmentName) {
        chosen = findLandXmlAlignment(contents, *alignmentName);
        if (chosen == nullptr) {
            source.outcome = RouteSourceOutcome::NoSuchAlignment;
            return source;
        }
    } else if (contents.alignments.size() == 1) {
        chosen = &contents.alignments.front();
    } else {
        // Without a name, any number of alignments other than one ends here.
        source.outcome = RouteSourceOutcome::AlignmentNotChosen;
        return source;
    }
    source.problems = chosen->problems;
    // An alignment without elements stops here too, so StoppedByErrors can come with no error
    // among the problems.
    if (hasErrors(source.problems) || chosen->alignment.elements.empty()) {
        source.outcome = RouteSourceOutcome::StoppedByErrors;
        return source;
    }
    source.alignment = chosen->alignment;
    source.stationMap = stationMap(source.alignment);
    source.outcome = RouteSourceOutcome::Loaded;
    // These curves are placed already and have no table behind them: source.superelevation stays
    // empty, which withProfileFile has to allow for.
    source.crossSection.curves = chosen->superelevation;
    attachProfile(source, chosen->profile, std::nullopt);
    return source;
}

}  // namespace

// Goes by the name alone; the file is not opened.
bool isLandXmlPath(const std::string& path) noexcept { return endsWithNoCase(path, ".xml"); }

RouteSource loadRoute(const std::string& path, const std::optional<std::string>& alignmentName)
{
    if (isLandXmlPath(path)) return loadLandXml(path, alignmentName);
    return loadJdTable(path);  // a JD table holds one route: alignmentName is not used
}

void attachProfile(RouteSource& source, const ProfileTable& table, const std::optional<CrossSection>& section)
{
    if (section) {
        // The curves' superelevation stays with the road (a LandXML file's)
        // where the section given has none of its own.
        std::vector<CurveSuperelevation> curves = std::move(source.crossSection.curves);
        // Overwrites the placed stations as well, which is why withProfileFile places the
        // superelevation again afterwards.
        source.crossSection = *section;
        if (source.crossSection.curves.empty()) source.crossSection.curves = std::move(curves);
    }
    // Reset before the early returns, so that neither an empty table nor a failed computation
    // leaves the previous profile standing.
    source.profile.reset();
    if (table.rows.empty()) return;
    ProfileComputation computed = computeProfile(table, source.stationMap);
    source.problems.insert(source.problems.end(), computed.problems.begin(), computed.problems.end());
    if (hasErrors(computed.problems)) {
        source.outcome = RouteSourceOutcome::StoppedByErrors;
        return;
    }
    source.profile = std::move(computed.profile);
    // Needs the profile just stored, so it must follow the assignment above.
    source.ground = groundLine(table, *source.profile);
}

void withProfileFile(RouteSource& source, const std::string& path)
{
    ProfileReading reading = readProfileFile(path);
    source.problems.insert(source.problems.end(), reading.problems.begin(), reading.problems.end());
    // On this return and the next, only the problems and the outcome have changed; the road's own
    // profile and section are still in the source.
    if (isUnreadable(reading.problems)) {
        source.outcome = RouteSourceOutcome::Unreadable;
        return;
    }
    if (hasErrors(reading.problems)) {
        source.outcome = RouteSourceOutcome::StoppedByErrors;
        return;
    }
    // An error in here does not stop the superelevation below. The outcome stays StoppedByErrors,
    // as attachSuperelevation does not set it back to Loaded.
    attachProfile(source, reading.profile, reading.section);
    // The profile file's superelevation in place of the road file's; the
    // road file's again on the section the profile file gave.
    const SuperelevationTable& table = reading.superelevation.table;
    // A LandXML road's superelevation comes placed, without a table: it
    // stays (attachProfile kept it) where the profile file gives none.
    if (table.empty() && source.superelevation.empty()) return;
    attachSuperelevation(source, table.empty() ? SuperelevationTable(source.superelevation) : table);
}

void attachSuperelevation(RouteSource& source, const SuperelevationTable& table)
{
    // Kept as given even when the placing below fails. The results of an earlier placing are
    // cleared first, so a repeated call does not mix old and new; an empty table therefore removes
    // the superelevation.
    source.superelevation = table;
    source.superelevationJds.clear();
    source.crossSection.curves.clear();
    source.crossSection.stations.clear();
    if (table.empty()) return;
    // Gives the reference below something to bind to that outlives the statement when the route
    // has no JD computation.
    static const std::vector<JdCurve> kNoCurves;
    const std::vector<JdCurve>& curves = source.jdRoute ? source.jdRoute->curves : kNoCurves;
    PlacedSuperelevation placed = placeSuperelevation(table, source.jdTable ? &*source.jdTable : nullptr, curves,
                                                      source.crossSection, source.stationMap);
    source.problems.insert(source.problems.end(), placed.problems.begin(), placed.problems.end());
    if (hasErrors(placed.problems)) {
        source.outcome = RouteSourceOutcome::StoppedByErrors;
        return;
    }
    source.crossSection.curves = std::move(placed.curves);
    source.crossSection.stations = std::move(placed.stations);
    // Each entry is a row index into the JD table, so this relies on there being none when the
    // route has no such table.
    for (const int row : placed.curveRows) {
        source.superelevationJds.push_back(source.jdTable->rows[static_cast<std::size_t>(row)].name);
    }
}

std::string jdNameOfElement(const RouteSource& source, int element)
{
    // Both indexes are checked against their tables, so an element number out of range or an
    // element without a JD row (jd below 0) gives an empty name.
    if (!source.jdTable || element < 0 || static_cast<std::size_t>(element) >= source.alignment.elements.size())
        return {};
    const int jd = source.alignment.elements[static_cast<std::size_t>(element)].jd;
    if (jd < 0 || static_cast<std::size_t>(jd) >= source.jdTable->rows.size()) return {};
    return source.jdTable->rows[static_cast<std::size_t>(jd)].name;
}

}  // namespace tav::route
