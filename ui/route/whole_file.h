#pragma once

// A file the route window saves, written whole through the program's one
// atomic writer: nothing on success, else the sentence that names the file
// and the reason, for the window to show.

#include <string_view>

#include <QByteArray>
#include <QString>

namespace tav::route_window {

[[nodiscard]] QString writeWholeFile(const QString& path, std::string_view bytes);
[[nodiscard]] QString writeWholeFile(const QString& path, const QByteArray& bytes);

}  // namespace tav::route_window
