/*
 * Converts between LandXML files and the route window's roads. Opening has two steps:
 * readLandXml() parses the file, and landXmlOpening() picks an alignment and copies it into a
 * ComputedRoute, with its profile turned to displayed chainages once the station map exists.
 * Writing hands the road's parts to the route library and turns a refusal or a WriteFailure into
 * text for the user.
 */
#include "route_landxml.h"

#include "kilometre_form.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "atomic_file.h"
#include "export_actions.h"
#include "landxml_read.h"
#include "landxml_write.h"
#include "print_output.h"
#include "route_problem.h"
#include "stationing.h"

namespace tav::route_window {

namespace {

// A profile read from LandXML, its rows at internal stations, as the road's
// file gives it: each row at its displayed chainage with its occurrence, so
// the 纵断面 grid shows what a surveyor types and places it back on the same
// station across every 断链.
route::ProfileTable displayedProfile(route::ProfileTable profile, const route::StationMap& map)
{
    // Rows not marked continuous pass through unchanged. The order matters: the station is first
    // replaced by its displayed chainage, the repeat test then looks at that displayed value, and
    // clearing the flag last marks the row as converted.
    for (route::ProfileRow& row : profile.rows) {
        if (!row.continuous) continue;
        row.chainage = route::displayedChainage(map, row.chainage.value);
        row.occurrenceGiven = route::occursMoreThanOnce(map, row.chainage);
        row.continuous = false;
    }
    return profile;
}

}  // namespace

// Goes by the text after the last dot and not by the content: road.XML counts, road.xml.bak does
// not.
bool isLandXmlFile(const QString& path) { return QFileInfo(path).suffix().compare(QStringLiteral("xml"), Qt::CaseInsensitive) == 0; }

QString alignmentDetails(const route::Alignment& alignment)
{
    // An alignment without elements has no start or end station to ask for, so it is answered
    // before either is read.
    if (alignment.elements.empty()) return QStringLiteral("有错误，读不出");
    // The length is the difference of the end stations: a start of 500 and an end of 1750.5 give
    // 1250.500.
    const double start = route::startStation(alignment);
    return QStringLiteral("长 %1 m，起点 %2")
        .arg(QString::number(route::endStation(alignment) - start, 'f', 3),
             QString::fromStdString(kilometreForm(start, 3)));
}

LandXmlOpening openLandXml(const QString& path, const AlignmentChoice& choose)
{
    return landXmlOpening(readLandXml(path), path, choose);
}

route::LandXmlRead readLandXml(const QString& path) { return route::readLandXmlFile(QFile::encodeName(path).toStdString()); }

LandXmlOpening landXmlOpening(const route::LandXmlRead& read, const QString& path, const AlignmentChoice& choose)
{
    LandXmlOpening opening;
    if (!read.contents) {
        // The reader's own reason is preferred; the general text naming the path stands in when it
        // gave none.
        opening.failure = read.failure ? QString::fromStdString(route::landXmlFailureText(*read.failure))
                                       : QStringLiteral("无法打开 %1").arg(QDir::toNativeSeparators(path));
        return opening;
    }
    const route::LandXmlContents& contents = *read.contents;
    // Needs at least one alignment whenever contents is set. The pointer leads into `read`, which
    // must stay alive until the copies below are made.
    const route::LandXmlAlignment* chosen = &contents.alignments.front();
    if (contents.alignments.size() > 1) {
        QStringList names;
        QStringList details;
        for (const route::LandXmlAlignment& alignment : contents.alignments) {
            names.append(QString::fromStdString(alignment.name));
            // Appended in step with names, so that both lists share one index per alignment.
            details.append(alignmentDetails(alignment.alignment));
        }
        const std::optional<QString> name = choose(names, details);
        if (!name) {
            // route stays null and failure empty, which lets the caller tell a cancelled choice
            // from a file that could not be read.
            opening.cancelled = true;
            return opening;
        }
        // Names may repeat: the first of the chosen row's name in file order.
        chosen = route::findLandXmlAlignment(contents, name->toStdString());
        if (chosen == nullptr) {
            opening.failure = QStringLiteral("文件“%1”中没有路线“%2”").arg(QFileInfo(path).fileName(), *name);
            return opening;
        }
    }
    auto computed = std::make_shared<ComputedRoute>();
    // A nameless alignment takes the file's name up to its last dot, so road.v2.xml gives road.v2;
    // alignmentName below still stays empty for it.
    computed->reading.table.name = chosen->name.empty() ? QFileInfo(path).completeBaseName().toStdString() : chosen->name;
    // Copied, not moved, so the same `read` can be opened again with another choice.
    computed->route.alignment = chosen->alignment;
    computed->route.problems = chosen->problems;
    computed->computed = !route::hasErrors(chosen->problems) && !chosen->alignment.elements.empty();
    if (computed->computed) {
        // Has to come before displayedProfile(), which looks every converted row up in this map.
        computed->stations = route::stationMap(chosen->alignment);
        opening.profile = displayedProfile(chosen->profile, computed->stations);
        opening.superelevation = chosen->superelevation;
    }
    // Set even when errors stopped the road, so its problems can be shown; profile and
    // superelevation are then left empty.
    opening.route = std::move(computed);
    opening.alignmentName = QString::fromStdString(chosen->name);
    return opening;
}

QString writeLandXml(const route::Alignment& alignment, const route::Profile& profile,
                     const std::vector<route::GroundPoint>& ground, const route::CrossSection& section,
                     const QString& path)
{
    // Failure arrives in two ways, as a refusal text returned or as a WriteFailure thrown, and
    // both end as the returned message. Other exceptions pass through to the caller.
    try {
        const std::string refusal = route::writeLandXmlFile(
            QFile::encodeName(path).toStdString(), alignment, profile, ground, section,
            route::currentLandXmlStamp(QCoreApplication::applicationVersion().toStdString()));
        if (!refusal.empty()) return QString::fromStdString(refusal);
    } catch (const WriteFailure& failure) {
        return writeFailedText(failure);
    }
    return {};
}

}  // namespace tav::route_window
