/*
 * Saves bytes through the atomic writer and turns its WriteFailure into a text to show; an empty
 * result means success.
 */
#include "whole_file.h"

#include <cstddef>
#include <string>

#include <QFile>

#include "atomic_file.h"

namespace tav::route_window {

QString writeWholeFile(const QString& path, std::string_view bytes)
{
    try {
        writeFileAtomically(QFile::encodeName(path).toStdString(), bytes);
    } catch (const WriteFailure& failure) {
        return QString::fromStdString(writeFailureText(failure));
    }
    return {};
}

QString writeWholeFile(const QString& path, const QByteArray& bytes)
{
    // The size is passed explicitly, so zero bytes inside the data don't end it.
    return writeWholeFile(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace tav::route_window
