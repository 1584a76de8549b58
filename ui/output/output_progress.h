#pragma once

// The progress of long output (a PDF or print of thousands of pages): a
// window-modal progress dialog with 取消, shown once the work has taken a
// moment, and the window's events handled at least every few tens of
// milliseconds so it keeps answering and repainting meanwhile.

#include <functional>

#include <QElapsedTimer>
#include <QString>

class QProgressDialog;
class QWidget;

namespace tav {

class OutputProgress {
public:
    OutputProgress(QWidget& parent, const QString& label);
    ~OutputProgress();
    OutputProgress(const OutputProgress&) = delete;
    OutputProgress& operator=(const OutputProgress&) = delete;
    OutputProgress(OutputProgress&&) = delete;
    OutputProgress& operator=(OutputProgress&&) = delete;

    // The question painting asks between pages: done of total (total 0
    // while laying out); false once 取消 is pressed.
    [[nodiscard]] std::function<bool(int done, int total)> goOn();
    [[nodiscard]] bool cancelled() const;

private:
    bool step(int done, int total);

    QProgressDialog* dialog_;
    QElapsedTimer started_;
    QElapsedTimer sinceEvents_;
};

// The longest time between two event rounds while output runs; the events
// are handled at least this often.
inline constexpr int kEventIntervalMilliseconds = 40;
// Output shorter than this shows no dialog.
inline constexpr int kShowProgressAfterMilliseconds = 300;

}  // namespace tav
