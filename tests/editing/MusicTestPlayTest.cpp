/*
 * Tests the music tab's test play. SeSkinButton39Click plays the selected row of the music list
 * through the vid player, shows the mpan panel with the track's name and length, and starts
 * Timer6, which drives the mprogress bar. SeSkinButton38Click closes the player, stops the timer
 * and hides the panel. The other tests cover a track that cannot be opened and a screensaver
 * preview started while music plays.
 */
#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QTimer>

#include "platform/HandlerGuard.h"
#include "platform/media/MediaPlayer.h"
#include "support/EventWait.h"
#include "platform/media/TestMedia.h"
#include "editor/TForm1.h"
#include "support/EditorFixture.h"

namespace {

using MusicTestPlay = EditorFixture;

TEST_F(MusicTestPlay, PlaysTheSelectedTrackWithItsProgressUntilStopped)
{
    start();
    TForm1& f = form();
    // The WAV is written for 400; the player's reported length is later accepted within 20 of
    // that.
    const QString song = dir.write("Song One.wav", testmedia::pcmWav(400));
    f.addMusic({song});
    f.SeSkinButton39Click(); // nothing selected: nothing happens
    EXPECT_FALSE(f.vid->isOpen());

    f.mu->setCurrentRow(0);
    f.SeSkinButton39Click();
    EXPECT_TRUE(f.mpan->isVisibleTo(f.ElTabSheet2));
    EXPECT_EQ(f.mlab->text(), "Song One.wav");
    // The label carries the player's own reported length, not the 400 asked for.
    EXPECT_EQ(f.slab->text(), "Track length: " + QString::number(f.vid->length()));
    EXPECT_NEAR(f.vid->length(), 400, 20);
    EXPECT_TRUE(f.Timer6->isActive());
    // The bar advances while the track plays, so the test waits up to two seconds for its first
    // nonzero value.
    EXPECT_TRUE(waitFor([&] { return f.mprogress->value() > 0; }, 2000));
    EXPECT_EQ(f.mprogress->maximum(), f.vid->length());

    f.SeSkinButton38Click();
    EXPECT_FALSE(f.vid->isOpen());
    EXPECT_FALSE(f.Timer6->isActive());
    EXPECT_FALSE(f.mpan->isVisibleTo(f.ElTabSheet2));
}

TEST_F(MusicTestPlay, ATrackThatCannotBeOpenedStopsTheCommandAfterShowingThePanel)
{
    start();
    TForm1& f = form();
    f.addMusic({dir.write("noise.mp3", testmedia::noiseBytes(2000))});
    f.mu->setCurrentRow(0);
    // runHandler returns false when the handler stops on an error. The panel is already shown when
    // opening fails, and the timer is never started.
    EXPECT_FALSE(platform::runHandler("SeSkinButton39Click", [&] { f.SeSkinButton39Click(); }));
    EXPECT_TRUE(f.mpan->isVisibleTo(f.ElTabSheet2));
    EXPECT_FALSE(f.Timer6->isActive());
}

TEST_F(MusicTestPlay, ATestStartedWhileMusicPlaysStopsTheMusicFirst)
{
    start();
    TForm1& f = form();
    f.addMusic({dir.write("a.wav", testmedia::pcmWav(1500))});
    f.mu->setCurrentRow(0);
    f.SeSkinButton39Click();
    f.showPage(TForm1::MusicPage);
    // The preview fails on the music page for want of a screensaver mode, yet the music is still
    // stopped and its panel hidden.
    f.Previewscreensaver1Click(); // "Select screensaver mode at first"
    EXPECT_FALSE(f.vid->isOpen());
    EXPECT_FALSE(f.Timer6->isActive());
    EXPECT_FALSE(f.mpan->isVisibleTo(f.ElTabSheet2));
}

} // namespace
