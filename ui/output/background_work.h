#pragma once

// Work too long for the window's thread (a large road read from its file,
// a long table set out, a file written): run on the thread pool while the
// window keeps handling its events, with the progress dialog and 取消 of
// long output (output_progress.h) once it has taken a moment. The window
// answers and repaints throughout; the dialog keeps the user's hands off
// it meanwhile.
//
// 取消 returns at once: the work is told to stop (it looks at the flag
// between its steps) and whatever it still makes is dropped, so it must
// hold nothing of the caller's but what it was given (copies, shared
// pointers). A failure thrown by the work (std::bad_alloc of an absurd
// request) is thrown again on the window's thread, to be caught there once.

#include <atomic>
#include <functional>

#include <QString>

class QThreadPool;
class QWidget;

namespace tav {

// The work's side: true once 取消 was pressed.
using StopRequested = std::atomic<bool>;

// The pool the windows' long work runs on (reading a road, computing one,
// setting out its stakes), apart from the toolkit's global pool: the
// painter draws with that one, and long work there would hold up the
// window's painting.
[[nodiscard]] QThreadPool& workPool();

// Runs `work` on the work pool and waits for it, the window answering;
// true when it finished, false when the user pressed 取消 first.
[[nodiscard]] bool runInBackground(QWidget& parent, const QString& label,
                                   std::function<void(const StopRequested& stop)> work);

}  // namespace tav
