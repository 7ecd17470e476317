/*
 * Reads and writes the 21-line scene profile. Writing turns each field into its line in position
 * order, with decimals from formatDecimal and slider positions divided by 100, and ends every line
 * with CR LF. Reading splits the bytes into lines and runs a table of rules, one per position,
 * each parsing its line and clamping the value into one field of the profile; the first rule that
 * fails stops the read and reports its 1-based line. The profile_numbers functions hold the number
 * formats that both directions share. The rule table and the writer's line list must keep the same
 * order, one entry per line.
 */
#include "scene3d/SceneProfile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <functional>

#include <QFile>
#include <QList>
#include <QLocale>
#include <QSaveFile>

namespace profile_numbers {

namespace {

// Digits of `value` rounded to 15 significant digits: mantissa digits without
// trailing zeros and the decimal exponent of the first digit.
void significantDigits(double value, QByteArray& digits, int& exponent)
{
    // Scientific form with precision 14 gives one digit before the point and 14 after, so the
    // value is already rounded to 15 significant digits; 0.125 gives "1.25000000000000e-01".
    const QByteArray scientific = QByteArray::number(value, 'e', 14); // d.dddddddddddddde±xx
    const int e = scientific.indexOf('e');
    digits = scientific.left(e);
    // Dropping the point at index 1 leaves a plain digit string ("125000000000000"), and the loop
    // chops it to "125". The loop keeps at least one digit.
    digits.remove(1, 1);
    while (digits.size() > 1 && digits.endsWith('0'))
        digits.chop(1);
    // The text after 'e' carries its own sign, so "-01" gives an exponent of -1.
    exponent = scientific.mid(e + 1).toInt();
}

} // namespace

QByteArray formatDecimal(double value)
{
    // Non-finite values are written as "0" as well, so the line always holds a number that can be
    // read back.
    if (value == 0 || !std::isfinite(value))
        return "0";
    const QByteArray sign = value < 0 ? "-" : "";
    QByteArray digits;
    int exponent = 0;
    significantDigits(std::fabs(value), digits, exponent);
    // Exponent form: 0.000001 gives digits "1" and exponent -6, so "1E-6"; 1.5e-7 gives "1.5E-7".
    // The exponent has no zero padding.
    if (std::fabs(value) < 0.00001) {
        QByteArray mantissa = digits.left(1);
        if (digits.size() > 1)
            mantissa += "." + digits.mid(1);
        return sign + mantissa + "E" + (exponent < 0 ? "-" : "+") + QByteArray::number(std::abs(exponent));
    }
    // Fixed form with leading zeros: 0.125 (exponent -1) gives "0." + "" + "125" = "0.125", and
    // 0.0005 (exponent -4) gives "0.0005".
    if (exponent < 0)
        return sign + "0." + QByteArray(-exponent - 1, '0') + digits;
    // A whole number whose digits all come before the point: 1500 gives digits "15" and exponent
    // 3, padded to "1500".
    if (digits.size() <= exponent + 1)
        return sign + digits + QByteArray(exponent + 1 - digits.size(), '0');
    // Otherwise the point falls after exponent + 1 digits: 12.5 gives digits "125" and exponent 1,
    // so "12.5".
    return sign + digits.left(exponent + 1) + "." + digits.mid(exponent + 1);
}

bool parseDecimal(const QByteArray& line, double& value)
{
    // The default locale is the system's, so a file written with "." reads on a comma locale once
    // the points are swapped. Because of the swap, a "," also counts as the separator there. Group
    // separators are refused, so on a "." locale "1,000" fails instead of reading as 1000.
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    QString text = QString::fromLatin1(line).trimmed();
    text.replace(QLatin1Char('.'), locale.decimalPoint());
    bool ok = false;
    const double parsed = locale.toDouble(text, &ok);
    // Texts such as "inf" that convert to a non-finite value are refused, so no such value reaches
    // a field.
    if (!ok || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

bool parseInteger(const QByteArray& line, int& value)
{
    // Only spaces are skipped, not tabs. Trailing blanks make the line fail, because every
    // remaining character must be a digit.
    qsizetype at = 0;
    while (at < line.size() && line[at] == ' ')
        ++at;
    bool negative = false;
    // One sign at most; "--5" fails at the digit check.
    if (at < line.size() && (line[at] == '-' || line[at] == '+'))
        negative = line[at++] == '-';
    int base = 10;
    // "$" or "0x"/"0X" switches to hexadecimal, so "-$1F" reads as -31.
    if (at < line.size() && line[at] == '$') {
        base = 16;
        ++at;
    } else if (line.mid(at, 2).toLower() == "0x") {
        base = 16;
        at += 2;
    }
    const QByteArray digits = line.mid(at);
    const auto isDigit = [base](char c) { return base == 16 ? std::isxdigit(uchar(c)) : std::isdigit(uchar(c)); };
    // An empty digit part ("", "-" or "$" alone) fails, so a missing line never reads as an
    // integer.
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), isDigit))
        return false;
    bool ok = false;
    // The conversion still fails when the digits overflow 64 bits.
    const qlonglong magnitude = digits.toLongLong(&ok, base);
    if (!ok)
        return false;
    const qlonglong signedValue = negative ? -magnitude : magnitude;
    // Values outside the int range are refused, not wrapped.
    if (signedValue < std::numeric_limits<int>::min() || signedValue > std::numeric_limits<int>::max())
        return false;
    value = int(signedValue);
    return true;
}

int sliderPosition(double value)
{
    // nearbyint follows the current rounding mode, which is round-half-to-even unless changed:
    // 0.125 gives 12.5, then 12; 0.375 gives 37.5, then 38.
    const double scaled = std::nearbyint(value * 100); // the default rounding: halves to even
    // The clamp comes before the cast because converting an out-of-range double to int is
    // undefined.
    return int(std::clamp(scaled, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

} // namespace profile_numbers

namespace {

using namespace profile_numbers;

const char* const kCrLf = "\r\n";

// One line's reading rule: false when the line must hold a number and does not.
using LineRule = std::function<bool(const QByteArray&, SceneProfile&)>;

// Values outside low..high are clamped, not refused: a zoom factor line "150" reads as 100.
LineRule decimalInto(double SceneProfile::*field, double low, double high)
{
    return [=](const QByteArray& line, SceneProfile& profile) {
        double value = 0;
        if (!parseDecimal(line, value))
            return false;
        profile.*field = std::clamp(value, low, high);
        return true;
    };
}

LineRule integerInto(int SceneProfile::*field, int low, int high)
{
    return [=](const QByteArray& line, SceneProfile& profile) {
        int value = 0;
        if (!parseInteger(line, value))
            return false;
        profile.*field = std::clamp(value, low, high);
        return true;
    };
}

// The line holds the slider position divided by 100: "0.5" gives position 50. The range is checked
// only after rounding.
LineRule sliderInto(int SceneProfile::*field, int high)
{
    return [=](const QByteArray& line, SceneProfile& profile) {
        double value = 0;
        if (!parseDecimal(line, value))
            return false;
        profile.*field = std::clamp(sliderPosition(value), 0, high);
        return true;
    };
}

// Accepts any line, including one past the end of a short file, so these positions never stop a
// read.
bool ignored(const QByteArray&, SceneProfile&) { return true; }

// Only the exact text "1" turns panning on. " 1", "2" or a missing line turn it off, and this line
// never fails.
bool readZoomPanning(const QByteArray& line, SceneProfile& profile)
{
    profile.zoomPanning = line == "1";
    return true;
}

// Taken as Latin-1 without trimming; a missing line leaves the texture empty.
bool readEntityTexture(const QByteArray& line, SceneProfile& profile)
{
    profile.entityTexture = QString::fromLatin1(line);
    return true;
}

bool readFogMode(const QByteArray& line, SceneProfile& profile)
{
    int entry = 0;
    if (!parseInteger(line, entry))
        return false;
    // The rule can fail, so a missing or non-numeric fog line stops the read here.
    profile.fogMode = entry >= 1 ? FogMode::Linear : FogMode::None; // -1, 0 and below: "No fog"
    return true;
}

bool readTextureFlag(const QByteArray& line, SceneProfile& profile)
{
    int flag = 0;
    if (!parseInteger(line, flag))
        return false;
    if (const std::optional<TextureFlag> entry = textureFlagOfValue(flag))
        profile.textureFlag = *entry; // any other value leaves the entry as it was
    return true;
}

// Writes the list value of the entry, not its position: Masked, entry 3, writes "4". The "-1"
// after the switch is reached only by a value outside the six entries.
QByteArray textureFlagValue(TextureFlag flag)
{
    switch (flag) {
    case TextureFlag::Standard: return "0";
    case TextureFlag::Colour: return "1";
    case TextureFlag::Alpha: return "2";
    case TextureFlag::Masked: return "4";
    case TextureFlag::Mipmapped: return "8";
    case TextureFlag::SphericalReflection: return "64";
    }
    return "-1";
}

const QList<LineRule>& lineRules()
{
    // Entry i reads line i + 1; the 21 entries must match the order of the lines in
    // sceneProfileBytes. The table is built once, on first use.
    static const QList<LineRule> rules = {
        decimalInto(&SceneProfile::zoomFactor, 0, 100),
        readZoomPanning,
        decimalInto(&SceneProfile::zoomPanSpeed, 0, 100),
        decimalInto(&SceneProfile::topSpeed, 0, 100),
        integerInto(&SceneProfile::brightness, 0, 1000),
        integerInto(&SceneProfile::spheres, 0, 100),
        integerInto(&SceneProfile::segments, 0, 100),
        sliderInto(&SceneProfile::shiny, 100),
        readEntityTexture,
        ignored, // wall texture: always the one wall picture
        readFogMode,
        integerInto(&SceneProfile::fogRed, 0, 255),
        integerInto(&SceneProfile::fogGreen, 0, 255),
        integerInto(&SceneProfile::fogBlue, 0, 255),
        sliderInto(&SceneProfile::fogRange, 10),
        readTextureFlag,
        ignored,
        ignored,
        integerInto(&SceneProfile::maxBlocks, 0, 100),
        ignored,
        integerInto(&SceneProfile::backSegments, 0, 100),
    };
    return rules;
}

QList<QByteArray> fileLines(const QByteArray& bytes)
{
    // "a\r\nb\r\n" splits to "a\r", "b\r" and "", then becomes "a", "b". Bare LF endings read the
    // same way, and empty bytes give no lines.
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the end of the last line, not a line of its own
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

} // namespace

std::optional<TextureFlag> textureFlagOfValue(int value)
{
    switch (value) {
    case 0: return TextureFlag::Standard;
    case 1: return TextureFlag::Colour;
    case 2: return TextureFlag::Alpha;
    case 4: return TextureFlag::Masked;
    case 8: return TextureFlag::Mipmapped;
    // 65 maps to the same entry as 64, so writing the profile back turns 65 into "64".
    case 64:
    case 65: return TextureFlag::SphericalReflection;
    default: return std::nullopt;
    }
}

QByteArray sceneProfileBytes(const SceneProfile& profile)
{
    const QList<QByteArray> lines = {
        formatDecimal(profile.zoomFactor),
        profile.zoomPanning ? "1" : "0",
        formatDecimal(profile.zoomPanSpeed),
        formatDecimal(profile.topSpeed),
        QByteArray::number(profile.brightness),
        QByteArray::number(profile.spheres),
        QByteArray::number(profile.segments),
        formatDecimal(profile.shiny / 100.0),
        profile.entityTexture.toLatin1(),
        kWallTextureName,
        profile.fogMode == FogMode::Linear ? "1" : "-1",
        QByteArray::number(profile.fogRed),
        QByteArray::number(profile.fogGreen),
        QByteArray::number(profile.fogBlue),
        formatDecimal(profile.fogRange / 100.0),
        textureFlagValue(profile.textureFlag),
        "1",
        "1",
        QByteArray::number(profile.maxBlocks),
        "2000",
        QByteArray::number(profile.backSegments),
    };
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + kCrLf;
    return bytes;
}

SceneProfileReadResult readSceneProfileBytes(const QByteArray& bytes, SceneProfile& profile)
{
    const QList<QByteArray> lines = fileLines(bytes);
    const QList<LineRule>& rules = lineRules();
    for (int index = 0; index < rules.size(); ++index) {
        // A line past the end reads as empty: skipped and text lines accept it, number lines fail,
        // so a short file stops at its first missing number line.
        const QByteArray line = index < lines.size() ? lines[index] : QByteArray();
        // The fields of the lines before this one have already been changed in `profile`.
        if (!rules[index](line, profile))
            return {false, index + 1, QStringLiteral("line %1 is not a number: \"%2\"")
                                          .arg(index + 1).arg(QString::fromLatin1(line))};
    }
    return {};
}

SceneProfileReadResult ReadSceneProfile(const QString& path, SceneProfile& profile)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {false, 0, QStringLiteral("cannot open %1: %2").arg(path, file.errorString())};
    return readSceneProfileBytes(file.readAll(), profile);
}

bool WriteSceneProfile(const QString& path, const SceneProfile& profile)
{
    // QSaveFile writes to a temporary file and commit renames it over `path`. Returning before
    // commit discards the temporary file and leaves the old profile as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = sceneProfileBytes(profile);
    // A short write counts as a failure, so a partial profile is never committed.
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}
