#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A 3D scene profile (".pro"): 21 lines, CR LF after each, a line's meaning is its
// position. The values are held as the scene editor's controls hold them: sliders as
// whole positions, lists as entry numbers, each clamped to its control's range.

enum class FogMode { None = 0, Linear = 1 }; // entries of the "Fog Mode" list

// Entries of the "Texture Flag" list, in list order.
enum class TextureFlag { Standard = 0, Colour = 1, Alpha = 2, Masked = 3, Mipmapped = 4, SphericalReflection = 5 };

struct SceneProfile {
    double zoomFactor = 1;        // line 1, 0..100
    bool zoomPanning = false;     // line 2
    double zoomPanSpeed = 1;      // line 3, 0..100
    double topSpeed = 1;          // line 4, 0..100
    int brightness = 500;         // line 5, 0..1000
    int spheres = 10;             // line 6, 0..100
    int segments = 16;            // line 7, 0..100
    int shiny = 50;               // line 8 × 100, 0..100
    QString entityTexture;        // line 9, held as read
    FogMode fogMode = FogMode::None; // line 11
    int fogRed = 0;               // lines 12-14, 0..255
    int fogGreen = 0;
    int fogBlue = 0;
    int fogRange = 0;             // line 15 × 100, 0..10
    TextureFlag textureFlag = TextureFlag::Standard; // line 16
    int maxBlocks = 10;           // line 19, 0..100
    int backSegments = 10;        // line 21, 0..100

    bool operator==(const SceneProfile&) const = default;
};

// The "Texture Flag" entry that the value of line 16 selects (65 as well as 64 selects
// "Spherical Reflection"); none for any other value.
std::optional<TextureFlag> textureFlagOfValue(int value);

// Every profile names this wall picture in line 10.
inline constexpr char kWallTextureName[] = "mytexture.jpg";

struct SceneProfileReadResult {
    bool ok = true;
    int line = 0;    // the line that stopped the read (1-based), 0 when the file could not be opened
    QString reason;
};

// The 21 lines of `profile`, each ended by CR LF.
QByteArray sceneProfileBytes(const SceneProfile& profile);

// Reads the lines in order into `profile`; a read stops at the first number line that
// does not convert (an empty line past the end of a short file included): the values
// before it keep their new values, those after it keep what `profile` held.
SceneProfileReadResult readSceneProfileBytes(const QByteArray& bytes, SceneProfile& profile);
SceneProfileReadResult ReadSceneProfile(const QString& path, SceneProfile& profile);

// Writes the whole file under a temporary name and renames it over `path`, so a failed
// write leaves an earlier profile whole. Returns false when the file could not be written.
bool WriteSceneProfile(const QString& path, const SceneProfile& profile);

// The number rules of the profile lines, shared with whoever else reads or writes them.
namespace profile_numbers {
// Shortest general form with at most 15 significant digits, "." as separator,
// exponent form (1E-6) below 0.00001.
QByteArray formatDecimal(double value);
// Every "." becomes the locale's separator, then the locale's rules convert the line.
bool parseDecimal(const QByteArray& line, double& value);
// Leading blanks, an optional sign, decimal digits or hexadecimal after "$" or "0x".
bool parseInteger(const QByteArray& line, int& value);
// value × 100 rounded to the nearest whole number, halves to the even neighbour.
int sliderPosition(double value);
} // namespace profile_numbers
