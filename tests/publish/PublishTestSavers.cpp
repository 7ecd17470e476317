// Publishes the savers that scripts/test-other-computer.sh installs on a second system, as the
// editor's publishing run does: a slide show with MP3 music, an H.264 video from a phone-like
// MP4, a Flash movie and a 3D scene. Each is compiled into its self-installing file and its
// Debian package, which are copied into the folder given.
//   publish_test_savers OUTPUT_FOLDER
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTextStream>

#include <functional>

#include "platform/flash/TestSwf.h"
#include "platform/media/TestVideos.h"
#include "publish/Scene3DPackage.h"
#include "saver/PublishRun.h"
#include "scene3d/ProjectRunSettings.h"

namespace {

// Three pictures of one colour each, so that any pixel tells which one shows.
QStringList writeSlides(const TempDir& dir)
{
    QDir().mkpath(dir.file("photos"));
    QStringList slides;
    for (const auto& [name, colour] : {std::pair{"red.jpg", QColor(Qt::red)}, std::pair{"green.png", QColor(Qt::green)},
                                       std::pair{"blue.jpg", QColor(Qt::blue)}}) {
        QImage picture(640, 480, QImage::Format_RGB32);
        picture.fill(colour);
        // Each picture goes under photos/ in the temporary folder. A failed save throws, and main
        // reports that as the run's problem.
        slides << dir.file(QStringLiteral("photos/") + name);
        if (!picture.save(slides.last()))
            throw std::runtime_error("cannot write a slide");
    }
    return slides;
}

QString writeMp3(const TempDir& dir)
{
    // Encodes 200 buffers of the GStreamer test tone to an MP3 with an ID3v2 tag. The run fails if
    // the tool has not ended within 60 seconds, exits non-zero or leaves no file behind.
    const QString path = dir.file("Song.mp3");
    QProcess encoder;
    encoder.start("gst-launch-1.0", {"-q", "audiotestsrc", "num-buffers=200", "!", "audioconvert", "!", "lamemp3enc", "!",
                                     "id3v2mux", "!", "filesink", "location=" + path});
    if (!encoder.waitForFinished(60000) || encoder.exitCode() != 0 || !QFileInfo(path).isFile())
        throw std::runtime_error("gst-launch-1.0 cannot make an MP3");
    return path;
}

using Publish = std::function<QString(const TempDir&)>;

QString slideShow(const TempDir& dir)
{
    // Slide show with kind code "1": the three slides change at interval "150" with the encoded
    // MP3 as music. Publisher, web site and e-mail are all filled, so the contact rows are
    // exercised.
    Project project;
    project.Slides = writeSlides(dir);
    project.SlideInterval = QStringLiteral("150");
    project.Music = {writeMp3(dir)};
    return publishProject(dir, project, {"1", "Test Works", "https://example.org", "mail@example.org", "Slide Show"},
                          QStringLiteral("slides.lmq"));
}

QString video(const TempDir& dir)
{
    Project project;
    project.VideoPath = dir.file("clips/phone video.mp4");
    // The clips folder must exist before makeVideo writes into it. The file name holds a space, so
    // the path is exercised through staging and the script.
    QDir().mkpath(dir.file("clips"));
    // makeVideo returns a description of what went wrong, or an empty string on success. A problem
    // is returned as this saver's failure instead of being published.
    if (const QString problem = testvideos::makeVideo(project.VideoPath, {Qt::red, Qt::green}, 2000, {640, 360}); !problem.isEmpty())
        return problem;
    project.VideoRestart = true;
    return publishProject(dir, project, {"4", "Test Works", "", "", "Video Show"}, QStringLiteral("video.lmq"));
}

QString flash(const TempDir& dir)
{
    // Flash saver with kind code "3": a three-frame movie at 4 frames per second, zlib-compressed
    // and written as colours.swf for the project to point at.
    testswf::Movie movie;
    movie.frames = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)};
    movie.framesPerSecond = 4;
    Project project;
    project.SwfPath = dir.write("colours.swf", testswf::zlibCompressed(testswf::plain(movie)));
    return publishProject(dir, project, {"3", "Test Works", "", "", "Flash Show"}, QStringLiteral("movie.lmq"));
}

QString scene3D(const TempDir& dir)
{
    // 3D saver with kind code "2": the slides serve as textures. The extra callback runs after the
    // package is staged and places the engine and textures in the folder that scene3DStagingFolder
    // derives from the staging folder and the title.
    Project project;
    project.Textures = writeSlides(dir);
    project.SceneIndex = 0;
    const QString title = QStringLiteral("Scene Show");
    return publishProject(dir, project, {"2", "Test Works", "", "", title}, QStringLiteral("scene.lmq"),
                          [&](const StagedPackage& staged, InstallerScriptInput& script) {
                              Scene3DPackageInput scene;
                              scene.textures = project.Textures;
                              scene.settings = runSettingsOf(project, QSize(640, 480));
                              scene.engineFolder = dir.file("engine");
                              // The program folder is the one that holds the built executable
                              // named by LUMARQ_EXE.
                              scene.programFolder = QFileInfo(QStringLiteral(LUMARQ_EXE)).absolutePath();
                              scene.engineFileName = QStringLiteral("3dcore");
                              const QString folder = scene3DStagingFolder(staged.stagingFolder, title);
                              // The script appends file names directly to executableFolder, so the
                              // trailing slash is needed, and the engine name makes the script
                              // list the staged engine files.
                              script.executableFolder = folder + '/';
                              script.engineFileName = scene.engineFileName;
                              return stageScene3D(scene, folder);
                          });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    // Exit code 2 means wrong usage, 1 a failed publish or copy, and 0 that all four savers were
    // copied.
    if (app.arguments().size() != 2) {
        err << "usage: publish_test_savers OUTPUT_FOLDER\n";
        return 2;
    }
    const QDir target(app.arguments()[1]);
    target.mkpath(".");
    // Each saver gets its own temporary folder, deleted after its turn. The first failure, whether
    // returned or thrown, stops the whole run with the later savers unpublished.
    for (const Publish& publish : {Publish(slideShow), Publish(video), Publish(flash), Publish(scene3D)}) {
        TempDir dir;
        QString problem;
        try {
            problem = publish(dir);
        } catch (const std::exception& failure) {
            problem = QString::fromLocal8Bit(failure.what());
        }
        if (!problem.isEmpty()) {
            err << "publish_test_savers: " << problem << '\n';
            return 1;
        }
        // Every file the run left in the temporary output folder is copied. A file of the same
        // name in the target is removed first because QFile::copy does not overwrite.
        for (const QFileInfo& made : QDir(dir.file("output")).entryInfoList(QDir::Files)) {
            QFile::remove(target.filePath(made.fileName()));
            if (!QFile::copy(made.absoluteFilePath(), target.filePath(made.fileName()))) {
                err << "publish_test_savers: cannot copy " << made.fileName() << '\n';
                return 1;
            }
        }
    }
    return 0;
}
