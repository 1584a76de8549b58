#pragma once

// The route window's LandXML: a road read from an alignment of a .xml file
// (the user choosing among several) as a computed route like any other, and
// the road written out as LandXML 1.2 through the one atomic writer.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "alignment.h"
#include "cross_section.h"
#include "landxml_read.h"
#include "profile.h"
#include "route_computation.h"

class QWidget;

namespace tav::route_window {

// True for a path the route window opens as LandXML (.xml, any case).
[[nodiscard]] bool isLandXmlFile(const QString& path);

// Which alignment to open among several names, each with its length and
// start (`details`, one per name); nothing to cancel.
using AlignmentChoice = std::function<std::optional<QString>(const QStringList& names, const QStringList& details)>;

// An alignment's length and start as the chooser shows them beside its
// name: "长 3,217.403 m，起点 K10+000.000"; what stops it, where it does not read.
[[nodiscard]] QString alignmentDetails(const route::Alignment& alignment);

struct LandXmlOpening {
    // The road read, with its alignment's problems (errors leave it not
    // computed); null when the file could not be read or the choice was
    // cancelled.
    std::shared_ptr<ComputedRoute> route;
    QString alignmentName;
    // The alignment's profile at displayed chainages (the road's file's
    // form, `(2)` where a 长链 repeats one) with its ground line (ProfSurf)
    // at continuous stations; empty when it has none or the road has errors.
    route::ProfileTable profile;
    // Its curves' superelevation and widening, placed in continuous stations.
    std::vector<route::CurveSuperelevation> superelevation;
    QString failure;         // why the file could not be read, naming it; empty otherwise
    bool cancelled = false;  // the user chose none of several alignments
};

// Reads `path`; asks `choose` only when the file holds several alignments.
[[nodiscard]] LandXmlOpening openLandXml(const QString& path, const AlignmentChoice& choose);

// The file at `path` read, as the command line reads it (off the window's
// thread in the window).
[[nodiscard]] route::LandXmlRead readLandXml(const QString& path);
// The alignment to open of what was read from `path`; asks `choose` only
// when the file holds several.
[[nodiscard]] LandXmlOpening landXmlOpening(const route::LandXmlRead& read, const QString& path,
                                            const AlignmentChoice& choose);

// Writes the road to `path` as LandXML 1.2, with its profile, ground line
// and the curves' superelevation and widening as route landxml writes
// them; empty when written, else why not, naming the path (the window
// shows it in its failure box).
[[nodiscard]] QString writeLandXml(const route::Alignment& alignment, const route::Profile& profile,
                                   const std::vector<route::GroundPoint>& ground, const route::CrossSection& section,
                                   const QString& path);

}  // namespace tav::route_window
