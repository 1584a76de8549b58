#pragma once

// A route loaded from a file, whatever its kind: a JD table (交点表, CSV,
// TSV or semicolon-separated) computed into its chain of elements, a 线元表
// (a file of its own or the road file's [线元] section) placed as its
// elements, or one alignment of a LandXML file. What every route command of
// the command line starts from. Toolkit-free.

#include <optional>
#include <string>
#include <vector>

#include "alignment.h"
#include "cross_section.h"
#include "profile.h"
#include "element_table.h"
#include "jd_route.h"
#include "jd_table.h"
#include "route_problem.h"
#include "stationing.h"
#include "superelevation_table.h"

namespace tav::route {

// How loading ended.
enum class RouteSourceOutcome {
    Loaded,              // the route is there (warnings may be among the problems)
    Unreadable,          // the file could not be read at all (a problem or fileFailure says why)
    NotAnAlignment,      // a LandXML file that cannot be read as alignments (fileFailure says why)
    StoppedByErrors,     // read, but errors in its data stop the computation
    AlignmentNotChosen,  // a LandXML file with several alignments and none named
    NoSuchAlignment,     // the named alignment is not in the file
};

struct RouteSource {
    RouteSourceOutcome outcome = RouteSourceOutcome::Unreadable;
    Alignment alignment;
    StationMap stationMap;
    std::optional<JdTable> jdTable;  // when the route came from a JD table
    std::optional<JdRoute> jdRoute;  // its computed rows
    std::optional<ElementTable> elementTable;  // when the route came from a 线元表 (file or [线元] section)
    std::vector<RouteProblem> problems;
    std::vector<std::string> alignmentNames;  // a LandXML file's alignments, in file order
    std::string fileFailure;  // why a LandXML file could not be read, naming the file; empty otherwise
    // The road's profile when its file gives one ([纵断面], LandXML's
    // <ProfAlign>) or a profile file was added (withProfileFile); its
    // cross-section ([横断面]; 中线 and no width when none) and ground line.
    std::optional<Profile> profile;
    CrossSection crossSection;
    std::vector<GroundPoint> ground;
    // The superelevation and widening as given ([超高加宽], [横坡宽度]);
    // placed, they are crossSection.curves and crossSection.stations, and
    // superelevationJds names each curve's JD.
    SuperelevationTable superelevation;
    std::vector<std::string> superelevationJds;
};

// True when the path names a LandXML file (.xml, any letter case).
[[nodiscard]] bool isLandXmlPath(const std::string& path) noexcept;

// Reads and computes the route of `path`. `alignmentName` picks one
// alignment of a LandXML file (required where it holds several); it is not
// used for a JD table.
[[nodiscard]] RouteSource loadRoute(const std::string& path, const std::optional<std::string>& alignmentName);

// Computes the profile of `table` on the loaded route into `source`, its
// problems added to the source's; errors leave the source StoppedByErrors.
// `section` replaces the source's cross-section when given.
void attachProfile(RouteSource& source, const ProfileTable& table, const std::optional<CrossSection>& section);

// Places `table` on the loaded route into the source's cross-section (after
// its normal section is attached), its problems added to the source's;
// errors leave the source StoppedByErrors.
void attachSuperelevation(RouteSource& source, const SuperelevationTable& table);

// The profile (and cross-section) of a profile file of its own on the loaded
// route, in place of any its file gave; a file that cannot be read leaves
// the source Unreadable.
void withProfileFile(RouteSource& source, const std::string& path);

// The JD name of an element's JD row, empty when it has none.
[[nodiscard]] std::string jdNameOfElement(const RouteSource& source, int element);

}  // namespace tav::route
