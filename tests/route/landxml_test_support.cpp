/*
 * Builds test roads, validates written XML against a schema and reads points back out of XML
 * without the project's own reader. Roads come from chainOf, which carries point, heading and
 * station from one element to the next, so a test states just kinds, lengths and curvatures. The
 * XML helpers use libxml2's C interface, so contexts, documents and strings are freed by hand once
 * their contents are copied out. Fixture and golden files share one directory and are read as raw
 * bytes. Apart from the golden files that expectMatchesGolden can rewrite, the functions keep no
 * state between calls.
 */
#include "landxml_test_support.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>
#include <libxml/xpath.h>

#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <iterator>
#include <string_view>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <stdexcept>

namespace tav::route::landxml_testing {

namespace {

// Called by libxml2 once per message; `data` is the string registered with the handler, so that
// string must outlive the context it was registered on. Messages are appended, so several faults
// end up in one report.
void collectErrors(void* data, xmlErrorPtr error)
{
    auto& errors = *static_cast<std::string*>(data);
    if (error != nullptr && error->message != nullptr) {
        errors += "line " + std::to_string(error->line) + ": " + error->message;
    }
}

// Splits on XML white space and parses each piece with from_chars, which ignores the locale but
// does not skip leading blanks, hence the inner loop. "10.5 20" gives {10.5, 20}; empty or blank
// text gives an empty list, so callers check the count themselves.
std::vector<double> numbersOf(const std::string& text)
{
    std::vector<double> values;
    const char* at = text.data();
    const char* end = text.data() + text.size();
    while (at < end) {
        while (at < end && (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\r')) ++at;
        if (at == end) break;
        double v = 0;
        const auto result = std::from_chars(at, end, v);
        if (result.ec != std::errc()) throw std::runtime_error("not a number in a point: " + text);
        values.push_back(v);
        // Parsing resumes where the number ended, so trailing letters as in "1.5abc" are met on
        // the next round and throw there.
        at = result.ptr;
    }
    return values;
}

}  // namespace

Alignment chainOf(std::string name, PlanPoint start, double azimuth, double startStation,
                  const std::vector<Piece>& pieces, std::vector<StationEquation> equations)
{
    Alignment alignment;
    alignment.name = std::move(name);
    // The running end of the chain: where the next element starts, which way it heads and at what
    // continuous station.
    PlanPoint at = start;
    double heading = azimuth;
    double station = startStation;
    for (const Piece& piece : pieces) {
        Element e;
        e.kind = piece.kind;
        e.length = piece.length;
        e.startCurvature = piece.k1;
        // An arc has one curvature, so its k2 is ignored; a line's curvatures are forced to zero
        // on the next line whatever the piece says.
        e.endCurvature = piece.kind == ElementKind::Clothoid ? piece.k2 : piece.k1;
        if (piece.kind == ElementKind::Line) e.startCurvature = e.endCurvature = 0;
        e.start = at;
        // The kink turns the heading before the element is laid, so it lasts for the rest of the
        // chain: heading 0.7 with a kink of 0.12 starts the element at 0.82.
        e.startAzimuth = normalisedAzimuth(heading + piece.kinkBefore);
        e.startStation = station;
        // endPose works from the element's own fields, so start, azimuth, length and curvatures
        // must be set before this call.
        const Pose end = endPose(e);
        at = end.point;
        heading = end.azimuth;
        // Stations grow by length alone and take no account of the equations: 1000 plus 180.25
        // puts the second element at 1180.25.
        station += e.length;
        alignment.elements.push_back(e);
    }
    alignment.equations = std::move(equations);
    return alignment;
}

Alignment everyKindOfElement()
{
    using K = ElementKind;
    // Curvatures are one over the radius in metres. The loop's arc of 230 m at radius 60 turns 230
    // / 60 = 3.83 radians, more than pi; the 90 m clothoid from r3 to -r1 reaches zero curvature
    // after 36 m.
    const double r1 = 1.0 / 400.0, r2 = 1.0 / 250.0, r3 = 1.0 / 600.0, tight = 1.0 / 60.0;
    std::vector<Piece> pieces = {
        {K::Line, 180.25, 0, 0, 0},
        {K::Line, 95.5, 0, 0, 0.12},                // a kink: angle point without a curve
        {K::Clothoid, 70, 0, r1, 0},                // ZH-HY, right
        {K::Arc, 120.4, r1, r1, 0},
        {K::Arc, 80, r2, r2, 0},                    // compound: arc to a tighter arc
        {K::Clothoid, 45, r2, r3, 0},               // spiral between two arcs
        {K::Arc, 60, r3, r3, 0},
        {K::Clothoid, 90, r3, -r1, 0},              // an S through zero curvature in one clothoid
        {K::Arc, 50, -r1, -r1, 0},
        {K::Clothoid, 60, -r1, 0, 0},
        {K::Line, 140, 0, 0, 0},
        {K::Clothoid, 40, 0, tight, 0},             // a loop: its arc turns more than a half turn
        {K::Arc, 230, tight, tight, 0},
        {K::Clothoid, 40, tight, 0, 0},
        {K::Line, 75.125, 0, 0, 0},
    };
    // Equations are given in displayed chainage. The first moves it back by 4.5, so 1900 in the
    // second is continuous station 1904.5, which lies on the straight from 1851.15 to 1991.15.
    // Changing a length above can move an equation onto another element.
    std::vector<StationEquation> equations = {
        {1100.0, 1095.5, "长链", 0},   // on the first straight: chainages 1095.5..1100 occur twice
        {1900.0, 1910.25, "短链", 0},  // on the straight between the S and the loop: 1900..1910.25 are not on the road
    };
    Alignment a = chainOf("K线 A&B <主线> \"甲\"", {3521234.5678, 501234.4321}, 0.7, 1000.0, pieces,
                          std::move(equations));
    return a;
}

std::string schemaPath()
{
    return LANDXML_SCHEMA_PATH;
}

bool schemaAvailable()
{
    return std::filesystem::is_regular_file(schemaPath());
}

std::optional<SchemaVerdict> validatedAgainstSchema(const std::string& xml)
{
    // An absent schema gives nullopt rather than a failed verdict, so a caller can tell "not
    // checked" from "not valid".
    if (!schemaAvailable()) return std::nullopt;
    SchemaVerdict verdict;
    xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(schemaPath().c_str());
    xmlSchemaSetParserStructuredErrors(parser, collectErrors, &verdict.errors);
    xmlSchemaPtr schema = xmlSchemaParse(parser);
    // The parsed schema stands on its own, so the parser context can go before the result is
    // tested, which also covers the throw below.
    xmlSchemaFreeParserCtxt(parser);
    if (schema == nullptr) throw std::runtime_error("the schema does not parse: " + verdict.errors);
    // XML_PARSE_NONET keeps the parser from fetching anything over the network.
    xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "written.xml", nullptr, XML_PARSE_NONET);
    if (doc == nullptr) {
        xmlSchemaFree(schema);
        verdict.errors = "not well-formed";
        return verdict;
    }
    xmlSchemaValidCtxtPtr context = xmlSchemaNewValidCtxt(schema);
    xmlSchemaSetValidStructuredErrors(context, collectErrors, &verdict.errors);
    // Zero means valid; a positive code is a validation error and -1 an internal one, and both
    // count as not valid. The verdict rests on this result, not on whether any message was
    // collected.
    verdict.valid = xmlSchemaValidateDoc(context, doc) == 0;
    xmlSchemaFreeValidCtxt(context);
    xmlFreeDoc(doc);
    xmlSchemaFree(schema);
    return verdict;
}

std::string fixturePath(const std::string& name)
{
    return std::string(LANDXML_FIXTURE_DIR) + "/" + name;
}

std::string fixtureText(const std::string& name)
{
    // Binary mode keeps line endings as they are on disk, so the text has the same bytes on each
    // platform.
    std::ifstream in(fixturePath(name), std::ios::binary);
    if (!in) throw std::runtime_error("no fixture " + name);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void expectMatchesGolden(const std::string& actual, const std::string& name)
{
    const char* flag = std::getenv("TAVRELOV_UPDATE_GOLDEN");
    // Exactly "1" switches to writing; any other value, or none, compares. Writing returns without
    // a comparison, so such a run says nothing about whether the output was right.
    if (flag != nullptr && std::string_view(flag) == "1") {
        std::ofstream out(fixturePath(name), std::ios::binary | std::ios::trunc);
        out.write(actual.data(), static_cast<std::streamsize>(actual.size()));
        if (!out) ADD_FAILURE() << "could not write " << fixturePath(name);
        return;
    }
    std::ifstream in(fixturePath(name), std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "missing golden file " << fixturePath(name);
        return;
    }
    const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (actual == expected) return;
    std::size_t line = 1, at = 0;
    // Stops at the first differing byte or at the end of the shorter text, so a file that is a
    // mere beginning of the other is reported too. Newlines passed on the way give the line
    // number.
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) {
        if (actual[at] == '\n') ++line;
        ++at;
    }
    const auto lineOf = [](const std::string& text, std::size_t from) {
        // The search starts one byte before the difference, since the difference may itself be a
        // newline: for "ab" against "abc" at offset 2, the newline after "ab" must not be taken as
        // the line's beginning.
        const std::size_t begin = text.rfind('\n', from == 0 ? 0 : from - 1);
        const std::size_t start = begin == std::string::npos ? 0 : begin + 1;
        return text.substr(start, text.find('\n', start) - start);
    };
    ADD_FAILURE() << name << ": line " << line << " differs\n  expected: \"" << lineOf(expected, at)
                  << "\"\n       got: \"" << lineOf(actual, at) << "\"";
}

std::vector<StatedEnds> statedEnds(const std::string& xml, const std::string& alignment, double metresPerUnit)
{
    std::vector<StatedEnds> ends;
    xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "fixture.xml", nullptr, XML_PARSE_NONET);
    if (doc == nullptr) throw std::runtime_error("fixture is not well-formed");
    xmlXPathContextPtr context = xmlXPathNewContext(doc);
    const auto nodes = [&](const std::string& path) {
        std::vector<xmlNodePtr> found;
        // The result object owns the node list but not the nodes, which belong to the document;
        // the copied pointers stay good until xmlFreeDoc.
        xmlXPathObjectPtr result = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(path.c_str()), context);
        if (result != nullptr && result->nodesetval != nullptr)
            for (int i = 0; i < result->nodesetval->nodeNr; ++i) found.push_back(result->nodesetval->nodeTab[i]);
        xmlXPathFreeObject(result);
        return found;
    };
    const auto textOf = [](xmlNodePtr node) {
        xmlChar* content = xmlNodeGetContent(node);
        std::string text = reinterpret_cast<const char*>(content);
        xmlFree(content);
        return text;
    };
    // local-name() matches elements whatever their namespace, so no prefix has to be registered
    // for the LandXML one.
    const std::string path = "//*[local-name()='Alignment'][@name='" + alignment +
                             "']/*[local-name()='CoordGeom']/*[local-name()='Line' or local-name()='Curve' or "
                             "local-name()='Spiral']";
    for (xmlNodePtr node : nodes(path)) {
        StatedEnds e;
        e.tag = reinterpret_cast<const char*>(node->name);
        for (xmlNodePtr child = node->children; child != nullptr; child = child->next) {
            // White space between elements shows up as text nodes, which are passed over here.
            if (child->type != XML_ELEMENT_NODE) continue;
            const std::string name = reinterpret_cast<const char*>(child->name);
            if (name != "Start" && name != "End") continue;
            std::string text = textOf(child);
            // A reference replaces the element's own text. Its name must match exactly one CgPoint
            // in the document; none or a duplicate throws.
            if (xmlChar* ref = xmlGetProp(child, reinterpret_cast<const xmlChar*>("pntRef"))) {
                const std::string refName = reinterpret_cast<const char*>(ref);
                xmlFree(ref);
                const auto points = nodes("//*[local-name()='CgPoint'][@name='" + refName + "']");
                if (points.size() != 1) throw std::runtime_error("no CgPoint " + refName);
                text = textOf(points.front());
            }
            const std::vector<double> v = numbersOf(text);
            if (v.size() < 2) throw std::runtime_error("a point without two numbers");
            // The first two numbers are the point; a third, if present, is ignored. With
            // metresPerUnit 0.3048, a stated 100 becomes 30.48.
            const PlanPoint p{v[0] * metresPerUnit, v[1] * metresPerUnit};
            (name == "Start" ? e.start : e.end) = p;
        }
        ends.push_back(e);
    }
    xmlXPathFreeContext(context);
    xmlFreeDoc(doc);
    return ends;
}

// Walks to the last element whose start station is not beyond `station`, so elements must be in
// station order. At 1180.25 on the everyKindOfElement road that is the second straight at distance
// 0, with the heading after the kink. Stations outside the road are not clamped: before the start
// the distance is negative, past the end it exceeds the last element's length.
Pose poseAtStation(const Alignment& alignment, double station)
{
    const std::vector<Element>& elements = alignment.elements;
    if (elements.empty()) throw std::runtime_error("a pose on an alignment without elements");
    std::size_t i = 0;
    while (i + 1 < elements.size() && elements[i + 1].startStation <= station) ++i;
    return poseAlong(elements[i], station - elements[i].startStation);
}

}  // namespace tav::route::landxml_testing
