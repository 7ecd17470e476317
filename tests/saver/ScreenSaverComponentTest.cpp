/*
 * Tests TScreenSaver on a plain QWidget owner that SetUp shows before each test. RunSaver is
 * expected to make the owner full screen, keep it on top and blank its cursor, and CloseSaver to
 * hide it again. The hook options let mouse or key events sent to the owner end a run. RunPreview
 * with no host is expected to leave an ordinary window.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "saver/TScreenSaver.h"
#include "support/TempDir.h"

namespace {

class ScreenSaverComponent : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The variable is set before each test body constructs its saver. TearDown removes it so
        // that later suites do not inherit this folder.
        qputenv("LUMARQ_CONFIG_DIR", dir.file("config").toLocal8Bit()); // no password asked
        owner.show();
    }
    void TearDown() override { qunsetenv("LUMARQ_CONFIG_DIR"); }

    void moveMouse()
    {
        // Every call sends the pointer to the same point (1, 1), so whether the run ends depends
        // on how many move events arrive, not on how far the pointer went.
        QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&owner, &move);
    }

    TempDir dir;
    QWidget owner;
};

TEST_F(ScreenSaverComponent, TheFullScreenRunAdjustsTheOwnerAndHidesTheCursor)
{
    TScreenSaver saver(&owner);
    saver.RunSaver();
    EXPECT_TRUE(owner.isFullScreen());
    EXPECT_TRUE(owner.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(owner.cursor().shape(), Qt::BlankCursor);
    EXPECT_TRUE(saver.CloseSaver());
    EXPECT_FALSE(owner.isVisible());
}

TEST_F(ScreenSaverComponent, HookedMouseMovesEndTheRunAfterTheFirstFive)
{
    TScreenSaver saver(&owner);
    saver.Options = TScreenSaver::ssoAutoHookMouseEvents;
    saver.RunSaver();
    // These five moves leave the run going; the sixth one hides the owner.
    for (int i = 0; i < 5; ++i)
        moveMouse();
    EXPECT_TRUE(owner.isVisible());
    moveMouse();
    EXPECT_FALSE(owner.isVisible());
}

TEST_F(ScreenSaverComponent, AHookedKeyEndsTheRun)
{
    TScreenSaver saver(&owner);
    saver.Options = TScreenSaver::ssoAutoHookKeyboardEvents;
    saver.RunSaver();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QCoreApplication::sendEvent(&owner, &key);
    EXPECT_FALSE(owner.isVisible());
}

TEST_F(ScreenSaverComponent, APreviewWithoutAHostShowsAnOrdinaryWindow)
{
    TScreenSaver saver(&owner);
    // A host handle of 0 means there is no host window, so the owner is shown but not full screen.
    saver.RunPreview(0);
    EXPECT_TRUE(owner.isVisible());
    EXPECT_FALSE(owner.isFullScreen());
}

} // namespace
