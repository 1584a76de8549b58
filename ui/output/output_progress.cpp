/*
 * Keeps a window answering while long work runs on its own thread. The work calls the function
 * from goOn() between its steps; each call may update the dialog and handle events, and its answer
 * says whether to continue. Two timers decide this: one from construction, for when to show the
 * dialog, and one from the last event round.
 */
#include "output_progress.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QWidget>

#include "export_actions.h"

namespace tav {

// The range 0 to 0 makes the bar a busy indicator until step() is given a total.
OutputProgress::OutputProgress(QWidget& parent, const QString& label)
    : dialog_(new QProgressDialog(label, QStringLiteral("取消"), 0, 0, &parent))
{
    dialog_->setObjectName(QString::fromLatin1(kOutputProgress));
    dialog_->setWindowTitle(QStringLiteral("请稍候"));
    dialog_->setWindowModality(Qt::WindowModal);
    // Shown by step() itself, not by the dialog's own estimate.
    dialog_->setMinimumDuration(1 << 30);
    // Otherwise reaching the maximum would reset and hide the dialog while the work still has its
    // file to finish.
    dialog_->setAutoReset(false);
    dialog_->setAutoClose(false);
    started_.start();
}

OutputProgress::~OutputProgress() { delete dialog_; }

std::function<bool(int, int)> OutputProgress::goOn()
{
    // The function points at this object and must not be called after it is destroyed.
    return [this](int done, int total) { return step(done, total); };
}

bool OutputProgress::cancelled() const { return dialog_->wasCanceled(); }

bool OutputProgress::step(int done, int total)
{
    // The first question always handles the events; later ones when the
    // interval has passed.
    if (sinceEvents_.isValid() && sinceEvents_.elapsed() < kEventIntervalMilliseconds) return !cancelled();
    // The maximum is set before the value so that the value lies within the range.
    if (total > 0 && dialog_->maximum() != total) dialog_->setMaximum(total);
    if (total > 0) dialog_->setValue(done);
    if (!dialog_->isVisible() && started_.elapsed() >= kShowProgressAfterMilliseconds) dialog_->show();
    QCoreApplication::processEvents();
    // Restarted after the events, so their own duration does not count. With calls 25 ms apart,
    // every second one handles events.
    sinceEvents_.start();
    return !cancelled();
}

}  // namespace tav
