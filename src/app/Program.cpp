/*
 * Builds the windows that the run mode needs and owns them until the program ends. Each window is
 * held by a unique_ptr in Owned and, through keep, mirrored as a raw pointer in ProgramWindows for
 * the rest of the code. The constructor creates the windows; in editor mode it creates them in a
 * fixed order and then wires their signals. start then shows the leading window. Only Owned
 * deletes the windows, and it destroys them in reverse order of its members; windows_ just points
 * at them.
 */
#include "app/Program.h"

#include "editing/Tlistform.h"
#include "platform/HandlerGuard.h"
#include "platform/PictureDecoders.h"
#include "platform/flash/FlashProbe.h"
#include "project/MediaFacts.h"
#include "project/VideoProbe.h"
#include "saver/SaverWindow.h"
#include "saver/SettingsBoxWindow.h"
#include "saver/TScreenSaver.h"
#include "editor/TForm1.h"
#include "publish/TForm10.h"
#include "publish/TForm9.h"
#include "saver/TForm2.h"
#include "saver/TFormflash.h"
#include "platform/Tvi.h"
#include "saver/Tvideoform.h"
#include "scene3d/TResForm.h"
#include "scene3d/TScEdit.h"

// Declared in the order of creation, so the members are destroyed in reverse.
struct Program::Owned {
    std::unique_ptr<TForm1> Form1;
    std::unique_ptr<Tlistform> listform;
    std::unique_ptr<TForm2> Form2;
    std::unique_ptr<TForm9> Form9;
    std::unique_ptr<Tvi> vi;
    std::unique_ptr<TForm10> Form10;
    std::unique_ptr<TFormflash> Formflash;
    std::unique_ptr<Tvideoform> videoform;
    std::unique_ptr<TResForm> ResForm;
    std::unique_ptr<TScEdit> ScEdit;
    std::unique_ptr<SaverWindow> saver;
    std::unique_ptr<SettingsBoxWindow> settingsBox;
    std::unique_ptr<TScreenSaver> passwordChange; // "a": the component alone, without a window
};

namespace {

// Hands the new window to its owner and records the same pointer in the ProgramWindows slot, so
// the two agree. reset deletes any window the owner held before.
template <typename T>
void keep(std::unique_ptr<T>& owner, T* window, T*& registry)
{
    owner.reset(window);
    registry = window;
}

// The players that read the facts the Flash and video memos show.
void installMediaProbes()
{
    mediafacts::setProbes(platform::probeFlashMovie, probeVideo);
}

} // namespace

// Members are initialised in declaration order: the moved-in context first, windows_ with every
// pointer null, then Owned, which the switch fills.
Program::Program(RunContext context) : context_(std::move(context)), owned_(std::make_unique<Owned>())
{
    platform::registerPictureDecoders(); // before any window loads a picture
    Owned& o = *owned_;
    ProgramWindows& w = windows_;
    switch (context_.launch.mode) {
    case RunMode::Editor:
        createEditorWindows();
        break;
    case RunMode::FullScreen:
    case RunMode::Preview:
        keep(o.saver, new SaverWindow(context_), w.saver);
        break;
    case RunMode::SettingsBox:
        keep(o.settingsBox, new SettingsBoxWindow(context_), w.settingsBox);
        break;
    case RunMode::ChangePassword:
        // The password component gets no parent and no ProgramWindows slot, so mainWindow returns
        // null in this mode.
        o.passwordChange = std::make_unique<TScreenSaver>(nullptr);
        break;
    }
}

void Program::createEditorWindows()
{
    installMediaProbes(); // before a project's memos are built
    Owned& o = *owned_;
    ProgramWindows& w = windows_;
    keep(o.Form1, new TForm1(context_.paths, context_.editorStartedPlainly()), w.Form1);
    keep(o.listform, new Tlistform(), w.listform);
    // The effect list is attached as soon as both windows exist, before the rest are created.
    w.Form1->attachEffectList(w.listform);
    keep(o.Form2, new TForm2(), w.Form2);
    // TForm9 is given Form1 by reference, so Form1 must be created before it.
    keep(o.Form9, new TForm9(context_, *w.Form1), w.Form9);
    keep(o.vi, new Tvi(), w.vi);
    keep(o.Form10, new TForm10(context_), w.Form10);
    keep(o.Formflash, new TFormflash(), w.Formflash);
    keep(o.videoform, new Tvideoform(), w.videoform);
    keep(o.ResForm, new TResForm(context_), w.ResForm);
    keep(o.ScEdit, new TScEdit(context_), w.ScEdit);
    // The connections use every window pointer, so they come after the last window is created.
    connectWindows();
}

// The editor's commands open the other windows; a publishing run closes the distribute dialog with it.
void Program::connectWindows()
{
    const ProgramWindows& w = windows_;
    QObject::connect(w.Form1, &TForm1::slideShowTestRequested, w.Form2, &TForm2::showModal);
    QObject::connect(w.Form1, &TForm1::flashTestRequested, w.Formflash, &TFormflash::showModal);
    QObject::connect(w.Form1, &TForm1::videoTestRequested, w.videoform, &Tvideoform::showModal);
    // The lambdas capture the window pointers by value. The receiver passed as context ties each
    // connection to that window's life.
    QObject::connect(w.Form1, &TForm1::publishRequested, w.Form9, [form9 = w.Form9] { form9->exec(); });
    QObject::connect(w.Form1, &TForm1::scene3DTestRequested, w.ResForm,
                     [resForm = w.ResForm, form1 = w.Form1](const Project& project) { resForm->runModal(project, form1); });
    QObject::connect(w.Form1, &TForm1::sceneEditorRequested, w.ScEdit,
                     [scEdit = w.ScEdit, form1 = w.Form1] { scEdit->showModal(form1); });
    QObject::connect(w.ScEdit, &TScEdit::customSceneTestRequested, w.Form1, [form1 = w.Form1] {
        platform::runHandler("customSceneTest", [&] { form1->testCustomScene(); });
    });
    QObject::connect(w.Form9, &TForm9::publishRequested, w.Form10, &TForm10::runModal);
    QObject::connect(w.Form10, &TForm10::closedRun, w.Form9, &QWidget::close);
}

// Defined here, where Owned is a complete type, because unique_ptr<Owned> must be able to delete
// it.
Program::~Program() = default; // Owned ends its windows in the reverse order of creation

void Program::start()
{
    switch (context_.launch.mode) {
    case RunMode::Editor: {
        TForm1* main = windows_.Form1;
        // The editor is centred and given the command-line project before it first shows.
        main->centreOnScreen();
        if (!context_.launch.projectToOpen.isEmpty())
            platform::runHandler("openProject", [&] { main->openProject(context_.launch.projectToOpen); });
        main->show();
        return;
    }
    case RunMode::SettingsBox:
        windows_.settingsBox->show();
        return;
    case RunMode::FullScreen:
    case RunMode::Preview:
        windows_.saver->start();
        return;
    case RunMode::ChangePassword:
        // This mode has no window; the component acts on the launch request itself.
        owned_->passwordChange->dispatch(context_.launch);
        return;
    }
}

QWidget* Program::mainWindow() const
{
    // Checked in this order: the editor's main form, then the saver window, then the settings box.
    // In a password change all three are null, and so is the result.
    if (windows_.Form1)
        return windows_.Form1;
    if (windows_.saver)
        return windows_.saver;
    return windows_.settingsBox;
}
