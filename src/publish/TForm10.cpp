/*
 * Runs one installer-making pass in a small modal window. runModal stores the input and calls
 * FormShow. FormShow stages the package, the 3D files if any and setup.iss, then starts the
 * compiler and a one-second timer. Timer1Timer polls until the installer appears, the compiler
 * exits or the timeout passes. On success OK is enabled, and its handler offers to start the
 * installer or opens its folder, then closes the window. On failure failRun stops the timer,
 * removes the staged files, warns and raises platform::fail.
 */
#include "publish/TForm10.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "platform/HandlerGuard.h"
#include "platform/MessageBox.h"
#include "platform/Shell.h"
#include "project/TextFiles.h"
#include "publish/DistributedMessage.h"
#include "publish/InstallerScript.h"
#include "publish/Scene3DPackage.h"
#include "platform/Tvi.h"


namespace {

#ifdef Q_OS_WIN
const QString kInstallerSuffix = QStringLiteral(".exe");
const QString kCompilerName = QStringLiteral("ISCC.exe");
#else
const QString kInstallerSuffix = QStringLiteral(".run");
const QString kCompilerName = QStringLiteral("ISCC");
#endif

// How long the window waits for the compiler before it gives up (ticks of one second).
constexpr int kCompilerTimeoutTicks = 1800;

} // namespace

TForm10::TForm10(const RunContext& context)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), context_(context)
{
    setObjectName("TForm10");
    setFixedSize(309, 90);
    setModal(true);
    LMDProgress1 = new QProgressBar(this);
    LMDProgress1->setObjectName("LMDProgress1");
    LMDProgress1->setGeometry(12, 14, 285, 20);
    LMDProgress1->setRange(0, 100);
    abcPicBtn3 = new QPushButton(" OK", this);
    abcPicBtn3->setObjectName("abcPicBtn3");
    abcPicBtn3->setGeometry(110, 48, 90, 28);
    abcPicBtn3->setDefault(true);
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    compiler_ = new QProcess(this);
    platform::onSignal(Timer1, &QTimer::timeout, this, "Timer1Timer", &TForm10::Timer1Timer);
    platform::onSignal(abcPicBtn3, &QPushButton::clicked, this, "abcPicBtn3vvClick", &TForm10::abcPicBtn3vvClick);
    reset();
}

void TForm10::reset()
{
    LMDProgress1->setValue(0);
    setWindowTitle(QStringLiteral("Making installer..."));
    abcPicBtn3->setEnabled(false);
}

QString TForm10::installerPath() const
{
    // For title Demo this gives ‹output folder›/Demo_setup.exe on Windows and Demo_setup.run
    // elsewhere. Timer1Timer waits for exactly this name.
    return QDir(input_.outputFolder).filePath(input_.descriptor.title + QStringLiteral("_setup") + kInstallerSuffix);
}

QString TForm10::debianPackagePath() const
{
    // ‹title›_‹version›_‹architecture›.deb: the newest one written since the compiler started.
    const QString prefix = input_.descriptor.title + u'_';
    QString newest;
    QDateTime newestTime = compilerStarted_;
    const QDir output(input_.outputFolder);
    for (const QFileInfo& file : output.entryInfoList({QStringLiteral("*.deb")}, QDir::Files)) {
        // The file must hold exactly one more '_' than the prefix. For title Demo,
        // Demo_1.0_amd64.deb has 2 against the prefix's 1 and passes, while Demo_x_1.0_amd64.deb
        // has 3 and fails. Files older than compilerStarted_ are never picked, and among the rest
        // the newest wins.
        if (file.fileName().startsWith(prefix) && file.fileName().count(u'_') - prefix.count(u'_') == 1 &&
            file.lastModified() >= newestTime) {
            newest = file.absoluteFilePath();
            newestTime = file.lastModified();
        }
    }
    return newest;
}

QString TForm10::compilerPath() const
{
    return context_.paths.programFolder + QStringLiteral("/InnoSetup/") + kCompilerName;
}

void TForm10::runModal(const PackageInput& input)
{
    input_ = input;
    show();
    // FormShow runs after show() and before exec(), so staging and the compiler's start happen
    // before the event loop that drives Timer1.
    platform::runHandler("FormShow", [&] { FormShow(); });
    exec();
}

void TForm10::FormShow()
{
    const PackageInput& in = input_;
    // stagePackage may raise platform::Failure; this comes before the timer starts, so nothing is
    // polled.
    package_ = stagePackage(in);
    LMDProgress1->setValue(20);

    InstallerScriptInput script = scriptInputFor(in.descriptor, in.programFolder, in.outputFolder);
    if (script.scene3D) {
        // Only this project's textures travel: they are prepared into a folder of this run.
        scene3DFolder_ = scene3DStagingFolder(package_.stagingFolder, in.descriptor.title);
        if (const QString error = stageScene3D(in.scene3D, scene3DFolder_); !error.isEmpty())
            return failRun(QStringLiteral("The 3D files could not be prepared:\r\n") + error);
        script.executableFolder = scene3DFolder_ + u'/';
        script.engineFileName = in.scene3D.engineFileName;
    }
    scriptPath_ = package_.stagingFolder + QStringLiteral("/setup.iss");
    try {
        writeCrlfFile(scriptPath_, installerScriptLines(script));
    } catch (const TextFileError& failure) {
        return failRun(QStringLiteral("The installer script could not be written:\r\n") +
                       QString::fromLocal8Bit(failure.what()));
    }
    package_.stagedFiles << scriptPath_;
    LMDProgress1->setValue(40);

    // Only the installer of this run may end the wait.
    QFile::remove(installerPath());
    compiler_->setProgram(compilerPath());
    compiler_->setArguments({scriptPath_});
    compiler_->setProcessChannelMode(QProcess::MergedChannels);
    compilerStarted_ = QDateTime::currentDateTime().addSecs(-1); // file times may be whole seconds
    runsOn_.clear();
    compiler_->start();
    // The counter restarts for each run: 1800 ticks of 1000 ms give about 30 minutes from this
    // start.
    ticksWaited_ = 0;
    Timer1->start();
}

void TForm10::Timer1Timer()
{
    if (!QFile::exists(installerPath())) {
        const bool compilerGone = compiler_->state() == QProcess::NotRunning;
        // A compiler that has exited without an installer ends the wait at the next tick. A
        // running one fails the run only at the timeout.
        if (compilerGone || ++ticksWaited_ >= kCompilerTimeoutTicks) {
            // With merged channels this text holds both the compiler's output and its errors. When
            // it is empty, the process's own error string is shown instead.
            const QString output = QString::fromLocal8Bit(compiler_->readAll()).trimmed();
            compiler_->kill();
            return failRun(QStringLiteral("The installer could not be made.\r\n") +
                           (output.isEmpty() ? compiler_->errorString() : output));
        }
        return;
    }
    // The compiler writes under another name and renames at the end: the file is complete once it is there.
    LMDProgress1->setValue(80);
    QFile installer(installerPath());
    // An installer that cannot be opened yet is retried at the next tick while the timer keeps
    // running. This path does not add to ticksWaited_.
    if (!installer.open(QIODevice::ReadOnly))
        return;
    installer.close();
    // The compiler names the systems the saver runs on as its last words.
    compiler_->waitForFinished(30000);
    runsOn_ = runsOnLine(QString::fromLocal8Bit(compiler_->readAll()));
    LMDProgress1->setValue(100);
    setWindowTitle(QStringLiteral(" Successfully done."));
    // The staged files go once the installer exists; the installer itself, in the output folder,
    // stays.
    cleanUp();
    abcPicBtn3->setEnabled(true);
    Timer1->stop();
}

void TForm10::cleanUp()
{
    cleanUpPackage(package_);
    if (!scene3DFolder_.isEmpty())
        QDir(scene3DFolder_).removeRecursively();
    scene3DFolder_.clear();
}

void TForm10::failRun(const QString& text)
{
    Timer1->stop();
    cleanUp();
    Tvi::SeSkinMessage1(text, platform::MessageType::Warning, platform::MessageButtons::Ok);
    // platform::fail comes last, so the timer is already stopped and the files removed when it
    // raises.
    platform::fail(text);
}

void TForm10::abcPicBtn3vvClick()
{
    reset();
    hide();
    const QString installer = installerPath();
    const QString package = debianPackagePath();
    const DistributedFiles files{input_.outputFolder, QFileInfo(installer).fileName(),
                                 package.isEmpty() ? QString() : QFileInfo(package).fileName(), runsOn_};
    const platform::MessageAnswer answer = Tvi::SeSkinMessage1(distributedMessage(files), platform::MessageType::Confirmation,
                                                               platform::MessageButtons::YesNo);
    // Yes starts the installer; any other answer opens the folder that holds it.
    if (answer == platform::MessageAnswer::Yes)
        platform::startProgram(installer);
    else
        platform::exploreFolder(QFileInfo(installer).absolutePath());
    close();
}

void TForm10::FormCloseQuery()
{
    reset();
    emit closedRun();
}

void TForm10::closeEvent(QCloseEvent* event)
{
    platform::runHandler("FormCloseQuery", [&] { FormCloseQuery(); });
    QDialog::closeEvent(event);
}

void TForm10::reject()
{
    // Both ways out, the close button through closeEvent and Escape through reject, run the same
    // handler, so closedRun is emitted on either.
    platform::runHandler("FormCloseQuery", [&] { FormCloseQuery(); });
    QDialog::reject();
}
