// The installer's wizard, driven in-process through its own buttons over a real installer file.

#include "Installation.h"
#include "InstallerWindow.h"
#include "SetupFixture.h"

#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Points the installer's three folders at scratch folders for one test.
class InstallerWindowTest : public ::testing::Test {
protected:
    // Saves each of the four variables before pointing it at its scratch folder, so TearDown can
    // put it back. Then it writes a package, compiles the installer script and prepares an
    // Installation over the resulting file. An ASSERT failure here ends the test before its body
    // runs.
    void SetUp() override
    {
        const QProcessEnvironment env = folders.environment();
        // qgetenv gives a null QByteArray for a variable that was never set, which TearDown treats
        // differently from one that was set to an empty value.
        for (const char* name : {"LUMARQ_SYSTEM_DIR", "LUMARQ_PROGRAM_FILES_DIR", "XDG_DATA_HOME", "HOME"}) {
            saved.append({name, qgetenv(name)});
            qputenv(name, env.value(name).toLocal8Bit());
        }
        package = writePackage(dir, "Show", false, {"a.jpg"});
        const ProgramRun run = compileScript(writeScript(package, scriptLines(package, dir.file("out"), '/')));
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        QString error;
        installation = std::make_unique<Installation>(installerPath(dir.file("out"), "Show"));
        ASSERT_TRUE(installation->prepare(error)) << error.toStdString();
    }

    void TearDown() override
    {
        // A null saved value means the variable was unset before the test, so it is removed again
        // rather than left set to an empty value.
        for (const auto& [name, value] : saved)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }

    TempDir dir;
    InstallFolders folders;
    PublishedPackage package;
    std::unique_ptr<Installation> installation;
    // The names are string literals, so the stored pointers stay valid until TearDown.
    QList<QPair<const char*, QByteArray>> saved;
};

TEST_F(InstallerWindowTest, InstallThenTheAfterInstallTextThenFinish)
{
    InstallerWindow window(*installation, false);
    EXPECT_TRUE(window.windowTitle().endsWith("Show"));
    QStringList seen;
    // A zero-delay single shot fires only once an event loop runs, that is inside window.run, so
    // the buttons are checked and clicked while the wizard is on screen.
    QTimer::singleShot(0, &window, [&] {
        seen << QString("before: install %1, progress %2, finish %3")
                    .arg(window.installButton()->isVisible())
                    .arg(window.progressBar()->isVisible())
                    .arg(window.finishButton()->isVisible());
        window.installButton()->click();
        // This snapshot is taken right after the click returns, and the test expects the bar at
        // 100 and hidden by then, with the after-install text and the finish button shown.
        seen << QString("after: progress %1 at %2, text %3, finish %4")
                    .arg(window.progressBar()->isVisible())
                    .arg(window.progressBar()->value())
                    .arg(window.infoText()->isVisible())
                    .arg(window.finishButton()->isVisible());
        window.finishButton()->click();
    });
    QString error;
    EXPECT_TRUE(window.run(error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    // QString::arg with a bool writes 1 or 0, which is how the snapshots read.
    EXPECT_EQ(seen, (QStringList{"before: install 1, progress 0, finish 0", "after: progress 0 at 100, text 1, finish 1"}));
    EXPECT_TRUE(window.infoText()->toPlainText().contains("Publisher: Test Works"));
    for (auto it = package.systemFiles.begin(); it != package.systemFiles.end(); ++it)
        EXPECT_EQ(TempDir::read(folders.system() + "/" + it.key()), it.value()) << it.key().toStdString();
    EXPECT_TRUE(QFile::exists(folders.programFiles() + "/Show/" + uninstallerFileName()));
}

TEST_F(InstallerWindowTest, ClosingBeforeInstallWritesNothing)
{
    InstallerWindow window(*installation, false);
    // Closing without clicking makes run return false with no error, and the three scratch folders
    // stay empty.
    QTimer::singleShot(0, &window, [&] { window.close(); });
    QString error;
    EXPECT_FALSE(window.run(error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(folders.contents(), (QStringList{"data", "programs", "system"}));
}

TEST_F(InstallerWindowTest, ProgressOnlyInstallsAtOnceAndEnds)
{
    // With the second argument true, run installs at once and no install click is needed.
    InstallerWindow window(*installation, true);
    QString error;
    EXPECT_TRUE(window.run(error)) << error.toStdString();
    EXPECT_FALSE(window.installButton()->isVisible());
    EXPECT_EQ(window.progressBar()->value(), 100);
    EXPECT_TRUE(QFile::exists(folders.system() + "/Show.scr"));
}

} // namespace
