#include "FuzzSupport.h"

#include "platform/metafile/MetafilePlayer.h"

// WMF and EMF files drawn at a thumbnail size, or at their natural size when
// the first byte is odd (capped by the player's own output limit).
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzsupport::startApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QSize target = data[0] % 2 ? QSize(256, 256) : QSize(64, 64);
    QString error;
    const QImage image = metafile::renderMetafile(fuzzsupport::bytesOf(data + 1, size - 1), target, &error);
    if (image.isNull() == error.isEmpty())
        std::abort(); // a picture comes with no error, a failure with its reason
    return 0;
}
