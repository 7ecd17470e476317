/*
 * Chooses the engine's surface format and tests that the system can honour it. It creates a
 * context, checks the version it actually got, and makes the context current on an offscreen
 * surface.
 */
#include "OpenGlCheck.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

QSurfaceFormat engineSurfaceFormat()
{
    QSurfaceFormat format;
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(0);
    // A swap interval of 1 waits for the display's refresh at each swap.
    format.setSwapInterval(1);
    if (QOpenGLContext::openGLModuleType() == QOpenGLContext::LibGLES) {
        format.setRenderableType(QSurfaceFormat::OpenGLES);
        format.setVersion(3, 0);
    } else {
        format.setRenderableType(QSurfaceFormat::OpenGL);
        format.setVersion(3, 3);
        format.setProfile(QSurfaceFormat::CoreProfile);
    }
    return format;
}

QString openGlProblem()
{
    QOpenGLContext context;
    context.setFormat(engineSurfaceFormat());
    if (!context.create())
        return QStringLiteral("no OpenGL context can be made");
    const QSurfaceFormat made = context.format();
    const auto [major, minor] = made.version();
    // The granted version can differ from the one asked for: for desktop OpenGL 4.6 passes and 3.2
    // fails, while any ES 3.x passes.
    const bool enough = context.isOpenGLES() ? major >= 3 : (major > 3 || (major == 3 && minor >= 3));
    if (!enough)
        return QStringLiteral("OpenGL %1.%2 is offered; %3 is needed").arg(major).arg(minor)
            .arg(context.isOpenGLES() ? "ES 3.0" : "3.3");
    QOffscreenSurface surface;
    surface.setFormat(made);
    surface.create();
    if (!context.makeCurrent(&surface))
        return QStringLiteral("the OpenGL context cannot be used");
    context.doneCurrent();
    return {};
}
