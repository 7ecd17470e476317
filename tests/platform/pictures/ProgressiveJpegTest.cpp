/*
 * Checks that the DC-only decoder shows a progressive JPEG at one eighth of its size, and that it
 * refuses baseline or non-JPEG input with an error text. The files are produced by running cjpeg
 * on a quadrant picture under several sampling, greyscale and restart settings. A last test loads
 * a very large installed panorama through the ordinary picture loader. That run is capped at a
 * fixed memory budget and must still come out at screen size with the panorama's aspect ratio.
 */
#include "PictureFixtures.h"

#include "platform/pictures/JpegDcPicture.h"
#include "platform/pictures/PictureLoader.h"
#include "support/MemoryBound.h"
#include "support/TempDir.h"
#include "support/ToolMedia.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Indices 0 to 3 are sampled below, one per quadrant, in the order fixtures::quadrants lays them
// out.
const QList<QRgb> kQuadrantColours = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)};

// The panorama of Debian's gdk-pixbuf-tests: 22500 x 33300 pixels, progressive.
const char kRealPanorama[] = "/usr/libexec/installed-tests/gdk-pixbuf/large.jpg";
// The memory budget for the panorama run, 600 MB. Peak resident growth above this counts as a
// failed run.
constexpr qint64 kSlideMemory = 600LL * 1024 * 1024;

TEST(ProgressiveJpeg, TheDcScansShowThePictureAtAnEighth)
{
    const struct {
        const char* name;
        QStringList options;
        bool grey;
    } cases[] = {
        {"subsampled", {"-progressive"}, false},
        {"full chroma", {"-progressive", "-sample", "1x1"}, false},
        {"grey", {"-progressive", "-grayscale"}, true},
        {"restarts", {"-progressive", "-restart", "1"}, false},
        {"restart blocks", {"-progressive", "-restart", "3B"}, false},
    };
    TempDir dir;
    const QString source = dir.file("quadrants.ppm");
    // 256 x 192 is a whole number of 8 x 8 blocks, so the eighth built from one DC value per block
    // is exactly 32 x 24.
    ASSERT_TRUE(fixtures::quadrants(256, 192, kQuadrantColours).save(source, "PPM"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.file("progressive.jpg");
        // With -restart, a bare number gives the interval in rows of blocks and a B suffix gives
        // it in blocks. This exercises the DC decoder's handling of restart markers.
        ASSERT_TRUE(toolmedia::run("cjpeg", c.options + QStringList{"-quality", "90", "-outfile", path, source}));
        const QByteArray jpeg = TempDir::read(path);
        const auto frame = pictures::readJpegFrame(jpeg);
        // The frame header must say progressive, or the case would fall to the baseline refusal
        // tested below.
        ASSERT_TRUE(frame && frame->progressive);
        QString error;
        const QImage eighth = pictures::decodeJpegDcPicture(jpeg, &error);
        ASSERT_FALSE(eighth.isNull()) << error.toStdString();
        ASSERT_EQ(eighth.size(), QSize(32, 24));
        const auto expected = [&](QRgb colour) {
            const int grey = qGray(colour);
            return c.grey ? qRgb(grey, grey, grey) : colour;
        };
        // In the eighth each quadrant is 16 x 12. Points 7 and 24 across and 5 and 18 down sit
        // well inside their quadrants, away from blocks that chroma subsampling blurs at the
        // borders. The tolerance of 24 absorbs quality-90 loss.
        EXPECT_TRUE(fixtures::colourNear(eighth.pixel(7, 5), expected(kQuadrantColours[0]), 24));
        EXPECT_TRUE(fixtures::colourNear(eighth.pixel(24, 5), expected(kQuadrantColours[1]), 24));
        EXPECT_TRUE(fixtures::colourNear(eighth.pixel(7, 18), expected(kQuadrantColours[2]), 24));
        EXPECT_TRUE(fixtures::colourNear(eighth.pixel(24, 18), expected(kQuadrantColours[3]), 24));
    }
}

TEST(ProgressiveJpeg, ABaselinePictureIsNotReadThisWay)
{
    QString error;
    // Qt's own JPEG writer makes a baseline file, which must be refused with this exact message
    // rather than decoded.
    EXPECT_TRUE(pictures::decodeJpegDcPicture(fixtures::encoded(fixtures::quadrants(16, 16, kQuadrantColours), "jpeg"), &error)
                    .isNull());
    EXPECT_EQ(error, "the JPEG picture is not progressive");
    // The error text is reused from the previous call, so the check is only that it is not empty.
    EXPECT_TRUE(pictures::decodeJpegDcPicture(QByteArray("not a picture"), &error).isNull());
    EXPECT_FALSE(error.isEmpty());
}

// libjpeg would keep about 4.5 GB of coefficients for this one.
TEST(ProgressiveJpeg, ARealPanoramaIsShownAtScreenSizeWithinTheMemoryOfASlide)
{
    ASSERT_TRUE(QFileInfo::exists(kRealPanorama)) << "scripts/setup.sh installs gdk-pixbuf-tests";
    const QSize screen(1920, 1080);
    QSize shown;
    const BoundedRun run = runWithinMemory(kSlideMemory, [&] {
        const pictures::LoadedPicture loaded = pictures::loadPicture(kRealPanorama, screen);
        if (!loaded.ok())
            std::fprintf(stderr, "%s\n", qPrintable(loaded.error));
        // The height must match the width scaled by 33300/22500, within 8 pixels. For example, a
        // width of 2000 expects a height of about 2960.
        return loaded.ok() && loaded.image.width() >= screen.width() && loaded.image.height() >= screen.height()
               && std::abs(loaded.image.width() * 33300LL / 22500 - loaded.image.height()) < 8;
    });
    EXPECT_TRUE(run.succeeded);
    // Peak memory is printed and recorded as a test property, so it shows in the XML report even
    // when the run passes.
    std::printf("peak memory of the panorama slide: %lld MB\n", run.peakResidentGrowth / (1024 * 1024));
    testing::Test::RecordProperty("peakMegabytes", int(run.peakResidentGrowth / (1024 * 1024)));
}

} // namespace
