#include "FuzzSupport.h"

#include "scene3d/RunSettings.h"
#include "scene3d/SceneProfile.h"

#include <cstdlib>

// The scene profile and the 3D run settings file. Whatever a file holds, what
// the program writes after reading it is a fixed point: read that, write it,
// and the same bytes come out. The first byte picks the reader.
namespace {

void profileFixedPoint(const QByteArray& bytes)
{
    SceneProfile read;
    readSceneProfileBytes(bytes, read);
    const QByteArray written = sceneProfileBytes(read);
    SceneProfile again;
    if (!readSceneProfileBytes(written, again).ok || sceneProfileBytes(again) != written)
        std::abort();
}

void runSettingsFixedPoint(const QByteArray& bytes)
{
    const QByteArray written = runSettingsBytes(readRunSettingsBytes(bytes).settings);
    const RunSettingsRead again = readRunSettingsBytes(written);
    if (runSettingsBytes(again.settings) != written)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzsupport::startApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray bytes = fuzzsupport::bytesOf(data + 1, size - 1);
    if (data[0] % 2)
        runSettingsFixedPoint(bytes);
    else
        profileFixedPoint(bytes);
    return 0;
}
