/*
 * Drives the close request of a full-screen saver that the fixture starts with /s, from a
 * descriptor and an empty project written into a saver folder under a temporary config directory.
 * The fixture swaps in a password checker that accepts one string and a prompt lambda that counts
 * its calls. The lambda can run a nested action and returns whatever answer the test set. The
 * tests cover three cases: with the setting off, a close succeeds without a prompt; wrong or
 * cancelled answers keep the window visible; a close attempted from inside the prompt is refused
 * with no second prompt.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "platform/password/PasswordCheck.h"
#include "platform/password/PasswordSetting.h"
#include "project/ProjectFile.h"
#include "saver/SaverWindow.h"
#include "saver/TScreenSaver.h"
#include "project/SaverDescriptor.h"
#include "support/EditorFixture.h"

namespace {

class AcceptsOnly : public platform::PasswordChecker {
public:
    explicit AcceptsOnly(QString password) : password_(std::move(password)) {}
    // Only an exact match passes, so an empty or differently cased string fails.
    bool check(const QString& typed) override { return typed == password_; }

private:
    QString password_;
};

// The close request of a full-screen saver, with the prompt answered by the test.
class CloseRequest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // The password setting that the tests write then lands in the temporary folder. TearDown
        // clears the variable only after the base teardown.
        qputenv("LUMARQ_CONFIG_DIR", dir.file("config").toLocal8Bit());
        const QString folder = dir.file("Program/Show Saver");
        QDir().mkpath(folder);
        writeDescriptor(folder + "/info2.dat", SaverDescriptor{"1", "", "", "", "T"});
        WriteProjectFile(folder + "/info.dat", Project());
        start({"/s"});
        saver().ScreenSaver1->passwordChecker = std::make_unique<AcceptsOnly>("right");
        // Returning std::nullopt stands for a cancelled prompt, which is how the mouse-down case
        // in the second test is answered.
        saver().ScreenSaver1->askPassword = [this](QWidget*) {
            ++prompts;
            if (whilePrompting)
                whilePrompting();
            return answer;
        };
    }
    void TearDown() override
    {
        EditorFixture::TearDown();
        qunsetenv("LUMARQ_CONFIG_DIR");
    }

    int prompts = 0;
    std::optional<QString> answer;
    std::function<void()> whilePrompting;
};

TEST_F(CloseRequest, WithoutThePasswordSettingTheSaverClosesAtOnce)
{
    platform::setScreenSaveUsePassword(false);
    EXPECT_TRUE(saver().CloseSaver());
    EXPECT_EQ(prompts, 0);
    EXPECT_FALSE(saver().isVisible());
}

TEST_F(CloseRequest, AWrongPasswordOrCancelKeepsTheSaverRunning)
{
    platform::setScreenSaveUsePassword(true);
    answer = QStringLiteral("wrong");
    saver().FormKeyDown();
    EXPECT_TRUE(saver().isVisible());
    answer = std::nullopt;
    saver().abcPicBtn1MouseDown();
    EXPECT_TRUE(saver().isVisible());
    answer = QStringLiteral("right");
    saver().FormKeyDown();
    EXPECT_FALSE(saver().isVisible());
    EXPECT_EQ(prompts, 3);
}

TEST_F(CloseRequest, ASecondPromptNeverOpensWhileOneIsShowing)
{
    platform::setScreenSaveUsePassword(true);
    answer = QStringLiteral("wrong");
    bool nestedResult = true;
    // This nested close runs while the first prompt is open. It must return false without
    // prompting, so the count stays at one.
    whilePrompting = [&] { nestedResult = saver().CloseSaver(); };
    EXPECT_FALSE(saver().CloseSaver());
    EXPECT_FALSE(nestedResult);
    EXPECT_EQ(prompts, 1);
}

} // namespace
