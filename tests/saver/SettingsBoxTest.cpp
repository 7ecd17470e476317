#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>

#include "platform/HandlerGuard.h"
#include "saver/SettingsBoxWindow.h"
#include "saver/SettingsBox.h"
#include "project/SaverDescriptor.h"
#include "support/EditorFixture.h"

namespace {

class SettingsBox : public EditorFixture {
protected:
    QString descriptorPath() { return dir.file("Program/Show Saver/info2.dat"); }
    void install(const QByteArray& bytes) { dir.write("Program/Show Saver/info2.dat", bytes); }
};

TEST_F(SettingsBox, ShowsTheDescriptorAndOkChangesOnlyTheThreeOptions)
{
    install("3\r\nAnn Smith\r\nhttps://ann.example\r\nann@ann.example\r\nSea Saver\r\n0\r\n1\r\n1\r\n");
    start({"/c:1234"});
    SettingsBoxWindow& f = settingsBox();
    EXPECT_EQ(f.windowTitle(), " Settings");
    EXPECT_EQ(f.size(), QSize(336, 333));
    EXPECT_EQ(f.Panel8->LMDLabel1->text(), "Sea Saver");
    EXPECT_EQ(f.windowIconText(), "Sea Saver");
    EXPECT_EQ(f.Panel8->Label7->text(), "Ann Smith");
    EXPECT_FALSE(f.Panel8->CheckBox1->isChecked());
    EXPECT_TRUE(f.Panel8->CheckBox2->isChecked() && f.Panel8->CheckBox3->isChecked());

    f.Panel8->CheckBox3->setChecked(false);
    f.LMDSpeedButton5Click();
    EXPECT_EQ(TempDir::read(descriptorPath()),
              "3\r\nAnn Smith\r\nhttps://ann.example\r\nann@ann.example\r\nSea Saver\r\n0\r\n1\r\n0\r\n");
    EXPECT_FALSE(f.isVisible());
}

TEST_F(SettingsBox, EmptyContactsAreHiddenAndOddFlagsReadAsOff)
{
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
    start({"/c"});
    SettingsBoxWindow& f = settingsBox();
    EXPECT_TRUE(f.Panel8->CheckBox1->isChecked() && f.Panel8->CheckBox2->isChecked() && f.Panel8->CheckBox3->isChecked());
    EXPECT_FALSE(platform::runHandler("LMDSpeedButton5Click", [&] { f.LMDSpeedButton5Click(); }));
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(QFile::exists(descriptorPath()));
    f.LMDSpeedButton6Click();
    EXPECT_FALSE(f.isVisible());
}

} // namespace
