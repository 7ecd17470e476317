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
#include "project/TForm1.h"
#include "publish/InstallerScript.h"
#include "publish/TForm9.h"
#include "saver/Tvi.h"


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

QString kindCode(int page)
{
    switch (page) {
    case TForm1::SlideShowPage: return QStringLiteral("1");
    case TForm1::Scene3DPage: return QStringLiteral("2");
    case TForm1::FlashPage: return QStringLiteral("3");
    case TForm1::VideoPage: return QStringLiteral("4");
    default: return {};
    }
}

} // namespace

TForm10::TForm10(const RunContext& context, const ProgramWindows& windows)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), context_(context), windows_(windows)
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
    connect(Timer1, &QTimer::timeout, this, [this] { platform::runHandler("Timer1Timer", [&] { Timer1Timer(); }); });
    connect(abcPicBtn3, &QPushButton::clicked, this,
            [this] { platform::runHandler("abcPicBtn3vvClick", [&] { abcPicBtn3vvClick(); }); });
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
    const QString title = windows_.Form9->LMDEdit4->text();
    return QDir(windows_.Form9->abcDirectoryEdit1->text()).filePath(title + QStringLiteral("_setup") + kInstallerSuffix);
}

QString TForm10::compilerPath() const
{
    return context_.paths.programFolder + QStringLiteral("/InnoSetup/") + kCompilerName;
}

void TForm10::runModal()
{
    show();
    platform::runHandler("FormShow", [&] { FormShow(); });
    exec();
}

PackageInput TForm10::packageInput() const
{
    const TForm1* main = windows_.Form1;
    const TForm9* dialog = windows_.Form9;
    PackageInput in;
    in.descriptor = SaverDescriptor{kindCode(main->activePage()), dialog->LMDEdit1->text(), dialog->LMDEdit2->text(),
                                    dialog->LMDEdit3->text(), dialog->LMDEdit4->text()};
    in.programFolder = context_.paths.programFolder;
    in.executable = context_.paths.exePath;
    const Project project = main->project();
    in.projectFile = main->ProjectPath;
    in.slides = project.Slides;
    in.music = project.Music;
    in.swfPath = project.SwfPath;
    in.videoPath = project.VideoPath;
    return in;
}

void TForm10::FormShow()
{
    const PackageInput in = packageInput();
    package_ = stagePackage(in);
    LMDProgress1->setValue(20);

    const InstallerScriptInput script =
        scriptInputFor(in.descriptor, in.programFolder, windows_.Form9->abcDirectoryEdit1->text());
    scriptPath_ = package_.stagingFolder + QStringLiteral("/setup.iss");
    try {
        writeCrlfFile(scriptPath_, installerScriptLines(script));
    } catch (const platform::Failure& failure) {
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
    compiler_->start();
    ticksWaited_ = 0;
    Timer1->start();
}

void TForm10::Timer1Timer()
{
    if (!QFile::exists(installerPath())) {
        const bool compilerGone = compiler_->state() == QProcess::NotRunning;
        if (compilerGone || ++ticksWaited_ >= kCompilerTimeoutTicks) {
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
    if (!installer.open(QIODevice::ReadOnly))
        return;
    installer.close();
    LMDProgress1->setValue(100);
    setWindowTitle(QStringLiteral(" Successfully done."));
    cleanUpPackage(package_);
    abcPicBtn3->setEnabled(true);
    Timer1->stop();
}

void TForm10::failRun(const QString& text)
{
    Timer1->stop();
    cleanUpPackage(package_);
    windows_.vi->SeSkinMessage1(text, platform::MessageType::Warning, platform::MessageButtons::Ok);
    platform::fail(text);
}

void TForm10::abcPicBtn3vvClick()
{
    reset();
    hide();
    const QString installer = installerPath();
    const platform::MessageAnswer answer = windows_.vi->SeSkinMessage1(
        "Screensaver successfully distributed.\r\nDo you want install to your computer?",
        platform::MessageType::Confirmation, platform::MessageButtons::YesNo);
    if (answer == platform::MessageAnswer::Yes)
        platform::startProgram(installer);
    else
        platform::exploreFolder(QFileInfo(installer).absolutePath());
    close();
}

void TForm10::FormCloseQuery()
{
    reset();
    windows_.Form9->close();
}

void TForm10::closeEvent(QCloseEvent* event)
{
    platform::runHandler("FormCloseQuery", [&] { FormCloseQuery(); });
    QDialog::closeEvent(event);
}

void TForm10::reject()
{
    platform::runHandler("FormCloseQuery", [&] { FormCloseQuery(); });
    QDialog::reject();
}
