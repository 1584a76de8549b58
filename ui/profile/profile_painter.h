#pragma once

// Paints one view of a profile (纵断面图) with QPainter, on a window, an
// image, an SVG file or a printer page: the frame worked out by the plan
// floor (profile_frame.h), in the profile's colours and the plan's face.

#include <QColor>
#include <QString>

#include "profile_frame.h"
#include "profile_model.h"
#include "profile_transform.h"

class QPainter;
class QPaintDevice;

namespace tav {

// The colours of a profile. The PVI marker's colour is used by nothing
// else, so a test can find the PVIs by it.
struct ProfileColours {
    QColor background{255, 255, 255};
    QColor design{200, 24, 24};
    QColor curve{0, 96, 208};
    QColor tangent{130, 130, 130};
    QColor ground{120, 80, 30};
    QColor grid{228, 228, 228};
    QColor band{60, 60, 60};
    QColor equation{0, 130, 60};
    QColor pvi{230, 0, 126};
    QColor text{0, 0, 0};
    QColor bandText{50, 50, 50};
};

[[nodiscard]] const ProfileColours& profileColours();

// What an empty profile view says.
[[nodiscard]] QString emptyProfileText();

// Where the drawing and the band lie on `device` at `size` and `unit`.
[[nodiscard]] plan::ProfileLayout profileLayoutOn(const QPaintDevice* device, plan::ScreenSize size, bool withGround,
                                                  double unit);

// Paints `model` seen through `view` (its area the layout's drawing) on
// `size` pixels of the painter's device; the empty view's message when
// there is no model.
void paintProfile(QPainter& painter, const plan::ProfileViewModel* model, const plan::ProfileTransform& view,
                  plan::ScreenSize size, double unit = 1);

}  // namespace tav
