/*
 * Drives the 3D scene editor dialog from the main form, with a temporary engine folder that holds
 * the user's scene profile. The tests check that the controls show the profile and that saving
 * writes the values kSaved expects. Each failure gives exactly one message and leaves the editor
 * closed. whileOpen queues its body with a zero-delay timer before the menu click, because the
 * click returns only once the editor has closed. The body waits for the dialog, acts on it, then
 * rejects it if it is still open.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>

#include "editor/TForm1.h"
#include "scene3d/TScEdit.h"
#include "support/EditorFixture.h"
#include "support/EventWait.h"

namespace {

// The profile lines of a scene with a value of its own on every line.
const QByteArray kScene = "12.5\r\n1\r\n0.3\r\n7\r\n640\r\n33\r\n24\r\n0.375\r\nball.png\r\nold.jpg\r\n1\r\n200\r\n40\r\n"
                          "10\r\n0.05\r\n65\r\n0\r\n0\r\n17\r\n999\r\n9\r\n";
// The same scene as the editor saves it.
const QByteArray kSaved = "12.5\r\n1\r\n0.3\r\n7\r\n640\r\n33\r\n24\r\n0.38\r\nball.png\r\nmytexture.jpg\r\n1\r\n200\r\n40\r\n"
                          "10\r\n0.05\r\n64\r\n1\r\n1\r\n17\r\n2000\r\n9\r\n";

class SceneEditor : public EditorFixture {
protected:
    // The engine folder and the user's profile exist before start(), so the program finds them
    // once it runs.
    void SetUp() override
    {
        EditorFixture::SetUp();
        qputenv("LUMARQ_ENGINE_DIR", dir.file("engine").toUtf8());
        QDir().mkpath(dir.file("engine/profiles"));
        QDir().mkpath(dir.file("engine/textures"));
        dir.write("engine/profiles/My 3D Scene.pro", kScene);
        start();
    }
    void TearDown() override
    {
        EditorFixture::TearDown();
        // Unset after the fixture's own teardown, so the variable stays in place while the program
        // shuts down.
        qunsetenv("LUMARQ_ENGINE_DIR");
    }

    TScEdit& editor() { return *program->windows().ScEdit; }
    QString userScene() { return dir.file("engine/profiles/My 3D Scene.pro"); }

    // Opens the editor from the menu and runs `whileOpen` while it shows.
    void whileOpen(const std::function<void()>& act)
    {
        bool ran = false;
        // ran records whether the editor showed within 5 s; act runs either way.
        QTimer::singleShot(0, [&] {
            ran = waitFor([&] { return editor().isVisible(); }, 5000);
            act();
            // Rejecting closes without saving and lets the click return; if act already closed the
            // editor, nothing more is needed.
            if (editor().isVisible())
                editor().reject();
        });
        form().SceneEditorClick();
        EXPECT_TRUE(ran) << "the editor did not show";
    }
};

} // namespace

TEST_F(SceneEditor, ShowsTheUsersSceneInItsControlsAndSavesItByTheRules)
{
    whileOpen([&] {
        EXPECT_EQ(editor().windowTitle(), "3D Scene Editor");
        EXPECT_EQ(editor().size(), QSize(384, 465));
        EXPECT_DOUBLE_EQ(editor().ElFloatSpinEdit1->value(), 12.5);
        EXPECT_TRUE(editor().SeSkinCheckBox1->isChecked());
        EXPECT_DOUBLE_EQ(editor().ElFloatSpinEdit3->value(), 0.3);
        EXPECT_DOUBLE_EQ(editor().ElFloatSpinEdit2->value(), 7);
        EXPECT_EQ(editor().SeSkinTrackBar1->value(), 640);
        EXPECT_EQ(editor().ElSpinEdit1->value(), 33);
        EXPECT_EQ(editor().ElSpinEdit2->value(), 24);
        // The profile holds 0.375 on this line; it shows as 38 here, and kSaved expects it written
        // back as 0.38.
        EXPECT_EQ(editor().SeSkinTrackBar2->value(), 38);
        EXPECT_EQ(editor().ElFileNameEdit1->text(), "ball.png");
        // The control holds the file name from the profile, yet it is not shown.
        EXPECT_FALSE(editor().ElFileNameEdit1->isVisible());
        EXPECT_EQ(editor().SeSkinComboBox1->currentText(), "Linear fog");
        EXPECT_EQ(editor().SeSkinTrackBar3->value(), 200);
        EXPECT_EQ(editor().SeSkinTrackBar4->value(), 40);
        EXPECT_EQ(editor().SeSkinTrackBar5->value(), 10);
        EXPECT_EQ(editor().SeSkinTrackBar6->value(), 5);
        EXPECT_EQ(editor().ElComboBox1->currentText(), "Spherical Reflection");
        EXPECT_EQ(editor().ElSpinEdit4->value(), 17);
        EXPECT_EQ(editor().ElSpinEdit3->value(), 9);
        // Saving to another file lets the test compare the saved bytes while leaving the user's
        // scene untouched.
        EXPECT_TRUE(editor().WriteSceneProfile(dir.file("copy.pro")));
    });
    EXPECT_EQ(TempDir::read(dir.file("copy.pro")), kSaved);
    EXPECT_EQ(TempDir::read(userScene()), kScene); // closed without saving: untouched
}

TEST_F(SceneEditor, AnotherSceneIsOnlyAStartingPoint)
{
    // A copy that differs only in 640 becoming 100 shows whether loading it reaches the controls.
    const QString other = dir.write("engine/profiles/Other.pro", QByteArray(kScene).replace("640", "100"));
    platform::setFileDialogHandler([&](const platform::FileDialogRequest& request) {
        dialogs << request;
        return QStringList{other};
    });
    whileOpen([&] {
        // Loads the chosen scene into the controls; the checks after the dialog closes show that
        // neither file on disk was written.
        editor().SeSkinButton6Click();
        EXPECT_EQ(editor().SeSkinTrackBar1->value(), 100);
    });
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].title, "Open 3d scene");
    EXPECT_EQ(dialogs[0].folder, dir.file("engine/profiles"));
    EXPECT_EQ(dialogs[0].filters, QStringList{"3D Scene (*.pro)"});
    EXPECT_EQ(TempDir::read(userScene()), kScene);
    EXPECT_EQ(TempDir::read(other), QByteArray(kScene).replace("640", "100"));
}

TEST_F(SceneEditor, ACorruptSceneIsReportedAndClosesTheEditor)
{
    // Three lines, one of them not a number, stand in for a corrupt scene.
    const QString broken = dir.write("broken.pro", "1\r\n0\r\nfast\r\n");
    platform::setFileDialogHandler([&](const platform::FileDialogRequest&) { return QStringList{broken}; });
    whileOpen([&] {
        editor().SeSkinButton6Click();
        EXPECT_FALSE(editor().isVisible());
    });
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, "Cannot read 3D scene file\r\nPlease make it is not corrupted");
}

TEST_F(SceneEditor, AMissingUsersSceneIsReportedAndTheEditorStaysClosed)
{
    ASSERT_TRUE(QFile::remove(userScene()));
    form().SceneEditorClick(); // returns at once: nothing is shown
    EXPECT_FALSE(editor().isVisible());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text,
              "Cannot read My 3D Scene.pro\r\nPlease make sure it is located in the \"Lumarq/Profiles\" folder!\"");
}

TEST_F(SceneEditor, TheWallPictureIsStretchedTo256AndSavedAtQuality100)
{
    // A 300x50 solid green picture, so even a pixel near the bottom of the 256x256 result must be
    // green.
    QImage picture(300, 50, QImage::Format_RGB32);
    picture.fill(Qt::green);
    picture.save(dir.file("wall.png"));
    platform::setFileDialogHandler([&](const platform::FileDialogRequest& request) {
        dialogs << request;
        return QStringList{dir.file("wall.png")};
    });
    whileOpen([&] { editor().SpeedButton1Click(); });
    const QImage wall(dir.file("engine/textures/mytexture.jpg"));
    ASSERT_EQ(wall.size(), QSize(256, 256));
    EXPECT_EQ(QColor(wall.pixel(128, 250)).green(), 255);
    const QByteArray bytes = TempDir::read(dir.file("engine/textures/mytexture.jpg"));
    const qsizetype table = bytes.indexOf(QByteArray("\xff\xdb", 2));
    ASSERT_GE(table, 0);
    EXPECT_EQ(bytes.mid(table + 5, 64), QByteArray(64, '\1')); // quality 100
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].filters.size(), 1);
    // A single filter is offered, and it begins with the listed picture types.
    EXPECT_TRUE(dialogs[0].filters.value(0).startsWith("All (*.gif;*.png;*.jpeg"));
    EXPECT_TRUE(dialogs[0].title.isEmpty());
}

TEST_F(SceneEditor, SaveAndTestWritesTheSceneAndTestsTheCustomScene)
{
    whileOpen([&] {
        // Only this control changes, so the saved file must equal kSaved with its 33 line replaced
        // by 50.
        editor().ElSpinEdit1->setValue(50);
        editor().SeSkinButton1Click();
    });
    EXPECT_EQ(TempDir::read(userScene()), QByteArray(kSaved).replace("\r\n33\r\n", "\r\n50\r\n"));
    EXPECT_EQ(form().activePage(), TForm1::Scene3DPage);
    EXPECT_EQ(form().bsSkinComboBox2->currentText(), "CUSTOM SCENE");
    ASSERT_EQ(messages.size(), 1); // no textures yet
    EXPECT_EQ(messages[0].text, "You have no textures in your project.\r\nPlease add pictures/photos to test screensaver");
}

TEST_F(SceneEditor, AFailedSaveIsReportedAndClosesTheEditor)
{
    whileOpen([&] {
        // The profiles folder has become a file: nothing can be written there.
        ASSERT_TRUE(QDir(dir.file("engine/profiles")).removeRecursively());
        dir.write("engine/profiles", "in the way");
        // A failed save closes the editor without running the test, so the main form stays on the
        // slide show page.
        editor().SeSkinButton1Click();
        EXPECT_FALSE(editor().isVisible());
    });
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, "Cannot save My 3D Scene.pro\r\nPlease make sure you have entered correct data");
    EXPECT_EQ(form().activePage(), TForm1::SlideShowPage); // no test
}
