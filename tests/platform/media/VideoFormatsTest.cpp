/*
 * Checks the video open dialog: the AVI entry, run through the platform's filter conversion, comes
 * first, then one entry for the other seven containers, with the title and extension list.
 */
#include <gtest/gtest.h>

#include "platform/Dialogs.h"
#include "platform/media/VideoFormats.h"

TEST(VideoFormatsTest, TheWindowsVideoEntryComesFirstThenTheOtherContainers)
{
    const QStringList filters = media::videoDialogFilters();
    ASSERT_EQ(filters.size(), 2);
    EXPECT_EQ(filters[0], platform::qtFilters("Windows video file (*.avi) |*.avi").first());
    EXPECT_EQ(filters[1], "Other video files (*.mp4 *.mkv *.webm *.mov *.mpg *.mpeg *.wmv)");
    EXPECT_EQ(media::videoDialogTitle(), "Open Video File");
    EXPECT_EQ(media::videoExtensions(),
              QStringList({"avi", "mp4", "mkv", "webm", "mov", "mpg", "mpeg", "wmv"}));
}
