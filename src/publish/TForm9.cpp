/*
 * Collects author, web site, e-mail, title and output folder, and on Create! checks them against
 * the project before anything is written. abcPicBtn6Click refuses a missing required field, a
 * refused title, a project without pictures, or media that cannot be read. Only then does it save
 * the project under the title and emit publishRequested. The PackageInput it sends is built by
 * packageInput() from the fields, the editor's project and the run paths. The other buttons show
 * an about note, cancel, or choose the output folder.
 */
#include "publish/TForm9.h"

#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include "platform/HandlerGuard.h"
#include "platform/MessageBox.h"
#include "platform/SystemFolders.h"
#include "scene3d/EngineFiles.h"
#include "scene3d/ProjectRunSettings.h"
#include "platform/Widgets.h"
#include "publish/InstallerScript.h"
#include "publish/PublishedProject.h"
#include "platform/Tvi.h"

namespace {

// The 3D files of a publishing run: the run settings hold the size of this computer's screen.
Scene3DPackageInput scene3DInput(const Project& project, const QString& programFolder)
{
    // primaryScreen can return null. An empty QSize then goes into the run settings.
    const QScreen* screen = QGuiApplication::primaryScreen();
    Scene3DPackageInput in;
    in.textures = project.Textures;
    in.settings = runSettingsOf(project, screen ? screen->size() : QSize());
    in.engineFolder = platform::engineFolder();
    in.programFolder = programFolder;
    in.engineFileName = QLatin1String(enginefiles::kEngineProgram);
    return in;
}

QLineEdit* field(QWidget* parent, const char* name, const QString& label, int top)
{
    platform::makeLabel(parent, label, QRect(12, top, 300, 16));
    // Each edit sits 17 pixels below its label. Callers space the fields 46 pixels apart: 46, 92,
    // 138 and so on.
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(12, top + 17, 304, 22);
    return edit;
}

void warn(const QString& text)
{
    Tvi::SeSkinMessage1(text, platform::MessageType::Warning, platform::MessageButtons::Ok);
}

} // namespace

TForm9::TForm9(const RunContext& context, PublishedProject& editor)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), context_(context), editor_(editor)
{
    setObjectName("TForm9");
    setWindowTitle(" Distribute screensaver");
    setFixedSize(328, 359);
    setModal(true);

    QLabel* heading = platform::makeLabel(this, "Please enter the information for screensaver installer creation:",
                                          QRect(12, 8, 304, 34));
    heading->setWordWrap(true);
    LMDEdit1 = field(this, "LMDEdit1", "* Author/company :", 46);
    LMDEdit2 = field(this, "LMDEdit2", "Web-site: (optional)", 92);
    LMDEdit3 = field(this, "LMDEdit3", "E-mail: (optional)", 138);
    LMDEdit4 = field(this, "LMDEdit4", "* Screensaver title:", 184);
    abcDirectoryEdit1 = field(this, "abcDirectoryEdit1", "* Installer output directory:", 230);
    // Read-only, so the folder changes only through the browse button. The edit is narrowed to 280
    // to leave room for that button at x 294.
    abcDirectoryEdit1->setReadOnly(true);
    abcDirectoryEdit1->setGeometry(12, 247, 280, 22);
    // The default output folder is Output inside the program folder.
    abcDirectoryEdit1->setText(context.paths.programFolder + QDir::separator() + QStringLiteral("Output"));
    browseButton = new QToolButton(this);
    browseButton->setObjectName("browseButton");
    browseButton->setText("...");
    browseButton->setGeometry(294, 247, 22, 22);

    SeSkinButton1 = platform::makeButton(this, "SeSkinButton1", " About", QRect(12, 310, 96, 30));
    SeSkinButton2 = platform::makeButton(this, "SeSkinButton2", " Create!", QRect(116, 310, 96, 30));
    SeSkinButton3 = platform::makeButton(this, "SeSkinButton3", " Cancel", QRect(220, 310, 96, 30));
    SeSkinButton2->setDefault(true);

    platform::onSignal(SeSkinButton1, &QAbstractButton::clicked, this, "abcPicBtn2Click", &TForm9::abcPicBtn2Click);
    platform::onSignal(SeSkinButton2, &QAbstractButton::clicked, this, "abcPicBtn6Click", &TForm9::abcPicBtn6Click);
    platform::onSignal(SeSkinButton3, &QAbstractButton::clicked, this, "abcPicBtn1Click", &TForm9::abcPicBtn1Click);
    platform::onSignal(browseButton, &QAbstractButton::clicked, this, "browseOutputFolder", &TForm9::browseOutputFolder);
}

void TForm9::browseOutputFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(this, "Choose output folder", abcDirectoryEdit1->text());
    // A cancelled dialog returns an empty string, and the previous folder is kept.
    if (!folder.isEmpty())
        abcDirectoryEdit1->setText(QDir::toNativeSeparators(folder));
}

void TForm9::abcPicBtn6Click()
{
    if (LMDEdit4->text().isEmpty() || abcDirectoryEdit1->text().isEmpty())
        return warn("Please fill all fields marked *.");
    // The title names files, a folder and script values: refuse what cannot stand there.
    if (const QString refusal = titleRefusal(LMDEdit4->text()); !refusal.isEmpty())
        return warn(refusal);
    const std::optional<SaverKind> kind = editor_.publishedKind();
    const Project project = editor_.project();
    // A slide show needs slides and a 3D saver needs textures. Any other kind, or no kind at all,
    // passes this test.
    if ((kind == SaverKind::SlideShow && project.Slides.isEmpty()) ||
        (kind == SaverKind::Scene3D && project.Textures.isEmpty())) {
        warn("You have no pictures in your project. Please add.");
        // Unlike the other warnings, this one also closes the dialog with reject.
        return reject();
    }
    // A saver without its media would look published and play nothing: name every file before writing any.
    if (const QStringList unreadable = unreadableMedia(packageInput()); !unreadable.isEmpty()) {
        QStringList shown;
        for (const QString& path : unreadable)
            shown << QDir::toNativeSeparators(path);
        return warn(QStringLiteral("These files of your project are missing or cannot be read:\r\n%1\r\n"
                                   "Please put them back or remove them from the project, then try again.")
                        .arg(shown.join(QStringLiteral("\r\n"))));
    }
    // Slides are dropped from the editor's project before it is saved unless the saver is a slide
    // show, so the saved file carries no slides for other kinds.
    if (kind != SaverKind::SlideShow)
        editor_.clearSlides();
    // The project is saved in the current working folder, not the output folder; for title Demo
    // the file is Demo.lmq.
    editor_.saveProject(QDir::current().filePath(LMDEdit4->text() + QStringLiteral(".lmq")));
    // packageInput() is built again after the save rather than reusing the one checked above.
    emit publishRequested(packageInput());
    accept();
}

PackageInput TForm9::packageInput() const
{
    PackageInput in;
    const std::optional<SaverKind> kind = editor_.publishedKind();
    // Only the first five fields are given, so the three options keep their default "1". With no
    // published kind the kind code is empty.
    in.descriptor = SaverDescriptor{kind ? kindCode(*kind) : QString(), LMDEdit1->text(), LMDEdit2->text(),
                                    LMDEdit3->text(), LMDEdit4->text()};
    in.programFolder = context_.paths.programFolder;
    in.executable = context_.paths.exePath;
    const Project project = editor_.project();
    in.projectFile = editor_.projectPath();
    in.slides = project.Slides;
    in.music = project.Music;
    in.swfPath = project.SwfPath;
    in.videoPath = project.VideoPath;
    in.outputFolder = abcDirectoryEdit1->text();
    // Only a 3D saver gets its 3D input filled; other kinds keep a default Scene3DPackageInput.
    if (kind == SaverKind::Scene3D)
        in.scene3D = scene3DInput(project, context_.paths.programFolder);
    return in;
}

void TForm9::abcPicBtn2Click()
{
    Tvi::SeSkinMessage1(
        "Installers are made with Lumarq's installer compiler, which reads the scripts of the Inno Setup "
        "installer compiler, version 4.2.6, by Jordan Russell and Martijn Laan.",
        platform::MessageType::Information, platform::MessageButtons::Ok);
}

void TForm9::abcPicBtn1Click() { reject(); }
