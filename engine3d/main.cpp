// 3dcore: draws a 3D scene dressed with the user's pictures, full screen on every monitor,
// until the user touches the keyboard or the mouse; or, given another program's window,
// inside that window until the window goes. Its input lies in the working folder: 3dtemp.dat,
// temp_photos/1.jpg .. N.jpg, profiles/ and textures/. SIGTERM ends it cleanly.
//
//   3dcore [--ask-before-quit] [--fps] [--window-id ID] [any launcher parameter]
//
// --ask-before-quit  on input, write "quit?" on standard output and end only when standard
//                    input answers "quit"; any other answer lets the show go on.
// --fps              report the first frame and the frames per second on standard error.
// --window-id ID     draw inside X window ID (decimal or 0x hex; also -window-id); without
//                    it, the window XSCREENSAVER_WINDOW names, if any.
// LUMARQ_3D_TIME     seconds: draw every frame at that moment of the show.

#include <QDir>
#include <QGuiApplication>
#include <QScreen>

#include <cstdio>
#include <random>

#include "EngineFolder.h"
#include "ForeignHost.h"
#include "OpenGlCheck.h"
#include "SceneShow.h"
#include "platform/TerminationSignals.h"

namespace {

SaverWindowOptions optionsFrom(const QStringList& arguments)
{
    SaverWindowOptions options;
    options.askBeforeQuit = arguments.contains(QStringLiteral("--ask-before-quit"));
    options.reportSpeed = arguments.contains(QStringLiteral("--fps"));
    bool ok = false;
    const double frozen = qEnvironmentVariable("LUMARQ_3D_TIME").toDouble(&ok);
    if (ok && frozen >= 0)
        options.frozenTime = frozen;
    return options;
}

} // namespace

int main(int argc, char* argv[])
{
    QSurfaceFormat::setDefaultFormat(engineSurfaceFormat());
    QGuiApplication app(argc, argv);
    platform::TerminationSignals terminations;
    QObject::connect(&terminations, &platform::TerminationSignals::terminationRequested, &app,
                     [] { QCoreApplication::exit(0); });
    const SaverWindowOptions options = optionsFrom(app.arguments());
    QString hostProblem;
    const std::optional<WId> host =
        ForeignHost::named(app.arguments(), qEnvironmentVariable("XSCREENSAVER_WINDOW"), &hostProblem);
    if (!hostProblem.isEmpty()) {
        std::fprintf(stderr, "3dcore: %s\n", qPrintable(hostProblem));
        return 2;
    }

    if (const QString problem = openGlProblem(); !problem.isEmpty()) {
        std::fprintf(stderr, "3dcore: cannot show the 3D scene: %s. OpenGL 3.3 (or OpenGL ES 3.0) is needed.\n",
                     qPrintable(problem));
        return 2;
    }

    std::mt19937 random(std::random_device{}());
    EngineInput input = readEngineFolder(QDir::currentPath(), QCoreApplication::applicationDirPath(), random);
    for (const QString& problem : std::as_const(input.problems))
        std::fprintf(stderr, "3dcore: %s\n", qPrintable(problem));

    SceneShow show(std::move(input), options);
    if (host) {
        if (!show.showInHost(*host)) {
            std::fprintf(stderr, "3dcore: window 0x%llx does not exist\n", static_cast<unsigned long long>(*host));
            return 2;
        }
    } else {
        show.showOnEveryMonitor();
    }
    return app.exec();
}
