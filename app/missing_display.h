#pragma once

// Starting the window where there is no display: one line on standard error
// and exit status 1, never the toolkit's abort (status 134) with its
// paragraphs about plugins.

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <QtGlobal>

namespace tav {

// Where the window would have no display at all: no platform chosen
// (neither -platform nor QT_QPA_PLATFORM) and neither DISPLAY nor
// WAYLAND_DISPLAY set. Then the one line goes to `err` and 1 is returned.
[[nodiscard]] std::optional<int> refuseWithoutDisplay(std::span<const std::string_view> arguments, std::FILE* err);

// Held while the toolkit starts: the toolkit's messages are kept back, and
// its fatal message (the platform plugin could not start) becomes the one
// line and exit status 1. Once the toolkit has started, the messages kept
// back are passed on and the earlier message handler is back.
class ToolkitStartGuard {
public:
    ToolkitStartGuard();
    ~ToolkitStartGuard();
    ToolkitStartGuard(const ToolkitStartGuard&) = delete;
    ToolkitStartGuard& operator=(const ToolkitStartGuard&) = delete;
    ToolkitStartGuard(ToolkitStartGuard&&) = delete;
    ToolkitStartGuard& operator=(ToolkitStartGuard&&) = delete;

    // The toolkit is up: pass the kept messages on.
    void started();

private:
    QtMessageHandler previous_ = nullptr;
    bool active_ = true;
};

// The one line: "tavrelov: 无法打开窗口：<reason>".
[[nodiscard]] std::string missingDisplayLine(std::string_view reason);

}  // namespace tav
