#include "platform/flash/engine/FlashProfile.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QWebEngineProfile>
#include <QWebEngineUrlScheme>

#include <malloc.h>
#include <unistd.h>

#include "platform/flash/engine/FlashRequestGuard.h"
#include "platform/flash/engine/FlashSchemeHandler.h"

// Qt's own setter of the application-wide shared context (exported by Qt GUI, not in
// its public headers).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace platform {

namespace {

// The scheme must be known to the web engine before its first class is made.
void registerFlashScheme()
{
    QWebEngineUrlScheme scheme(kFlashScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

// Adds `value` to the web engine's command line, unless the user's own already holds `name`.
void addEngineSwitch(const QByteArray& name, const QByteArray& value)
{
    const QByteArray switches = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!switches.contains(name))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", switches + ' ' + value);
}

// The web engine wants an OpenGL context shared with the application's, even when it
// composes in software, but then only reads the context's format: the context is never
// made. (The windowing system has settled without OpenGL before the module loaded: see
// FlashEngineLoader.)
void ensureSharedOpenGLContext()
{
    if (!QOpenGLContext::globalShareContext())
        qt_gl_set_global_share_context(new QOpenGLContext(QCoreApplication::instance()));
}

// Ruffle draws each frame on the page's 2D canvas; the engine then only composes finished
// frames. Composing them in software, instead of through OpenGL, leaves the OpenGL driver
// (and its compiler) out of the program: about 60 MB less memory while a movie plays and,
// where OpenGL is itself drawn in software, half the processor time.
void composeInSoftware()
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    addEngineSwitch("--disable-gpu", "--disable-gpu");
}

// The web engine's sandbox cannot start for the root user; its pages then run
// without it (they still reach nothing but the program's scheme).
void allowRunningAsRoot()
{
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

// Ruffle is one large WebAssembly module; compiling and checking each function on its
// first call, instead of all before the first frame, brings the first frame about twice
// as early.
void compileWebAssemblyLazily()
{
    addEngineSwitch("--js-flags", "--js-flags=\"--wasm-lazy-compilation --wasm-lazy-validation\"");
}

// The web engine frees large blocks (Ruffle's module, the movie, frame buffers) that the C
// library would otherwise keep for later: its adaptive threshold moves large blocks into
// the heap, where freed ones stay counted to the process. A fixed threshold returns them.
// This saves about a fifth of the memory of a playing movie, with no measurable cost in
// time. The engine's own processes get the same through their environment.
constexpr int kMallocReturnBytes = 128 * 1024;

void returnFreedMemory()
{
    mallopt(M_MMAP_THRESHOLD, kMallocReturnBytes);
    mallopt(M_TRIM_THRESHOLD, kMallocReturnBytes);
    const QByteArray bytes = QByteArray::number(kMallocReturnBytes);
    for (const char* name : {"MALLOC_MMAP_THRESHOLD_", "MALLOC_TRIM_THRESHOLD_"})
        if (!qEnvironmentVariableIsSet(name)) // else the user's own choice
            qputenv(name, bytes);
}

struct SharedProfile {
    QWebEngineProfile* profile = nullptr;
    FlashSchemeHandler* handler = nullptr;
};

SharedProfile makeProfile()
{
    registerFlashScheme();
    allowRunningAsRoot();
    compileWebAssemblyLazily();
    returnFreedMemory();
    composeInSoftware();
    ensureSharedOpenGLContext();
    SharedProfile shared;
    shared.profile = new QWebEngineProfile(QCoreApplication::instance()); // no name: off the record
    shared.profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    shared.profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    shared.profile->setSpellCheckEnabled(false);
    shared.handler = new FlashSchemeHandler(shared.profile);
    shared.profile->installUrlSchemeHandler(kFlashScheme, shared.handler);
    shared.profile->setUrlRequestInterceptor(new FlashRequestGuard(shared.profile));
    return shared;
}

const SharedProfile& sharedProfile()
{
    static const SharedProfile shared = makeProfile();
    return shared;
}

} // namespace

QWebEngineProfile* flashProfile()
{
    return sharedProfile().profile;
}

FlashSchemeHandler* flashSchemeHandler()
{
    return sharedProfile().handler;
}

} // namespace platform
