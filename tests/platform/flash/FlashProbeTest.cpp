/*
 * Checks probeFlashMovie on generated files. It reads the frame count from the header, even under
 * LZMA, and reports Flash version 32. A damaged file that exists still gives facts with zero
 * frames, while a missing file gives none. Once installed through mediafacts::setProbes, it
 * supplies the Flash memo text with path, size, frames and version.
 */
#include <gtest/gtest.h>

#include "platform/flash/FlashProbe.h"
#include "project/MediaFacts.h"

#include "TestSwf.h"
#include "support/TempDir.h"

namespace {

TEST(FlashProbe, FramesFromTheHeaderAndThePlayerVersion)
{
    TempDir dir;
    testswf::Movie movie;
    movie.frames = {Qt::red, Qt::green, Qt::blue, Qt::white, Qt::black};
    const QString path = dir.path() + QStringLiteral("/five.swf");
    testswf::writeFile(path, testswf::lzmaCompressed(testswf::plain(movie)));
    const auto facts = platform::probeFlashMovie(path);
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->totalFrames, 5);
    EXPECT_EQ(facts->flashVersion, 32);
}

TEST(FlashProbe, ADamagedMovieHasNoFramesAndAMissingOneNoFacts)
{
    TempDir dir;
    const QString path = dir.path() + QStringLiteral("/cut.swf");
    // Six bytes with a compressed signature, too short to read a header from.
    testswf::writeFile(path, QByteArray("CWS\x0a\x10\x00", 6));
    const auto facts = platform::probeFlashMovie(path);
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->totalFrames, 0);
    EXPECT_EQ(facts->flashVersion, 32);
    EXPECT_FALSE(platform::probeFlashMovie(dir.path() + QStringLiteral("/missing.swf")));
}

TEST(FlashProbe, InstalledItFillsTheFlashMemo)
{
    TempDir dir;
    testswf::Movie movie;
    movie.frames = {Qt::red, Qt::green, Qt::blue};
    const QString path = dir.path() + QStringLiteral("/three.swf");
    testswf::writeFile(path, testswf::zlibCompressed(testswf::plain(movie)));
    mediafacts::setProbes(platform::probeFlashMovie, nullptr);
    const QString text = mediafacts::flashMemoText(path);
    // The probes are reset before any check, so later tests start with none installed.
    mediafacts::setProbes(nullptr, nullptr);
    // The expected memo lists the path, then size, frames and version, joined with CR LF; this
    // small file is stated as 0 Kb.
    EXPECT_EQ(text, path + QStringLiteral("\r\nFile size: 0 Kb.\r\nFrames number: 3\r\nFlash version: 32"));
}

} // namespace
