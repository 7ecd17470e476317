/*
 * Tests the settings box that the "/c" command opens for an installed saver. The fixture writes an
 * info2.dat descriptor under "Program/Show Saver", and the box reads its labels and first three
 * check boxes from that file. Ok (LMDSpeedButton5Click) writes back only the last three lines of
 * the descriptor, and Cancel (LMDSpeedButton6Click) closes the box. CheckBox4 and SpinEdit1 decide
 * which installed ".scr" becomes the Wayland screensaver and its idle seconds, stored through the
 * platform settings.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QSpinBox>

#include "platform/HandlerGuard.h"
#include "saver/SettingsBoxWindow.h"
#include "saver/SettingsBox.h"
#include "platform/password/PasswordSetting.h"
#include "platform/wayland/WaylandSaverSettings.h"
#include "project/SaverDescriptor.h"
#include "support/ConfigFolder.h"
#include "support/EditorFixture.h"

namespace {

class SettingsBox : public EditorFixture {
protected:
    // The descriptor lives in a folder named after the saver, beside the ".scr" file of the same
    // name.
    QString descriptorPath() { return dir.file("Program/Show Saver/info2.dat"); }
    void install(const QByteArray& bytes) { dir.write("Program/Show Saver/info2.dat", bytes); }
    // A second installed saver beside this one.
    QString installOther()
    {
        // Writing the ".scr" beside the descriptor matters: a chosen saver without its ".scr" is
        // treated as none chosen (see the last test).
        dir.write("Program/Sea Saver/info2.dat", "1\r\nAnn\r\n\r\n\r\nSea Saver\r\n1\r\n1\r\n1\r\n");
        dir.write("Program/Sea Saver.scr", "program");
        return dir.file("Program/Sea Saver.scr");
    }

    ConfigFolder config{dir.file("config")};
};

TEST_F(SettingsBox, ShowsTheDescriptorAndOkChangesOnlyTheThreeOptions)
{
    // The fifth line is the saver name, shown on the title label and as the icon text. The last
    // three lines ("0", "1", "1") are the flags behind CheckBox1 to CheckBox3.
    install("3\r\nAnn Smith\r\nhttps://ann.example\r\nann@ann.example\r\nSea Saver\r\n0\r\n1\r\n1\r\n");
    start({"/c:1234"});
    SettingsBoxWindow& f = settingsBox();
    EXPECT_EQ(f.windowTitle(), " Settings");
    EXPECT_EQ(f.size(), QSize(336, 483));
    EXPECT_EQ(f.Panel8->LMDLabel1->text(), "Sea Saver");
    EXPECT_EQ(f.windowIconText(), "Sea Saver");
    EXPECT_EQ(f.Panel8->Label7->text(), "Ann Smith");
    EXPECT_FALSE(f.Panel8->CheckBox1->isChecked());
    EXPECT_TRUE(f.Panel8->CheckBox2->isChecked() && f.Panel8->CheckBox3->isChecked());

    // Unticking CheckBox3 changes only the eighth line from 1 to 0; every other line is written
    // back byte for byte, CRLF endings included.
    f.Panel8->CheckBox3->setChecked(false);
    f.LMDSpeedButton5Click();
    EXPECT_EQ(TempDir::read(descriptorPath()),
              "3\r\nAnn Smith\r\nhttps://ann.example\r\nann@ann.example\r\nSea Saver\r\n0\r\n1\r\n0\r\n");
    EXPECT_FALSE(f.isVisible());
}

TEST_F(SettingsBox, EmptyContactsAreHiddenAndOddFlagsReadAsOff)
{
    // "yes" is neither 0 nor 1, so CheckBox1 starts unticked and Ok writes "0" in its place. The
    // empty web and mail lines hide Label5 and Label6.
    install("1\r\nAnn\r\n\r\n\r\nT\r\nyes\r\n1\r\n1\r\n");
    start({"/c"});
    SettingsBoxWindow& f = settingsBox();
    EXPECT_FALSE(f.Panel8->Label5->isVisibleTo(f.Panel8));
    EXPECT_FALSE(f.Panel8->Label6->isVisibleTo(f.Panel8));
    EXPECT_FALSE(f.Panel8->CheckBox1->isChecked());
    f.LMDSpeedButton5Click();
    EXPECT_EQ(TempDir::read(descriptorPath()), "1\r\nAnn\r\n\r\n\r\nT\r\n0\r\n1\r\n1\r\n");
}

TEST_F(SettingsBox, LinksOpenAsAWebAddressAndANewMail)
{
    install("1\r\nAnn\r\nann.example\r\nann@ann.example\r\nT\r\n1\r\n1\r\n1\r\n");
    start({"/c"});
    for (QLabel* link : {settingsBox().Panel8->AHMCommandLabel3, settingsBox().Panel8->AHMCommandLabel4}) {
        // The link reacts to the button release, and shellTargets records each address handed to
        // the shell.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(link, &release);
    }
    ASSERT_EQ(shellTargets.size(), 2);
    EXPECT_EQ(shellTargets[0], QUrl("http://ann.example"));
    EXPECT_EQ(shellTargets[1], QUrl("mailto:ann@ann.example"));
}

TEST_F(SettingsBox, WithoutADescriptorOkWritesNothingAndCancelCloses)
{
    // No descriptor is installed here: all three boxes start ticked, the Ok handler fails
    // (runHandler returns false), the box stays open and no file is created.
    start({"/c"});
    SettingsBoxWindow& f = settingsBox();
    EXPECT_TRUE(f.Panel8->CheckBox1->isChecked() && f.Panel8->CheckBox2->isChecked() && f.Panel8->CheckBox3->isChecked());
    EXPECT_FALSE(platform::runHandler("LMDSpeedButton5Click", [&] { f.LMDSpeedButton5Click(); }));
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(QFile::exists(descriptorPath()));
    f.LMDSpeedButton6Click();
    EXPECT_FALSE(f.isVisible());
}


TEST_F(SettingsBox, WithNoSaverChosenForWaylandOkMakesThisOneTheScreensaverWithItsIdleTime)
{
    // The descriptor's name matches the folder, and the ".scr" written beside it makes this saver
    // count as installed.
    install("1\r\nAnn\r\n\r\n\r\nShow Saver\r\n1\r\n1\r\n1\r\n");
    dir.write("Program/Show Saver.scr", "program");
    start({"/c"});
    SettingsBoxWindow& f = settingsBox();
    EXPECT_EQ(f.Panel8->Label8->text(), "Your screensaver: none chosen yet");
    EXPECT_TRUE(f.Panel8->CheckBox4->isChecked());
    // With no saver chosen, CheckBox4 starts ticked and the idle time starts at 600 seconds.
    EXPECT_EQ(f.Panel8->SpinEdit1->value(), 600);
    EXPECT_TRUE(f.Panel8->Label9->text().contains("loginctl lock-session"));

    // Ok stores this saver's ".scr" path and the spin box value (5) as the Wayland choice.
    f.Panel8->SpinEdit1->setValue(5);
    f.LMDSpeedButton5Click();
    EXPECT_EQ(platform::waylandSaver(), dir.file("Program/Show Saver.scr"));
    EXPECT_EQ(platform::waylandIdleSeconds(), 5);
    EXPECT_FALSE(platform::screenSaveUsePassword()); // the password option is not the box's to change
}

TEST_F(SettingsBox, NamesTheChosenSaverAndKeepsItUnlessThisOneIsTicked)
{
    install("1\r\nAnn\r\n\r\n\r\nShow Saver\r\n1\r\n1\r\n1\r\n");
    dir.write("Program/Show Saver.scr", "program");
    const QString other = installOther();
    // Another installed saver is already chosen, with 90 idle seconds.
    platform::setWaylandSaver(other);
    platform::setWaylandIdleSeconds(90);

    start({"/c"});
    EXPECT_EQ(settingsBox().Panel8->Label8->text(), "Your screensaver: Sea Saver");
    // CheckBox4 starts unticked because the chosen saver is a different one, so Ok leaves that
    // choice alone.
    EXPECT_FALSE(settingsBox().Panel8->CheckBox4->isChecked());
    EXPECT_EQ(settingsBox().Panel8->SpinEdit1->value(), 90);
    settingsBox().LMDSpeedButton5Click();
    EXPECT_EQ(platform::waylandSaver(), other);

    start({"/c"});
    // Ticking CheckBox4 makes Ok replace the other saver with this one.
    settingsBox().Panel8->CheckBox4->setChecked(true);
    settingsBox().LMDSpeedButton5Click();
    EXPECT_EQ(platform::waylandSaver(), dir.file("Program/Show Saver.scr"));

    start({"/c"});
    EXPECT_EQ(settingsBox().Panel8->Label8->text(), "Your screensaver: Show Saver");
    EXPECT_TRUE(settingsBox().Panel8->CheckBox4->isChecked());
    // Unticking CheckBox4 while this saver is the chosen one makes Ok clear the choice to an empty
    // path.
    settingsBox().Panel8->CheckBox4->setChecked(false);
    settingsBox().LMDSpeedButton5Click();
    EXPECT_EQ(platform::waylandSaver(), QString());
}

TEST_F(SettingsBox, AChosenSaverThatIsNoLongerInstalledCountsAsNoneChosen)
{
    install("1\r\nAnn\r\n\r\n\r\nShow Saver\r\n1\r\n1\r\n1\r\n");
    // "Gone Saver.scr" is never written, so this chosen saver is not installed.
    platform::setWaylandSaver(dir.file("Program/Gone Saver.scr"));
    start({"/c"});
    EXPECT_EQ(settingsBox().Panel8->Label8->text(), "Your screensaver: none chosen yet");
    EXPECT_TRUE(settingsBox().Panel8->CheckBox4->isChecked());
}

} // namespace
