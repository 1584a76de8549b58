#include "atomic_file_device.h"

#include <string_view>

namespace tav {

AtomicFileDevice::AtomicFileDevice(AtomicFile& file) : file_(file) { QIODevice::open(QIODevice::WriteOnly); }

AtomicFileDevice::~AtomicFileDevice() = default;

void AtomicFileDevice::throwIfFailed() const
{
    if (failure_) std::rethrow_exception(failure_);
}

qint64 AtomicFileDevice::readData(char* /*data*/, qint64 /*maxSize*/) { return -1; }

qint64 AtomicFileDevice::writeData(const char* data, qint64 size)
{
    if (failure_) return -1;
    try {
        file_.append(std::string_view(data, static_cast<std::size_t>(size)));
    } catch (const WriteFailure&) {
        failure_ = std::current_exception();
        setErrorString(QStringLiteral("write failed"));
        return -1;
    }
    return size;
}

}  // namespace tav
