/*
 * Checks colour text parsing. colorFromText accepts a colour name in any letter case, or a decimal
 * or $-hex number whose low byte is red. toQColor turns the parsed value into a QColor, taking
 * system colours from the application palette and giving NoColor zero alpha. A final test checks
 * parseWholeNumber, the number form used in project files.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>

#include "project/ColorRule.h"
#include "project/ValueForms.h"

using colors::colorFromText;

TEST(ColorRule, NamesInAnyCaseAndNumbersGiveTheirColour)
{
    const QColor red(255, 0, 0);
    EXPECT_EQ(colors::toQColor(*colorFromText("clRed")), red);
    EXPECT_EQ(colors::toQColor(*colorFromText("CLRED")), red);
    // The number is stored blue-green-red from high byte to low, so $0000FF and 255 both give red.
    EXPECT_EQ(colors::toQColor(*colorFromText("$0000FF")), red);
    EXPECT_EQ(colors::toQColor(*colorFromText("255")), red);
    EXPECT_EQ(colors::toQColor(*colorFromText("clNavy")), QColor(0, 0, 128));
    // 14150122 is 0xD7E9EA, so red is 0xEA (234), green is 0xE9 (233) and blue is 0xD7 (215).
    EXPECT_EQ(colors::toQColor(*colorFromText("14150122")), QColor(234, 233, 215));
    EXPECT_EQ(*colorFromText("clNone"), colors::NoColor);
    EXPECT_EQ(colors::toQColor(colors::NoColor).alpha(), 0);
}

TEST(ColorRule, TextThatIsNeitherNameNorNumberIsNoColour)
{
    // A name needs the exact "cl" prefix and a known colour. A number must be wholly digits, or $
    // followed by hex digits.
    for (const char* text : {"", "red", "cl Red", "$", "12ab", "clRedd", "0x"})
        EXPECT_FALSE(colorFromText(text).has_value()) << text;
}

TEST(ColorRule, SystemColoursComeFromTheDesktop)
{
    const colors::ColorValue window = *colorFromText("clWindow");
    // System colours carry a flag plus an index. "$80000005" parses to the same value, so the flag
    // and index 5 are read as a plain number too.
    EXPECT_EQ(window, colors::SystemColorFlag | 5u);
    EXPECT_EQ(colors::toQColor(window), QGuiApplication::palette().color(QPalette::Base));
    EXPECT_EQ(*colorFromText("$80000005"), window);
}

TEST(ColorRule, TheBoxListsFortyTwoNamesEachAColour)
{
    const QStringList& names = colors::colorNames();
    // The box's list has 42 names, from cl3DDkShadow to clYellow. Each one must also parse, so the
    // list and the parser cannot drift apart.
    ASSERT_EQ(names.size(), 42);
    EXPECT_EQ(names.first(), "cl3DDkShadow");
    EXPECT_EQ(names.last(), "clYellow");
    for (const QString& n : names)
        EXPECT_TRUE(colorFromText(n).has_value()) << n.toStdString();
}

TEST(WholeNumber, FollowsTheFileNumberForm)
{
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // Leading spaces and a sign are allowed, and $, 0x or 0X starts hex. Hex wraps within 32 bits,
    // so $FFFFFFFF is -1, but $100000000 is refused. Decimal outside the int range, trailing
    // spaces, fractions and a space after the sign all give nullopt.
    const Case cases[] = {{"0", 0},           {"  42", 42},         {"-7", -7},         {"+7", 7},
                          {"$1F", 31},        {"0x1f", 31},         {"0X1F", 31},       {"$FFFFFFFF", -1},
                          {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
                          {"2147483648", std::nullopt}, {"", std::nullopt}, {" ", std::nullopt},
                          {"12 ", std::nullopt}, {"1.5", std::nullopt}, {"$", std::nullopt},
                          {"ab", std::nullopt}, {"$100000000", std::nullopt}, {"- 1", std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(parseWholeNumber(QString::fromLatin1(c.text)), c.value) << c.text;
}
