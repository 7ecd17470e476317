#pragma once

#include <memory>

#include <gtest/gtest.h>

#include <QStringList>
#include <QUrl>

#include "app/Program.h"
#include "platform/Dialogs.h"
#include "platform/MessageBox.h"
#include "platform/Shell.h"
#include "support/TempDir.h"

// Runs the program's windows as the editor (or a saver mode) with the file
// dialogs, the message box and the shell answered by the test.
class EditorFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the windows; `arguments` as on the command line.
    Program& start(const QStringList& arguments = {});
    TForm1& form();
    SaverWindow& saver();              // "s", "p" and the managers' modes
    SettingsBoxWindow& settingsBox();  // "c"

    TempDir dir;
    QString exePath; // the running program as start-up sees it; Program/Show Saver.scr when empty
    std::unique_ptr<Program> program;
    QStringList dialogAnswers;                       // one answer per dialog; empty string cancels
    QList<platform::FileDialogRequest> dialogs;      // the dialogs shown
    QList<platform::MessageRequest> messages;        // the messages shown
    platform::MessageAnswer messageAnswer = platform::MessageAnswer::Ok;
    QList<QUrl> shellTargets;                        // what the shell was asked to open
    QList<platform::ShellRequest::Verb> shellVerbs;  // and how
};
