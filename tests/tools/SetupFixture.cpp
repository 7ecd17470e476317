/*
 * Builds the files a publishing run leaves in a scratch folder, turns them into an installer
 * script, and runs the script compiler and the resulting installer as child processes under
 * redirected folders. writePackage stages the program folder and records in the PublishedPackage
 * what each file should become once installed. scriptLines and writeScript turn that package into
 * temp/setup.iss inside the same program folder, so writePackage must run first. compileScript and
 * runInstaller both go through runProgram, and InstallFolders supplies the environment that points
 * an installer's folders into its own scratch folder, which contents and filesBelow then list for
 * comparison.
 */
#include "SetupFixture.h"

#include "publish/InstallerScript.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

namespace {

// The generator is seeded, so a given size and seed yield the same bytes on every run and expected
// contents can be rebuilt; bounded(256) gives each byte a value from 0 to 255.
QByteArray randomBytes(int size, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}

// Every forward slash is replaced, so with a backslash separator "a/b" becomes "a\b", and with '/'
// the path is returned unchanged.
QString withSeparator(const QString& path, QChar separator)
{
    QString out = path;
    return out.replace('/', separator);
}

} // namespace

PublishedPackage writePackage(const TempDir& dir, const QString& title, bool threeD, const QStringList& media)
{
    PublishedPackage package;
    package.programFolder = dir.file("program");
    package.title = title;
    package.threeD = threeD;
    // Writes a file at its staged path under program/ and records the same bytes under its
    // installed path, so the staged file and the expected installed content always match.
    auto stage = [&](const QString& source, const QString& installed, const QByteArray& bytes) {
        dir.write("program/" + source, bytes);
        package.systemFiles.insert(installed, bytes);
    };
    // This file is written but not staged, so it is not added to systemFiles.
    dir.write("program/showafterinst.txt", "Installation results:\r\nPublisher: Test Works\r\n\r\n");
    stage("temp/" + title + ".scr", title + ".scr", randomBytes(300000, 1));
    stage("temp/" + title + "/info.dat", title + "/info.dat", "project\r\n");
    // The same code is passed as the first descriptor field in scriptLines, so the package files
    // and the script agree for a given threeD.
    const QByteArray kindCode = threeD ? "2" : "1";
    stage("temp/" + title + "/info2.dat", title + "/info2.dat",
          kindCode + "\r\nTest Works\r\n\r\n\r\n" + title.toUtf8() + "\r\n1\r\n1\r\n1\r\n");
    // Each media file gets the next seed and a size that grows with it: the first is 60000 bytes
    // from seed 10, the second 61000 bytes from seed 11.
    quint32 seed = 10;
    for (const QString& name : media) {
        stage("temp/" + title + "/" + name, title + "/" + name, randomBytes(50000 + int(seed) * 1000, seed));
        ++seed;
    }
    // 3D packages also stage files outside temp/, and these install under the title's folder.
    if (threeD) {
        stage("temp_photos/1.jpg", title + "/temp_photos/1.jpg", randomBytes(20000, 30));
        stage("temp_photos/2.jpg", title + "/temp_photos/2.jpg", randomBytes(20000, 31));
        stage("profiles/My 3D Scene.pro", title + "/profiles/My 3D Scene.pro", "scene\r\n");
        stage("textures/mytexture.jpg", title + "/textures/mytexture.jpg", randomBytes(10000, 32));
        stage("3dtemp.dat", title + "/3dtemp.dat", "3d settings\r\n");
        stage("3dcore.exe", title + "/3dcore.exe", randomBytes(40000, 33));
    }
    return package;
}

QStringList scriptLines(const PublishedPackage& package, const QString& outputFolder, QChar separator)
{
    const SaverDescriptor descriptor{package.threeD ? "2" : "1", "Test Works", "http://example.org", "mail@example.org",
                                     package.title};
    // The program folder is converted once and reused, so the executable folder set below carries
    // the same separators plus a trailing one.
    const QString program = withSeparator(package.programFolder, separator);
    InstallerScriptInput input = scriptInputFor(descriptor, program, withSeparator(outputFolder, separator));
    input.executableFolder = program + separator;
    input.separator = separator;
    return installerScriptLines(input);
}

QString writeScript(const PublishedPackage& package, const QStringList& lines)
{
    // The script goes into the program's temp folder, which writePackage has already created
    // through its staged files; qFatal aborts the whole test run if it cannot be opened.
    const QString path = package.programFolder + "/temp/setup.iss";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    for (const QString& line : lines)
        file.write(line.toLocal8Bit() + "\r\n");
    return path;
}

ProgramRun runProgram(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ProgramRun run;
    // Compiling a saver of the whole program is slow on a busy machine.
    if (!process.waitForStarted() || !process.waitForFinished(600000))
        return run;
    // A crash reports -1, and so does a run that fails to start or exceeds the ten-minute wait,
    // which returns the default ProgramRun with empty output.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// The three redirected folders are created up front, since environment() hands these paths to the
// installer.
InstallFolders::InstallFolders()
{
    QDir().mkpath(system());
    QDir().mkpath(programFiles());
    QDir().mkpath(dataHome());
}

QProcessEnvironment InstallFolders::environment() const
{
    // Starts from the caller's environment and overrides only the entries below; the offscreen
    // platform lets a Qt program run without a display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LUMARQ_SYSTEM_DIR", system());
    env.insert("LUMARQ_PROGRAM_FILES_DIR", programFiles());
    env.insert("XDG_DATA_HOME", dataHome());
    env.insert("HOME", home());
    env.remove("XDG_CONFIG_HOME"); // the autostart folder under the scratch home
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

QStringList InstallFolders::contents() const
{
    QStringList all;
    // Folders, hidden and system entries are all included, so an empty folder left behind also
    // shows; sorting makes the list independent of iteration order.
    QDirIterator it(dir_.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        all << QDir(dir_.path()).relativeFilePath(it.next());
    all.sort();
    return all;
}

ProgramRun compileScript(const QString& scriptPath)
{
    // The script path is the only argument, and the default system environment is used.
    return runProgram(ISCC_PATH, {scriptPath});
}

ProgramRun runInstaller(const QString& installer, const InstallFolders& folders)
{
    // Runs silently under the folders' redirected environment, so the installer's target folders
    // resolve inside the scratch folder.
    return runProgram(installer, {"/VERYSILENT"}, folders.environment());
}

QString installerPath(const QString& outputFolder, const QString& title)
{
    // For output folder "out" and title "Demo" this gives "out/Demo_setup.run".
    return outputFolder + "/" + title + "_setup.run";
}

QStringList filesBelow(const QString& folder)
{
    QStringList files;
    // Lists files only, unlike InstallFolders::contents, so empty folders do not show; the paths
    // are relative to folder and sorted.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}
