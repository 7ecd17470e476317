#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

#include "project/SceneCatalogue.h"

// The 3D run settings `3dtemp.dat`: seven lines, CR LF after each, that the program
// writes into the 3D engine's folder and the engine reads at start.

struct RunSettings {
    int screenWidth = 0;       // line 1: the primary screen when written
    int screenHeight = 0;      // line 2
    int screenModeIndex = 0;   // line 3, 0..28
    bool cameraChange = false; // line 4: space moves the camera
    QString transitionsSpeed = QStringLiteral("30"); // line 5, the speed field's text unchanged
    int sceneIndex = 0;        // line 6: a row of the scene catalogue
    int textureCount = 0;      // line 7: temp_photos/1.jpg .. ‹count›.jpg

    bool operator==(const RunSettings&) const = default;
};

inline constexpr char kRunSettingsFileName[] = "3dtemp.dat";
inline constexpr int kScreenModeCount = 29;

// The screen mode of line 3: a resolution and colour depth, or the screen's own mode.
struct ScreenMode {
    QSize size;        // empty for "Default system mode"
    int bitsPerPixel = 0; // 16 or 32; 0 for "Default system mode"
    bool systemDefault() const { return size.isEmpty(); }
};
ScreenMode screenModeOf(int index); // indexes outside 0..28 give the default mode

QByteArray runSettingsBytes(const RunSettings& settings);
// Writes the whole file under a temporary name and renames it over `path`; false on failure.
bool writeRunSettings(const QString& path, const RunSettings& settings);

// The settings as the engine takes them: every line that is missing, not a number or out
// of range keeps the default above (the screen size then 0 x 0: the screen's own), with one
// line in `problems` saying so.
struct RunSettingsRead {
    RunSettings settings;
    QStringList problems;
};
RunSettingsRead readRunSettingsBytes(const QByteArray& bytes);
RunSettingsRead readRunSettings(const QString& path);

// The transition speed in inches per second; the default 30 where the text is no positive number.
double transitionsSpeedValue(const QString& text, bool* ok = nullptr);
