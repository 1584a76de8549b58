#pragma once

// Paints one view of a cross-section drawing with QPainter, on the window,
// an image, an SVG file or a printer page: the frame worked out by
// plan/section_frame.h, in the plan's face, with the title (the road and the
// chainage) and the notes of the curve above it and a legend of the parts.

#include <optional>

#include <QColor>
#include <QSizeF>
#include <QString>

#include "section_drawing.h"

class QPainter;

namespace tav {

// The colours of a cross-section. The measured points' colours are used by
// nothing else, so a test can find them by colour.
struct SectionColours {
    QColor background{255, 255, 255};
    QColor carriageway{20, 20, 20};
    QColor widening{200, 24, 24};
    QColor shoulder{0, 96, 208};
    QColor median{130, 130, 130};
    QColor guide{130, 130, 130};
    QColor design{0, 150, 60};
    QColor fill{230, 0, 126};
    QColor cut{230, 120, 0};
    QColor text{0, 0, 0};
};

[[nodiscard]] const SectionColours& sectionColours();

struct SectionPaintOptions {
    double unit = 1;  // pixels of the device per pixel of a 96 dpi screen
    QString title;    // "路名  K3+100.000 横断面"
};

// What an empty drawing says: no road, no section, or the reason given.
[[nodiscard]] QString emptySectionText();

// Paints `drawing` filling `size`, or `emptyText` when there is none.
void paintSection(QPainter& painter, const std::optional<plan::SectionDrawing>& drawing, QSizeF size,
                  const SectionPaintOptions& options, const QString& emptyText = emptySectionText());

}  // namespace tav
