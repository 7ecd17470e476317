// 3dcore: draws a 3D scene dressed with the user's pictures, full screen, until the user
// touches the keyboard or the mouse. Its input lies in the working folder: 3dtemp.dat,
// temp_photos/1.jpg .. N.jpg, profiles/ and textures/.
//
//   3dcore [--ask-before-quit] [--fps] [any launcher parameter]
//
// --ask-before-quit  on input, write "quit?" on standard output and end only when standard
//                    input answers "quit"; any other answer lets the show go on.
// --fps              report the first frame and the frames per second on standard error.
// LUMARQ_3D_TIME     seconds: draw every frame at that moment of the show.

#include <QDir>
#include <QGuiApplication>
#include <QScreen>

#include <cstdio>
#include <random>

#include "BlackoutWindow.h"
#include "EngineFolder.h"
#include "OpenGlCheck.h"
#include "SaverWindow.h"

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
    const SaverWindowOptions options = optionsFrom(app.arguments());

    if (const QString problem = openGlProblem(); !problem.isEmpty()) {
        std::fprintf(stderr, "3dcore: cannot show the 3D scene: %s. OpenGL 3.3 (or OpenGL ES 3.0) is needed.\n",
                     qPrintable(problem));
        return 2;
    }

    std::mt19937 random(std::random_device{}());
    EngineInput input = readEngineFolder(QDir::currentPath(), QCoreApplication::applicationDirPath(), random);
    for (const QString& problem : std::as_const(input.problems))
        std::fprintf(stderr, "3dcore: %s\n", qPrintable(problem));

    SaverWindow window(std::move(input), options);
    std::vector<std::unique_ptr<BlackoutWindow>> blackouts;
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen == QGuiApplication::primaryScreen())
            continue;
        blackouts.push_back(std::make_unique<BlackoutWindow>(screen));
        QObject::connect(blackouts.back().get(), &BlackoutWindow::input, &window, &SaverWindow::otherScreenInput);
        blackouts.back()->showFullScreen();
    }
    window.showFullScreen();
    return app.exec();
}
