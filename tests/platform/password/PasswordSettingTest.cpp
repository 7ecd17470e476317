#include <gtest/gtest.h>

#include "platform/password/PasswordSetting.h"
#include "support/TempDir.h"

#include <QByteArray>

#include <ostream>

namespace {

// Points the setting at a scratch folder for one test and restores the environment after.
class PasswordSettingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = qgetenv("LUMARQ_CONFIG_DIR");
        hadPrevious_ = qEnvironmentVariableIsSet("LUMARQ_CONFIG_DIR");
        qputenv("LUMARQ_CONFIG_DIR", dir_.file("config").toUtf8());
    }

    void TearDown() override
    {
        if (hadPrevious_)
            qputenv("LUMARQ_CONFIG_DIR", previous_);
        else
            qunsetenv("LUMARQ_CONFIG_DIR");
    }

    TempDir dir_;
    QByteArray previous_;
    bool hadPrevious_ = false;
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
