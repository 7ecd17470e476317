#include "FuzzSupport.h"

#include <cstdlib>

#include "project/ProjectFile.h"

// The project reader takes any bytes, the slide show's section after the Ctrl+Z
// included; what it reads completely, the writer writes back, and that reads as
// the same project, section and kept unknown lines alike.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzsupport::startApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Project project;
    const ProjectReadResult result = readProjectBytes(fuzzsupport::bytesOf(data, size), project);
    if (!result.complete())
        return 0;
    QByteArray written;
    try {
        written = projectFileBytes(project);
    } catch (const ProjectFileError&) {
        return 0; // a value the reader took that the layout cannot hold (a lone Ctrl+Z never reaches here)
    }
    Project again;
    if (!readProjectBytes(written, again).complete() || !(again == project))
        std::abort();
    return 0;
}
