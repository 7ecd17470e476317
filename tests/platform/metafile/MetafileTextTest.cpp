#include <gtest/gtest.h>

#include "MetafileBuilder.h"
#include "MetafileTestSupport.h"
#include "MetafileTextRecords.h"
#include "platform/metafile/MetafilePlayer.h"

using namespace metafiletest;

namespace {

enum MapMode { MM_ANISOTROPIC = 8 };

// The escapement turns from the mapped x axis toward the mapped y axis's
// opposite, so it follows the orientation of the axes: charting programs map
// with y growing upward (a negative window extent) and write the y-axis label
// at 270 degrees, which runs upward from its anchor.
struct RotatedTextCase {
    const char* name;
    QSize windowExtent;
    int escapement;       // tenths of a degree
    QPoint runDirection;  // in output pixels, from the anchor
};

class MetafileRotatedText : public ::testing::TestWithParam<RotatedTextCase> {};

TEST_P(MetafileRotatedText, RunsAlongTheMappedBaseline)
{
    const RotatedTextCase& c = GetParam();
    EmfBuilder file = hundredPixelEmf();
    file.setMapMode(MM_ANISOTROPIC).setWindowExt(c.windowExtent).setViewportExt({100, 100});
    // The logical origin lands on the centre of the picture.
    file.record(EMR_SETVIEWPORTORGEX, Bytes().i32(50).i32(50)).record(EMR_SETWINDOWORGEX, Bytes().i32(0).i32(0));
    font(file, 1, -12, 0, c.escapement, "DejaVu Sans").selectObject(1);
    file.record(EMR_SETTEXTALIGN, Bytes().u32(TA_BASELINE)).setTextColor(Qt::black).setBkMode(1);
    const QImage image = metafile::renderMetafile(file.textOut({0, 0}, "MMMMMMMMMM").finish(), QSize(100, 100), nullptr);
    ASSERT_FALSE(image.isNull());

    // Ink counted in the half-picture the text must run into and the one opposite.
    const QPoint centre(50, 50);
    const auto halfToward = [&](QPoint direction) {
        const QRect box = direction.x() > 0   ? QRect(centre.x() + 2, 0, 48, 100)
                          : direction.x() < 0 ? QRect(0, 0, centre.x() - 2, 100)
                          : direction.y() > 0 ? QRect(0, centre.y() + 2, 100, 48)
                                              : QRect(0, 0, 100, centre.y() - 2);
        return countPixels(image, box, isDark);
    };
    const int ahead = halfToward(c.runDirection);
    const int behind = halfToward(-c.runDirection);
    EXPECT_GT(ahead, 100) << "ink ahead " << ahead << ", behind " << behind;
    EXPECT_LT(behind, ahead / 10) << "ink ahead " << ahead << ", behind " << behind;
}

INSTANTIATE_TEST_SUITE_P(
    Mappings, MetafileRotatedText,
    ::testing::Values(RotatedTextCase{"YDownAt0", {100, 100}, 0, {1, 0}},
                      RotatedTextCase{"YDownAt90RunsUp", {100, 100}, 900, {0, -1}},
                      RotatedTextCase{"YDownAt270RunsDown", {100, 100}, 2700, {0, 1}},
                      RotatedTextCase{"YUpAt0", {100, -100}, 0, {1, 0}},
                      RotatedTextCase{"YUpAt90RunsDown", {100, -100}, 900, {0, 1}},
                      RotatedTextCase{"YUpAt270RunsUp", {100, -100}, 2700, {0, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
