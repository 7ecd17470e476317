#include "FuzzSupport.h"

#include "setupcommon/SetupScript.h"

// The installer compiler's script reader, on text in the system code page.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzsupport::startApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    setup::SetupScript script;
    setup::ScriptError error;
    if (!setup::parseScriptText("setup.iss", QString::fromLocal8Bit(fuzzsupport::bytesOf(data, size)), script, error))
        error.toString();
    return 0;
}
