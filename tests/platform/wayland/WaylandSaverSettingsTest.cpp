/*
 * Checks the Wayland saver settings against a configuration directory placed in a temporary folder
 * by the fixture. One test writes the idle time and saver path through the setters and reads them
 * back alongside the password option. It also checks that the idle time lands as a plain key in
 * the settings file. A parameterised test writes raw lines into saver.conf and checks which
 * idle-time values are accepted and which fall back to the default of 600.
 */
#include <gtest/gtest.h>

#include "platform/password/PasswordSetting.h"
#include "platform/wayland/WaylandSaverSettings.h"
#include "support/ConfigFolder.h"
#include "support/TempDir.h"

namespace {

class WaylandSaverSettings : public ::testing::Test {
protected:
    TempDir dir;
    // ConfigFolder is given the temporary directory's config folder. The parameterised test writes
    // config/saver.conf into that same folder, so the settings read the written file.
    ConfigFolder config{dir.file("config")};
};

struct StoredIdleTime {
    const char* line;
    int expectedSeconds;
};

// gtest uses this to print the parameter. A failing case then shows its stored line instead of raw
// bytes.
void PrintTo(const StoredIdleTime& value, std::ostream* out) { *out << value.line; }

class WaylandIdleTimeValue : public WaylandSaverSettings, public ::testing::WithParamInterface<StoredIdleTime> {};

} // namespace

TEST_F(WaylandSaverSettings, WhatIsSetIsReadBackBesideThePasswordOption)
{
    EXPECT_EQ(platform::waylandIdleSeconds(), 600);
    EXPECT_EQ(platform::waylandSaver(), QString());
    platform::setScreenSaveUsePassword(true);
    platform::setWaylandIdleSeconds(5);
    platform::setWaylandSaver("/home/ann/.local/share/lumarq/system/Sea Saver.scr");

    EXPECT_EQ(platform::waylandIdleSeconds(), 5);
    EXPECT_EQ(platform::waylandSaver(), "/home/ann/.local/share/lumarq/system/Sea Saver.scr");
    EXPECT_TRUE(platform::screenSaveUsePassword());
    const QByteArray file = TempDir::read(platform::saverSettingsPath());
    EXPECT_TRUE(file.contains("WaylandIdleSeconds=5")) << file.constData();
}

TEST_P(WaylandIdleTimeValue, ReadsAsTheDefaultUnlessAWholeNumberFromASecondToADay)
{
    // The [General] group header is needed for a key at the top level of the settings file to be
    // found.
    dir.write("config/saver.conf", QByteArray("[General]\n") + GetParam().line + "\n");
    EXPECT_EQ(platform::waylandIdleSeconds(), GetParam().expectedSeconds);
}

// Accepted values are whole numbers from 1 to 86400, and surrounding spaces are trimmed. Zero,
// negatives, 86401, text, an empty value and an absent key all read as 600.
INSTANTIATE_TEST_SUITE_P(Values, WaylandIdleTimeValue, ::testing::Values(
    StoredIdleTime{"WaylandIdleSeconds=5", 5},
    StoredIdleTime{"WaylandIdleSeconds= 90 ", 90},
    StoredIdleTime{"WaylandIdleSeconds=86400", 86400},
    StoredIdleTime{"WaylandIdleSeconds=86401", 600},
    StoredIdleTime{"WaylandIdleSeconds=0", 600},
    StoredIdleTime{"WaylandIdleSeconds=-5", 600},
    StoredIdleTime{"WaylandIdleSeconds=ten", 600},
    StoredIdleTime{"WaylandIdleSeconds=", 600},
    StoredIdleTime{"OtherKey=5", 600}));
