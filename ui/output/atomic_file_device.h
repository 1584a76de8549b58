#pragma once

// The one writer's streaming form as a device the toolkit writes into: a
// PDF painted page by page goes straight into the temporary file beside its
// target, and only a committed file replaces the target.

#include <exception>

#include <QIODevice>

#include "atomic_file.h"

namespace tav {

class AtomicFileDevice final : public QIODevice {
public:
    // Opened for writing on construction.
    explicit AtomicFileDevice(AtomicFile& file);
    ~AtomicFileDevice() override;
    AtomicFileDevice(const AtomicFileDevice&) = delete;
    AtomicFileDevice& operator=(const AtomicFileDevice&) = delete;
    AtomicFileDevice(AtomicFileDevice&&) = delete;
    AtomicFileDevice& operator=(AtomicFileDevice&&) = delete;

    [[nodiscard]] bool isSequential() const override { return true; }

    // A write that failed inside the toolkit's painting is kept (no
    // exception may cross the toolkit) and thrown again here, once the
    // painter is done with the device.
    void throwIfFailed() const;
    [[nodiscard]] bool failed() const { return static_cast<bool>(failure_); }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    AtomicFile& file_;
    std::exception_ptr failure_;
};

}  // namespace tav
