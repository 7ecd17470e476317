/*
 * Translates colour names and numbers into packed ColorValue codes, and those codes into QColor. A
 * code is either a red-green-blue value with red in the low byte, or SystemColorFlag plus an
 * index. toQColor looks that index up in the application palette at the time of the call, so
 * system colours change with the palette. kNamed holds the names accepted by colorFromText, and
 * colorNames lists the same names again in sorted order.
 */
#include "project/ColorRule.h"

#include <array>

#include <QGuiApplication>
#include <QPalette>

#include "project/ValueForms.h"

namespace colors {

namespace {

struct NamedColor {
    const char* name;
    ColorValue value;
};

// Packs red into the low byte: rgb(128, 0, 0) is 0x000080 and rgb(0, 0, 128) is 0x800000.
constexpr ColorValue rgb(int r, int g, int b) { return ColorValue(b) << 16 | ColorValue(g) << 8 | ColorValue(r); }
// A system colour keeps its index in the low byte, which toQColor reads back with value & 0xFF.
constexpr ColorValue sys(int index) { return SystemColorFlag | ColorValue(index); }

// The 16 fixed colours, clNone, and the system colours by their desktop index.
constexpr std::array<NamedColor, 42> kNamed = {{
    {"clBlack", rgb(0, 0, 0)},         {"clMaroon", rgb(128, 0, 0)},     {"clGreen", rgb(0, 128, 0)},
    {"clOlive", rgb(128, 128, 0)},     {"clNavy", rgb(0, 0, 128)},       {"clPurple", rgb(128, 0, 128)},
    {"clTeal", rgb(0, 128, 128)},      {"clGray", rgb(128, 128, 128)},   {"clSilver", rgb(192, 192, 192)},
    {"clRed", rgb(255, 0, 0)},         {"clLime", rgb(0, 255, 0)},       {"clYellow", rgb(255, 255, 0)},
    {"clBlue", rgb(0, 0, 255)},        {"clFuchsia", rgb(255, 0, 255)},  {"clAqua", rgb(0, 255, 255)},
    {"clWhite", rgb(255, 255, 255)},   {"clNone", NoColor},
    {"clScrollBar", sys(0)},           {"clBackground", sys(1)},         {"clActiveCaption", sys(2)},
    {"clInactiveCaption", sys(3)},     {"clMenu", sys(4)},               {"clWindow", sys(5)},
    {"clWindowFrame", sys(6)},         {"clMenuText", sys(7)},           {"clWindowText", sys(8)},
    {"clCaptionText", sys(9)},         {"clActiveBorder", sys(10)},      {"clInactiveBorder", sys(11)},
    {"clAppWorkSpace", sys(12)},       {"clHighlight", sys(13)},         {"clHighlightText", sys(14)},
    {"clBtnFace", sys(15)},            {"clBtnShadow", sys(16)},         {"clGrayText", sys(17)},
    {"clBtnText", sys(18)},            {"clInactiveCaptionText", sys(19)}, {"clBtnHighlight", sys(20)},
    {"cl3DDkShadow", sys(21)},         {"cl3DLight", sys(22)},           {"clInfoText", sys(23)},
    {"clInfoBk", sys(24)},
}};

// The desktop's colour for system colour index 0..24, taken from the palette.
QColor systemColor(int index)
{
    const QPalette p = QGuiApplication::palette();
    using R = QPalette::ColorRole;
    // Each index maps to the nearest palette role, and several indexes share one role; for
    // instance scroll bar, both borders and button face all give Button.
    switch (index) {
    case 0: return p.color(R::Button);                               // scroll bar
    case 1: return p.color(R::Dark);                                 // desktop
    case 2: return p.color(QPalette::Active, R::Highlight);          // active caption
    case 3: return p.color(QPalette::Inactive, R::Button);           // inactive caption
    case 4: return p.color(R::Window);                               // menu
    case 5: return p.color(R::Base);                                 // window
    case 6: return p.color(R::Shadow);                               // window frame
    case 7: return p.color(R::WindowText);                           // menu text
    case 8: return p.color(R::Text);                                 // window text
    case 9: return p.color(QPalette::Active, R::HighlightedText);    // caption text
    case 10: return p.color(R::Button);                              // active border
    case 11: return p.color(R::Button);                              // inactive border
    case 12: return p.color(R::Mid);                                 // application work space
    case 13: return p.color(R::Highlight);
    case 14: return p.color(R::HighlightedText);
    case 15: return p.color(R::Button);                              // button face
    case 16: return p.color(R::Dark);                                // button shadow
    case 17: return p.color(QPalette::Disabled, R::Text);            // grey text
    case 18: return p.color(R::ButtonText);
    case 19: return p.color(QPalette::Inactive, R::WindowText);      // inactive caption text
    case 20: return p.color(R::Light);                               // button highlight
    case 21: return p.color(R::Shadow);                              // 3D dark shadow
    case 22: return p.color(R::Midlight);                            // 3D light
    case 23: return p.color(R::ToolTipText);
    case 24: return p.color(R::ToolTipBase);
    // Indexes past 24 fall here; since toQColor passes the whole low byte, a flagged value may
    // carry any index up to 255.
    default: return Qt::black;
    }
}

} // namespace

// The names of kNamed, sorted and kept as a separate list, so a name added to kNamed does not
// appear here by itself.
const QStringList& colorNames()
{
    static const QStringList names = {
        "cl3DDkShadow", "cl3DLight", "clActiveBorder", "clActiveCaption", "clAppWorkSpace", "clAqua",
        "clBackground", "clBlack", "clBlue", "clBtnFace", "clBtnHighlight", "clBtnShadow", "clBtnText",
        "clCaptionText", "clFuchsia", "clGray", "clGrayText", "clGreen", "clHighlight", "clHighlightText",
        "clInactiveBorder", "clInactiveCaption", "clInactiveCaptionText", "clInfoBk", "clInfoText", "clLime",
        "clMaroon", "clMenu", "clMenuText", "clNavy", "clNone", "clOlive", "clPurple", "clRed", "clScrollBar",
        "clSilver", "clTeal", "clWhite", "clWindow", "clWindowFrame", "clWindowText", "clYellow",
    };
    return names;
}

std::optional<ColorValue> colorFromText(const QString& text)
{
    // Names match case-insensitively and are tried before numbers, so "clred" gives rgb(255, 0,
    // 0).
    for (const NamedColor& c : kNamed)
        if (text.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return c.value;
    // A whole number as parseWholeNumber reads it becomes the code unchanged, with no range check
    // here; toQColor decides what it shows.
    if (const std::optional<int> number = parseWholeNumber(text))
        return static_cast<ColorValue>(*number);
    return std::nullopt;
}

QColor toQColor(ColorValue value)
{
    // The flag is tested first, so a system colour never reaches the range test below.
    if (value & SystemColorFlag)
        return systemColor(int(value & 0xFF));
    // Any other code above 0xFFFFFF, with bits beyond the three colour bytes, draws as
    // transparent.
    if (value > 0xFFFFFFu)
        return Qt::transparent;
    // Unpacks the way rgb packs: 0x800000 gives red 0, green 0, blue 128.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

} // namespace colors
