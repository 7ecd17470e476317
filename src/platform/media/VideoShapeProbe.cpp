/*
 * Finds the probe's entry point in the embedded module and forwards each path to it. The entry
 * point writes into a default-constructed VideoShape, which is returned unchanged when no entry
 * was found.
 */
#include "platform/media/VideoShapeProbe.h"

#include <QDebug>

#include "platform/EmbeddedModule.h"
#include "platform/media/VideoShapeModule.h"

namespace media {

namespace {

platform::ModuleEntry<ProbeVideoShape> loadProbe()
{
    platform::ModuleEntry<ProbeVideoShape> probe(QStringLiteral(":/media/probe/liblumarq_video_shape_probe.so"),
                                                 kProbeVideoShapeSymbol);
    if (!probe.entry && qEnvironmentVariableIntValue("LUMARQ_DEBUG") == 1)
        qWarning().noquote() << "Video shape probe:" << probe.problem;
    return probe;
}

} // namespace

VideoShape probeVideoShape(const QString& path)
{
    // Initialised on the first call only. A failed load is never retried for the rest of the
    // process.
    static const platform::ModuleEntry<ProbeVideoShape> probe = loadProbe();
    VideoShape shape;
    if (probe.entry)
        probe.entry(path, &shape);
    return shape;
}

} // namespace media
