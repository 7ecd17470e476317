/*
 * Tests the screen-saver password setting: where its file lives, its default, how a change is
 * written, and which stored values read back as on. The fixture gives each test a fresh temporary
 * folder and installs it as the configuration folder.
 */
#include <gtest/gtest.h>

#include "platform/password/PasswordSetting.h"
#include "support/ConfigFolder.h"
#include "support/TempDir.h"

#include <QByteArray>

#include <ostream>

namespace {

// Points the setting at a scratch folder for one test.
class PasswordSettingTest : public ::testing::Test {
protected:
    TempDir dir_;
    // Declared after dir_, so it is built from dir_'s path once dir_ exists and is destroyed
    // before the folder goes away.
    ConfigFolder config_{dir_.file("config")};
};

} // namespace

TEST_F(PasswordSettingTest, LivesInTheOverriddenConfigFolder)
{
    EXPECT_EQ(platform::saverSettingsPath(), dir_.file("config") + "/saver.conf");
}

TEST_F(PasswordSettingTest, IsOffWithoutASettingsFile)
{
    EXPECT_FALSE(platform::screenSaveUsePassword());
}

TEST_F(PasswordSettingTest, WhatIsSetIsReadBackAndStoredAsANumber)
{
    platform::setScreenSaveUsePassword(true);
    EXPECT_TRUE(platform::screenSaveUsePassword());
    // The raw file shows the value stored as 1 or 0, not as true or false.
    EXPECT_TRUE(TempDir::read(platform::saverSettingsPath()).contains("ScreenSaveUsePassword=1"));

    platform::setScreenSaveUsePassword(false);
    EXPECT_FALSE(platform::screenSaveUsePassword());
    EXPECT_TRUE(TempDir::read(platform::saverSettingsPath()).contains("ScreenSaveUsePassword=0"));
}

struct StoredValue {
    const char* line;
    bool expected;
};

void PrintTo(const StoredValue& value, std::ostream* out)
{
    *out << value.line;
}

class PasswordSettingValue : public PasswordSettingTest,
                             public ::testing::WithParamInterface<StoredValue> {};

TEST_P(PasswordSettingValue, IsOnOnlyForANonZeroNumberOrTrue)
{
    // The file is written under a [General] group before the setting is read. The rows show that 7
    // counts as on, while other text, an empty value and a list such as 1, 2 count as off.
    dir_.write("config/saver.conf", QByteArray("[General]\n") + GetParam().line + "\n");
    EXPECT_EQ(platform::screenSaveUsePassword(), GetParam().expected) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(Values, PasswordSettingValue, ::testing::Values(
    StoredValue{"ScreenSaveUsePassword=1", true},
    StoredValue{"ScreenSaveUsePassword=7", true},
    StoredValue{"ScreenSaveUsePassword=true", true},
    StoredValue{"ScreenSaveUsePassword=0", false},
    StoredValue{"ScreenSaveUsePassword=", false},
    StoredValue{"ScreenSaveUsePassword=yes please", false},
    StoredValue{"ScreenSaveUsePassword=1, 2", false},
    StoredValue{"OtherKey=1", false}));
