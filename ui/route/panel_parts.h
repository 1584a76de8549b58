#pragma once

// What the route window's panels write and build alike: figures to a fixed
// number of decimals, the tangent azimuth in its two forms, the name of an
// element and of its JD, a typed line split into cells, and the boxes and
// buttons of a panel's form.

#include <QString>
#include <QStringList>

#include "alignment.h"
#include "route_computation.h"

class QLineEdit;
class QPushButton;
class QWidget;

namespace tav::route_window {

// `value` to `decimals` places, never with the sign of a negative zero.
[[nodiscard]] QString fixed(double value, int decimals);

// Tangent azimuth in its two forms: packed digits to 0.1″ and °′″.
[[nodiscard]] QString packedAzimuth(double azimuth);
[[nodiscard]] QString signedAzimuth(double azimuth);

// 直线, 圆曲线 or 缓和曲线 for an element of the alignment; empty for none.
[[nodiscard]] QString elementName(const route::Alignment& alignment, int element);

// The name of the JD whose curve holds the element; empty for none.
[[nodiscard]] QString jdName(const ComputedRoute& route, int element);

// Cells of a line split at commas, tabs or blanks.
[[nodiscard]] QStringList lineCells(const QString& line);

// A number as a cell holds it.
[[nodiscard]] bool readNumber(const QString& text, double& value);

// A panel's box and button, found by their object names.
[[nodiscard]] QLineEdit* box(QWidget* parent, const char* name, const QString& text, const QString& placeholder = {});
[[nodiscard]] QPushButton* button(QWidget* parent, const char* name, const QString& text);

}  // namespace tav::route_window
