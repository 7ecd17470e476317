#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// What every fuzz target shares: a Qt application on the offscreen platform
// (fonts and painting need one) and scratch folders for the readers that
// look at the disk.
namespace fuzzsupport {

// Starts the application once; called from LLVMFuzzerInitialize.
void startApplication(int* argc, char*** argv);

// A folder of this process, removed at exit.
QString scratchFolder();

inline QByteArray bytesOf(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

} // namespace fuzzsupport
