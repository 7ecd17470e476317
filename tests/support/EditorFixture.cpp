/*
 * Implements the editor test fixture. SetUp routes file dialogs, message boxes and shell requests
 * to lambdas that log each request in the fixture's lists and answer from its fields. start builds
 * a Program from a command line and starts it. TearDown destroys the program before removing the
 * handlers. The window getters need start to have run.
 */
#include "support/EditorFixture.h"

#include <QDir>

#include "startup/RunMode.h"
#include "startup/StartupPaths.h"

void EditorFixture::SetUp()
{
    platform::setFileDialogHandler([this](const platform::FileDialogRequest& request) {
        dialogs << request;
        // Answers are used in order. An empty answer, or none left, returns an empty list, which
        // stands for a cancelled dialog.
        const QString answer = dialogAnswers.isEmpty() ? QString() : dialogAnswers.takeFirst();
        return answer.isEmpty() ? QStringList() : QStringList{answer};
    });
    platform::setMessageHandler([this](const platform::MessageRequest& request) {
        messages << request;
        return messageAnswer;
    });
    platform::setShellHandler([this](const platform::ShellRequest& request) {
        shellTargets << request.target;
        shellVerbs << request.verb;
        return true;
    });
}

void EditorFixture::TearDown()
{
    // The program is destroyed while the test's handlers are still installed, so any request it
    // makes while shutting down is still answered.
    program.reset();
    platform::setFileDialogHandler({});
    platform::setMessageHandler({});
    platform::setShellHandler({});
}

Program& EditorFixture::start(const QStringList& arguments)
{
    RunContext context;
    // When exePath is empty, start-up paths come from a program placed inside the temporary
    // folder.
    context.paths = deriveStartupPaths(exePath.isEmpty() ? dir.file("Program/Show Saver.scr") : exePath,
                                       QDir::separator(), false);
    context.launch = dispatchCommandLine(arguments, isExistingProjectFile);
    program = std::make_unique<Program>(context);
    program->start();
    return *program;
}

TForm1& EditorFixture::form() { return *program->windows().Form1; }

SaverWindow& EditorFixture::saver() { return *program->windows().saver; }

SettingsBoxWindow& EditorFixture::settingsBox() { return *program->windows().settingsBox; }
