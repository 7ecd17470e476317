#include "FuzzSupport.h"

#include <cstdlib>

#include "project/SaverDescriptor.h"

// The saver descriptor reader takes any bytes; a descriptor it read is
// written and read back unchanged unless a value holds a line break.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzsupport::startApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const SaverDescriptor descriptor = descriptorFromBytes(fuzzsupport::bytesOf(data, size));
    const QString values[] = {descriptor.kindCode, descriptor.publisher, descriptor.webSite, descriptor.email,
                              descriptor.title, descriptor.exitOnMouse, descriptor.exitOnKey, descriptor.enableMusic};
    for (const QString& value : values) {
        if (value.contains(u'\r') || value.contains(u'\n'))
            return 0;
    }
    if (!(descriptorFromBytes(descriptorBytes(descriptor)) == descriptor))
        std::abort();
    return 0;
}
