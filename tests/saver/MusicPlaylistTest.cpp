/*
 * Tests MusicPlaylist against a fake player whose clock the test moves by hand, and once against
 * the real MediaPlayer with short generated WAV files. FakePlayer records every open together with
 * whether the music timer was running at that moment. runFor moves the fake clock in 10 ms steps
 * and calls tick after each step. The order cases run twice: once with a timer owned by the
 * playlist, where ticks come only while that timer is active, and once with no timer given, where
 * every step ticks as a shared timer would.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include <QElapsedTimer>
#include <QTimer>

#include "platform/HandlerGuard.h"
#include "support/EventWait.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/MusicPlayerPort.h"
#include "platform/media/TestMedia.h"
#include "music/MusicPlaylist.h"
#include "support/TempDir.h"

// Lets gtest print QString values as quoted text in failure messages.
void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

// A player on a clock the test moves by hand. Tracks are named by their
// length in milliseconds ("100"); a name that is no number cannot be opened.
class FakePlayer : public MusicPlayerPort {
public:
    // One record per open call: the path asked for and whether the music timer was active at that
    // moment.
    struct Open {
        QString track;
        bool timerActive;
    };

    // With no timer given, every record's timerActive is false.
    explicit FakePlayer(const QTimer* musicTimer = nullptr) : timer_(musicTimer) {}

    void open(const QString& path) override
    {
        // Closing first resets position and length, so an open that fails leaves the player
        // closed, which the failure test checks with isOpen.
        close();
        // Recorded before the name is parsed, so a track that cannot be opened still appears in
        // opens, as "broken" does in the expected lists.
        opens.push_back({path, timer_ && timer_->isActive()});
        // Runs while the player is half open, with position and length both 0.
        if (duringOpen)
            duringOpen();
        bool isNumber = false;
        const qint64 length = path.toLongLong(&isNumber);
        if (!isNumber)
            platform::fail("cannot open " + path);
        length_ = length;
        open_ = true;
    }
    void play() override
    {
        if (!open_)
            platform::fail("nothing open");
        playing_ = true;
    }
    void stop() override { playing_ = false; }
    void close() override
    {
        open_ = playing_ = false;
        played_ = length_ = 0;
    }
    qint64 position() const override { return played_; }
    qint64 length() const override { return length_; }

    // Position grows only while playing and is clamped at the length: at 95 of 100, a 10 ms step
    // gives 100, so position equal to length marks the track's end.
    void advance(qint64 ms)
    {
        if (playing_)
            played_ = std::min(played_ + ms, length_);
    }
    bool isOpen() const { return open_; }
    bool isPlaying() const { return playing_; }

    std::vector<Open> opens;
    std::function<void()> duringOpen;

private:
    const QTimer* timer_;
    bool open_ = false;
    bool playing_ = false;
    qint64 played_ = 0;
    qint64 length_ = 0;
};

// Moves the clock in 10 ms steps; the music timer "fires" at each step while
// it is active (or always, for a timer shared with other duties).
void runFor(FakePlayer& player, MusicPlaylist& playlist, const QTimer* timer, int ms)
{
    // A run of 350 ms is 35 steps of 10 ms each.
    for (int t = 0; t < ms; t += 10) {
        player.advance(10);
        if (!timer || timer->isActive())
            playlist.tick();
    }
}

QStringList tracksOf(const std::vector<FakePlayer::Open>& opens)
{
    QStringList tracks;
    for (const auto& open : opens)
        tracks << open.track;
    return tracks;
}

// restart asks the playlist to go back to the first track after the last; expectedOpens lists
// every open in order; timerActiveAtEnd is whether stepping still goes on after runMs.
struct PlayOrderCase {
    const char* name;
    QStringList tracks;
    bool restart;
    int runMs;
    QStringList expectedOpens;
    bool timerActiveAtEnd;

    friend void PrintTo(const PlayOrderCase& c, std::ostream* out) { *out << c.name; }
};

class MusicPlaylistOrder : public ::testing::TestWithParam<PlayOrderCase> {};

} // namespace

TEST_P(MusicPlaylistOrder, StepsThroughTheListByTheRule)
{
    const PlayOrderCase& c = GetParam();
    for (const bool sharedTimer : {false, true}) {
        SCOPED_TRACE(sharedTimer ? "shared timer" : "own timer");
        QTimer timer;
        FakePlayer player(&timer);
        // A null timer means the playlist owns no timer, and runFor then ticks at every step.
        MusicPlaylist playlist(player, sharedTimer ? nullptr : &timer);
        playlist.start(c.tracks, c.restart);
        runFor(player, playlist, sharedTimer ? nullptr : &timer, c.runMs);
        EXPECT_EQ(tracksOf(player.opens), c.expectedOpens);
        EXPECT_EQ(playlist.isStepping(), c.timerActiveAtEnd);
        if (!sharedTimer) {
            EXPECT_EQ(timer.isActive(), c.timerActiveAtEnd);
        }
        EXPECT_TRUE(player.isPlaying());
        EXPECT_FALSE(playlist.hasFailed());
    }
}

// ThreeTracksRestartWrap: the tracks last 100 + 150 + 80 = 330 ms, so the second round's opens
// come near 330, 430 and 580 ms, six opens within 650 ms. Without restart the list ends at 330 ms,
// and the timer stops.
INSTANTIATE_TEST_SUITE_P(
    Cases, MusicPlaylistOrder,
    ::testing::Values(
        PlayOrderCase{"OneTrackRestartLoops", {"100"}, true, 350, {"100", "100", "100", "100"}, true},
        PlayOrderCase{"OneTrackNoRestartPlaysOnce", {"100"}, false, 350, {"100"}, false},
        PlayOrderCase{"ThreeTracksRestartWrap", {"100", "150", "80"}, true, 650,
                      {"100", "150", "80", "100", "150", "80"}, true},
        PlayOrderCase{"ThreeTracksNoRestartPlayOnce", {"100", "150", "80"}, false, 700, {"100", "150", "80"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MusicPlaylist, WithoutRestartTheTimerStopsWhenTheLastTrackStarts)
{
    const struct {
        QStringList tracks;
        // Without restart the timer is active at every open but the last.
        std::vector<bool> timerActiveAtOpen;
    } cases[] = {
        {{"100"}, {false}},
        {{"100", "100"}, {true, false}},
        {{"100", "100", "100"}, {true, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tracks.size());
        QTimer timer;
        FakePlayer player(&timer);
        MusicPlaylist playlist(player, &timer);
        playlist.start(c.tracks, false);
        runFor(player, playlist, &timer, 1000);
        std::vector<bool> active;
        for (const auto& open : player.opens)
            active.push_back(open.timerActive);
        EXPECT_EQ(active, c.timerActiveAtOpen);
        // The index stops on the last track and never wraps.
        EXPECT_EQ(playlist.index(), c.tracks.size() - 1);
        // The last track plays to its end.
        EXPECT_EQ(player.position(), player.length());
    }
}

TEST(MusicPlaylist, ATrackThatCannotBeOpenedEndsTheMusic)
{
    const struct {
        const char* name;
        QStringList tracks;
        QStringList expectedOpens;
    } cases[] = {
        {"first", {"broken", "100"}, {"broken"}},
        {"later", {"100", "broken", "100"}, {"100", "broken"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTimer timer;
        FakePlayer player(&timer);
        MusicPlaylist playlist(player, &timer);
        // The failure must be counted once as a discarded error, not thrown out of start or tick.
        const int discardedBefore = platform::discardedErrorCount();
        EXPECT_NO_THROW({
            playlist.start(c.tracks, true);
            runFor(player, playlist, &timer, 500);
            for (int i = 0; i < 50; ++i)
                playlist.tick(); // a tick already queued when the music ended
        });
        EXPECT_EQ(tracksOf(player.opens), c.expectedOpens);
        EXPECT_TRUE(playlist.hasFailed());
        EXPECT_FALSE(timer.isActive());
        EXPECT_FALSE(player.isOpen());
        EXPECT_EQ(platform::discardedErrorCount(), discardedBefore + 1);
        EXPECT_TRUE(platform::lastDiscardedError().contains("cannot open broken"));
    }
}

TEST(MusicPlaylist, StartingAgainAfterAFailureBeginsANewRun)
{
    QTimer timer;
    FakePlayer player(&timer);
    MusicPlaylist playlist(player, &timer);
    playlist.start({"broken"}, true);
    // A new start clears the failed state and runs the timer and player again.
    playlist.start({"100", "100"}, true);
    EXPECT_FALSE(playlist.hasFailed());
    EXPECT_TRUE(timer.isActive());
    EXPECT_TRUE(player.isPlaying());
}

TEST(MusicPlaylist, AnEmptyListPlaysNothing)
{
    QTimer timer;
    FakePlayer player(&timer);
    MusicPlaylist playlist(player, &timer);
    playlist.start({}, true);
    // Passing no timer makes every step tick, so a tick with nothing started must open nothing.
    runFor(player, playlist, nullptr, 200);
    EXPECT_TRUE(player.opens.empty());
    EXPECT_FALSE(playlist.isStepping());
}

TEST(MusicPlaylist, StopClosesThePlayerAndEndsTheSteps)
{
    QTimer timer;
    FakePlayer player(&timer);
    MusicPlaylist playlist(player, &timer);
    playlist.start({"100", "100"}, true);
    runFor(player, playlist, &timer, 50);
    playlist.stop();
    EXPECT_FALSE(timer.isActive());
    EXPECT_FALSE(player.isOpen());
    // Ticking at every step after stop must open no further track.
    runFor(player, playlist, nullptr, 300);
    EXPECT_EQ(player.opens.size(), 1u);
}

TEST(MusicPlaylist, TicksDuringATrackChangeAreIgnored)
{
    QTimer timer;
    FakePlayer player(&timer);
    MusicPlaylist playlist(player, &timer);
    // The real player lets timers fire while it waits for a file to load; the
    // player is then half open, with position and length both 0.
    player.duringOpen = [&] { playlist.tick(); };
    playlist.start({"100", "100"}, true);
    runFor(player, playlist, &timer, 150);
    EXPECT_EQ(tracksOf(player.opens), QStringList({"100", "100"}));
    EXPECT_EQ(playlist.index(), 1);
}

TEST(MusicPlaylist, PlaysRealFilesInOrder)
{
    TempDir dir;
    const QString first = dir.write("first.wav", testmedia::pcmWav(300));
    const QString second = dir.write("second.wav", testmedia::pcmWav(400));
    MediaPlayer player;
    QTimer timer;
    timer.setInterval(10);
    MusicPlaylist playlist(player, &timer);
    // Here ticks come from the timer's timeout every 10 ms, so they stop whenever the playlist
    // stops the timer.
    QObject::connect(&timer, &QTimer::timeout, [&] { playlist.tick(); });

    QElapsedTimer clock;
    clock.start();
    playlist.start({first, second}, false);
    EXPECT_EQ(player.fileName(), first);
    ASSERT_TRUE(waitFor([&] { return playlist.index() == 1; }, 3000));
    const qint64 secondStartedAt = clock.elapsed();
    EXPECT_EQ(player.fileName(), second);
    // Without restart the timer stops once the last track starts.
    EXPECT_FALSE(timer.isActive());
    ASSERT_TRUE(waitFor([&] { return player.position() >= player.length(); }, 3000));
    const qint64 endedAt = clock.elapsed();

    // The first file lasts 300 ms and both files 700 ms; the bounds leave 20 ms of slack.
    EXPECT_GE(secondStartedAt, 280);
    EXPECT_GE(endedAt, 680);
    EXPECT_FALSE(playlist.hasFailed());
}
