#include "background_work.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <utility>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThreadPool>

#include "output_progress.h"

namespace tav {

namespace {

// What the window and the worker share; the worker holds it for as long as
// it runs, the window only until it returns.
struct Shared {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::exception_ptr failure;
    StopRequested stop{false};
};

// Work this quick is waited for without handling any event, so a small
// file opens as it did on the window's thread alone.
constexpr std::chrono::milliseconds kQuietWait{25};
// How long one wait between two event rounds lasts.
constexpr std::chrono::milliseconds kWaitSlice{10};

}  // namespace

QThreadPool& workPool()
{
    // Goes with the application, its work waited for, before the statics.
    static auto* pool = new QThreadPool(QCoreApplication::instance());
    return *pool;
}

bool runInBackground(QWidget& parent, const QString& label, std::function<void(const StopRequested& stop)> work)
{
    auto shared = std::make_shared<Shared>();
    workPool().start([shared, work = std::move(work)] {
        std::exception_ptr failure;
        try {
            work(shared->stop);
        } catch (...) {
            failure = std::current_exception();
        }
        const std::lock_guard lock(shared->mutex);
        shared->failure = failure;
        shared->done = true;
        shared->finished.notify_all();
    });
    std::unique_lock lock(shared->mutex);
    if (!shared->finished.wait_for(lock, kQuietWait, [&] { return shared->done; })) {
        lock.unlock();
        QElapsedTimer started;
        started.start();
        OutputProgress progress(parent, label);
        const std::function<bool(int, int)> goOn = progress.goOn();
        lock.lock();
        while (!shared->done) {
            lock.unlock();
            // Until the dialog shows (and holds the user's hands off the
            // window), the window paints and its timers run, but what the
            // user types waits: nothing is edited on a road being replaced.
            if (started.elapsed() < kShowProgressAfterMilliseconds) {
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            } else if (!goOn(0, 0)) {
                shared->stop = true;
                return false;
            }
            lock.lock();
            shared->finished.wait_for(lock, kWaitSlice, [&] { return shared->done; });
        }
    }
    if (shared->failure) std::rethrow_exception(shared->failure);
    return true;
}

}  // namespace tav
