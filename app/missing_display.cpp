/*
 * Handles a failed window start at two moments: refuseWithoutDisplay judges the environment and
 * arguments before the toolkit runs, and ToolkitStartGuard watches the start itself. The guard
 * installs keepBack, which stores messages or, on a fatal one, prints one line and ends the
 * process; started() puts the old handler back and replays the store. The store and its mutex are
 * shared statics because a Qt message handler is a plain function with no object behind it.
 */
#include "missing_display.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include <QString>

namespace tav {

namespace {

// Owns its category as a string, because the log context holds only a pointer to it.
struct KeptMessage {
    QtMsgType type;
    std::string category;
    QString text;
};

std::mutex& keptMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Callers hold keptMutex while they use the list.
std::vector<KeptMessage>& keptMessages()
{
    static std::vector<KeptMessage> messages;
    return messages;
}

// A variable set to an empty text counts as unset, so `DISPLAY=` does not pass for a display.
bool isSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// One line of a message: its line breaks as blanks.
std::string oneLine(const QString& text) { return text.simplified().toStdString(); }

void keepBack(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        // The platform plugin could not start. The last thing the toolkit
        // said before giving up names why ("could not connect to display :1").
        std::string reason = "图形界面无法启动";
        {
            const std::lock_guard lock(keptMutex());
            // The last warning kept names the cause.
            const std::vector<KeptMessage>& kept = keptMessages();
            // Searches from the newest message back and skips debug and info ones; if none fits,
            // the general reason stands alone.
            const auto last = std::find_if(kept.rbegin(), kept.rend(), [](const KeptMessage& message) {
                return message.type == QtWarningMsg || message.type == QtCriticalMsg;
            });
            if (last != kept.rend()) {
                const bool named = !last->category.empty() && last->category != "default";
                reason += "（" + (named ? last->category + ": " : std::string()) + oneLine(last->text) + "）";
            }
        }
        const std::string line = missingDisplayLine(reason);
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
        // Must not return: Qt aborts once a handler returns from a fatal message. _Exit runs no
        // destructors or exit handlers, hence the explicit flush before it.
        std::_Exit(1);
    }
    const std::lock_guard lock(keptMutex());
    keptMessages().push_back({type, context.category != nullptr ? context.category : "", text});
}

}  // namespace

std::string missingDisplayLine(std::string_view reason)
{
    return "tavrelov: 无法打开窗口：" + std::string(reason) + "\n";
}

std::optional<int> refuseWithoutDisplay(std::span<const std::string_view> arguments, std::FILE* err)
{
    if (isSet("QT_QPA_PLATFORM") || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY")) return std::nullopt;
    for (const std::string_view argument : arguments) {
        if (argument == "-platform" || argument == "--platform" || argument.starts_with("-platform=") ||
            argument.starts_with("--platform=")) {
            return std::nullopt;
        }
    }
    const std::string line =
        missingDisplayLine("没有可用的显示（DISPLAY 和 WAYLAND_DISPLAY 都未设置）；可在图形桌面中启动，"
                           "或用 -platform offscreen");
    std::fputs(line.c_str(), err);
    return 1;
}

ToolkitStartGuard::ToolkitStartGuard() : previous_(qInstallMessageHandler(keepBack)) {}

ToolkitStartGuard::~ToolkitStartGuard() { started(); }

void ToolkitStartGuard::started()
{
    // Makes a second call do nothing; otherwise the destructor, after an explicit started(), would
    // install previous_ again over any handler set since.
    if (!active_) return;
    active_ = false;
    // Restored before the replay, so messages logged meanwhile go to the old handler and not into
    // the list.
    qInstallMessageHandler(previous_);
    std::vector<KeptMessage> kept;
    {
        const std::lock_guard lock(keptMutex());
        // Emptied under the lock but replayed outside it, so previous_ never runs with keptMutex
        // held.
        kept.swap(keptMessages());
    }
    for (const KeptMessage& message : kept) {
        // File, line and function were not kept, so they are passed as absent.
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
        if (previous_ != nullptr) {
            previous_(message.type, context, message.text);
        } else {
            const QString line = qFormatLogMessage(message.type, context, message.text);
            std::fputs((line.toLocal8Bit() + "\n").constData(), stderr);
        }
    }
}

}  // namespace tav
