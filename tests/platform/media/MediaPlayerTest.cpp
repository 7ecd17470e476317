/*
 * Exercises MediaPlayer with small files that testmedia writes into a TempDir: length for WAV, MP3
 * and MIDI, position during playback, stop, close and reopen, and the behaviour of failed opens.
 * Most tests use the fixture's single player and open several files on it in turn. Playback is
 * watched by running events through runEventsFor and waitFor, with timing margins of a few tens of
 * milliseconds. One test reruns the test binary as a child process to see which libraries a fresh
 * process loads.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include "platform/HandlerGuard.h"
#include "platform/media/MediaPlayer.h"
#include "support/EventWait.h"
#include "platform/media/TestMedia.h"
#include "support/TempDir.h"

namespace {

class MediaPlayerTest : public ::testing::Test {
protected:
    // Writes a mono 16-bit WAVE of ms milliseconds at the default 8000 Hz and returns its path.
    QString wav(const QString& name, int ms) { return dir.write(name, testmedia::pcmWav(ms)); }

    TempDir dir;
    MediaPlayer player;
};

bool processHasLoaded(const QByteArray& library)
{
    // On Linux, /proc/self/maps lists each mapped file, so a substring match also finds versioned
    // library names; if the file cannot be read, the answer is false.
    QFile maps("/proc/self/maps");
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

// The number of Failures the calls raise.
int failuresOf(const std::function<void()>& calls)
{
    // The first Failure ends calls, so the result is only ever 0 or 1; other exception types pass
    // through.
    try {
        calls();
    } catch (const platform::Failure&) {
        return 1;
    }
    return 0;
}

} // namespace

// A program that plays nothing never loads GStreamer: a fresh process of its own, as the editor
// and the savers start.
TEST(MediaPlayerLoading, GStreamerLoadsWithTheFirstFileOnly)
{
    // The parent reruns this executable with the variable set and only this suite, so the child
    // starts without GStreamer already loaded by earlier tests.
    if (!qEnvironmentVariableIsSet("LUMARQ_FRESH_PROCESS_CHILD")) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LUMARQ_FRESH_PROCESS_CHILD", "1");
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=MediaPlayerLoading.*"});
        // Waits up to 60 seconds; the child's merged output is printed with any failing check.
        ASSERT_TRUE(child.waitForFinished(60000));
        const QByteArray output = child.readAll();
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        // Exit code 0 alone would also hold if the filter matched nothing, so the pass line is
        // required as well.
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
        return;
    }
    TempDir dir;
    MediaPlayer player;
    // Opening a missing file must fail before the backend libraries are loaded.
    EXPECT_EQ(failuresOf([&] { player.open(dir.file("missing.wav")); }), 1);
    player.close();
    EXPECT_FALSE(processHasLoaded("libgstreamer-1.0"));
    // The first file that can be opened loads both GStreamer and its app library.
    player.open(dir.write("a.wav", testmedia::pcmWav(300)));
    EXPECT_TRUE(processHasLoaded("libgstreamer-1.0"));
    EXPECT_TRUE(processHasLoaded("libgstapp-1.0"));
}

TEST_F(MediaPlayerTest, LengthIsTheDurationOfTheMedium)
{
    const struct {
        const char* name;
        QByteArray bytes;
        double ms;
    } cases[] = {
        {"a.wav", testmedia::pcmWav(300, 8000), 300},
        {"b.wav", testmedia::pcmWav(1250, 22050), 1250},
        {"c.wav", testmedia::pcmWav(80, 44100), 80},
        {"d.mp3", testmedia::silentMp3(20), 20 * testmedia::mp3FrameMs},
        // No Xing header: the backend would learn the length only while playing.
        {"e.mp3", testmedia::silentMp3(500), 500 * testmedia::mp3FrameMs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each open replaces the previous file on the same player. The 500-frame mp3 must report
        // 500 × 1152 / 44100 ≈ 13061 ms within 3 ms.
        player.open(dir.write(c.name, c.bytes));
        EXPECT_TRUE(player.isOpen());
        EXPECT_NEAR(player.length(), c.ms, 3);
        EXPECT_EQ(player.position(), 0);
    }
}

TEST_F(MediaPlayerTest, MidiFileOpensWithItsLength)
{
    const QString path = dir.write("tune.mid", testmedia::midiFile({60, 64, 67, 72}, 125));
    player.open(path);
    EXPECT_TRUE(player.isOpen());
    // Four notes of 125 ms give 500 ms, with 30 ms of slack.
    EXPECT_NEAR(player.length(), 500, 30);
}

TEST_F(MediaPlayerTest, PositionFollowsTheClockWhilePlaying)
{
    player.open(wav("long.wav", 2000));
    QElapsedTimer clock;
    clock.start();
    player.play();
    runEventsFor(300);
    const qint64 position = player.position();
    const qint64 elapsed = clock.elapsed();
    EXPECT_GT(position, 0);
    // Without a sound device the backend must still keep real time rather
    // than race through the file.
    EXPECT_LE(position, elapsed + 20);
    // After about 300 ms of a 2000 ms file, playback must not have reached the end.
    EXPECT_LT(position, player.length());
}

// The end of a track is seen as position >= length, also for a file whose
// header promises more than it holds.
TEST_F(MediaPlayerTest, PositionReachesLengthAtTheEnd)
{
    const struct {
        const char* name;
        QByteArray bytes;
        int playsMs;
    } cases[] = {
        {"a.wav", testmedia::pcmWav(300), 300},
        {"short.mp3", testmedia::silentMp3(20, 40), int(20 * testmedia::mp3FrameMs)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        player.open(dir.write(c.name, c.bytes));
        QElapsedTimer clock;
        clock.start();
        player.play();
        // Allows up to 5 seconds. short.mp3 plays 20 frames, about 522 ms, although its Xing frame
        // claims 40, and it may not end more than 20 ms early.
        ASSERT_TRUE(waitFor([&] { return player.position() >= player.length(); }, 5000));
        EXPECT_GE(clock.elapsed(), c.playsMs - 20);
        EXPECT_EQ(player.position(), player.length());
    }
}

TEST_F(MediaPlayerTest, StopHaltsWherePlayingStood)
{
    player.open(wav("long.wav", 2000));
    player.play();
    ASSERT_TRUE(waitFor([&] { return player.position() > 0; }, 2000));
    player.stop();
    const qint64 stoppedAt = player.position();
    // 200 ms of events must leave the position where stop left it.
    runEventsFor(200);
    EXPECT_EQ(player.position(), stoppedAt);
    EXPECT_TRUE(player.isOpen());
}

TEST_F(MediaPlayerTest, AFileThatCannotBeOpenedFailsOnceAndLeavesThePlayerClosed)
{
    const QByteArray midi = testmedia::midiFile({60, 62, 64, 65, 67});
    const QByteArray noise = testmedia::noiseBytes(5000);
    const struct {
        const char* name;
        bool exists;
        QByteArray bytes;
    } cases[] = {
        {"missing.wav", false, {}},
        {"noise.wav", true, noise},
        {"cut.mid", true, midi.left(30)},
        {"empty.mp3", true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A good file is opened first, so every failing open must also leave the earlier file
        // closed.
        player.open(wav("good.wav", 300));
        const QString path = c.exists ? dir.write(c.name, c.bytes) : dir.file(c.name);
        // Late errors from the refused file must not raise Failures during events, stop or close,
        // and must not raise the discarded count.
        const int discardedBefore = platform::discardedErrorCount();
        QString message;
        try {
            player.open(path);
        } catch (const platform::Failure& failure) {
            message = QString::fromStdString(failure.what());
        }
        // The message has the path in quotes, followed by a colon and a reason.
        EXPECT_TRUE(message.startsWith("Cannot open the media file \"" + path + "\": ")) << message.toStdString();
        EXPECT_EQ(failuresOf([&] {
                      runEventsFor(100);
                      player.stop();
                      player.close();
                  }),
                  0);
        EXPECT_EQ(platform::discardedErrorCount(), discardedBefore);
        EXPECT_FALSE(player.isOpen());
        EXPECT_EQ(player.length(), 0);
        EXPECT_EQ(player.position(), 0);
    }
}

TEST_F(MediaPlayerTest, ClosedPlayerTakesCloseAndStopButNotPlay)
{
    EXPECT_EQ(failuresOf([&] {
                  // On a closed player, close and stop raise nothing even when repeated; play must
                  // raise.
                  player.close();
                  player.stop();
                  player.close();
              }),
              0);
    EXPECT_EQ(failuresOf([&] { player.play(); }), 1);
    EXPECT_FALSE(player.isOpen());
}

TEST_F(MediaPlayerTest, ReopensAfterClose)
{
    player.open(wav("a.wav", 300));
    player.close();
    EXPECT_FALSE(player.isOpen());
    EXPECT_EQ(player.length(), 0);
    const QString second = wav("b.wav", 700);
    player.open(second);
    // fileName gives the path of the file now open.
    EXPECT_EQ(player.fileName(), second);
    EXPECT_NEAR(player.length(), 700, 3);
}

// A refused file goes on reporting errors for a moment; none of them may
// reach the file opened next.
TEST_F(MediaPlayerTest, TheFileAfterARefusedOneOpensAndPlays)
{
    // Only the four-byte MIDI header tag, with nothing after it.
    const QString broken = dir.write("bad.mid", "MThd");
    const QString good = wav("good.wav", 500);
    // Five rounds alternate refused and good opens, so errors left over from a refused file would
    // reach the good file that follows.
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(failuresOf([&] { player.open(broken); }), 1);
        EXPECT_EQ(failuresOf([&] { player.open(good); }), 0);
        EXPECT_NEAR(player.length(), 500, 3);
    }
    player.play();
    EXPECT_TRUE(waitFor([&] { return player.position() > 0; }, 2000));
}

TEST_F(MediaPlayerTest, CloseWhileOpeningMakesTheOpenFail)
{
    const QString path = wav("a.wav", 300);
    // The zero-delay timer fires only when events are processed; the test expects open to process
    // them, so the close falls in the middle of the open.
    QTimer::singleShot(0, &player, [&] { player.close(); });
    QString message;
    try {
        player.open(path);
    } catch (const platform::Failure& failure) {
        message = QString::fromStdString(failure.what());
    }
    EXPECT_TRUE(message.contains("closed while opening")) << message.toStdString();
    EXPECT_FALSE(player.isOpen());
    // The same path must still open afterwards.
    player.open(path);
    EXPECT_TRUE(player.isOpen());
}
