#pragma once

// ui/section: the cross-section drawing of a road at one station in a
// window of its own, with its view and painter. It includes the plan room
// (whose exports and face it uses), the output room and the floors below
// ui/, never the route window: the road it draws is handed to it
// (SectionRoad), and the route window, which opens it, reads the chainages
// typed into it (ReadStation).
//
// 横断面图: the section at any chainage, typed (K form or metres, (2) on a
// 长链's repeat) or picked (a click on the road in the plan, a station
// picked in the profile), drawn with its slopes, widths and heights, 超高 and
// 加宽 marked, and the measured points within a window of chainage drawn at
// their offsets and heights with their 填挖. Saved as PNG or SVG and
// printed on one page.

#include <functional>
#include <optional>
#include <vector>

#include <QMainWindow>
#include <QString>

#include "cross_section.h"
#include "export_actions.h"
#include "profile.h"
#include "section_drawing.h"
#include "stationing.h"

class QDoubleSpinBox;
class QLabel;
class QLineEdit;

namespace tav {

class SectionView;

// The road as the section window sees it.
struct SectionRoad {
    QString name;
    route::StationMap stations;
    double start = 0;  // the road's continuous stations
    double end = 0;
    route::Profile profile;  // empty: heights against the design height
    std::optional<route::CrossSection> section;
    // The measured points with their heights, located on the road.
    std::vector<plan::MeasuredPoint> measured;
};

// Reads a typed chainage as a continuous station of the road shown; false
// with the reason, naming the box.
using ReadStation = std::function<bool(const QString& text, double& station, QString& why)>;

class SectionWindow final : public QMainWindow {
    Q_OBJECT

public:
    explicit SectionWindow(QWidget* parent = nullptr);

    // The road to draw (nothing: none computed, or errors stopped it); the
    // station shown is drawn again on it while it lies on the road.
    void setRoad(std::optional<SectionRoad> road, ReadStation read);
    [[nodiscard]] const std::optional<SectionRoad>& road() const { return road_; }

    // Draws the section at a continuous station; false (said in the status
    // line) when there is no road or the station is off it.
    bool showStation(double station);
    // The chainage box read and drawn, as 显示 does.
    bool showTyped();
    [[nodiscard]] std::optional<double> station() const { return station_; }

    [[nodiscard]] SectionView& view() const { return *view_; }
    [[nodiscard]] QLineEdit& chainageBox() const { return *chainage_; }
    [[nodiscard]] QDoubleSpinBox& windowBox() const { return *window_; }
    [[nodiscard]] QLabel& statusLine() const { return *status_; }

    void savePng();
    void saveSvg();
    void print();
    void setDialogs(ExportDialogs dialogs) { dialogs_ = std::move(dialogs); }

private:
    void redraw();
    void say(const QString& text);
    void saveAs(const QString& caption, const QString& fileName, const QString& filter, bool svg);
    [[nodiscard]] QString stationText(double station) const;

    SectionView* view_ = nullptr;
    QLineEdit* chainage_ = nullptr;
    QDoubleSpinBox* window_ = nullptr;
    QLabel* status_ = nullptr;
    std::optional<SectionRoad> road_;
    ReadStation read_;
    std::optional<double> station_;
    ExportDialogs dialogs_;
    QString folder_;  // last saved to
};

}  // namespace tav
