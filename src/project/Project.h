#pragma once

#include <QString>
#include <QStringList>

#include "project/SceneCatalogue.h"
#include "project/ShowOptions.h"
#include "transitions/EffectTable.h"

// Every value of a screensaver project. Number fields are kept as the text
// their control shows, exactly as the project file stores them.
struct Project {
    // Slide show
    QStringList Slides;
    int SlideOrder = 0;               // 0 "In order", any other value "Random"
    bool StretchToScreen = true;
    QString SlideBackground = QStringLiteral("clBlack");
    QString SlideInterval = QStringLiteral("600");     // hundredths of a second
    QString EffectDuration = QStringLiteral("1500");   // milliseconds
    QString SpareEffectSpeed = QStringLiteral("800");
    QString SlideEffectSize = QStringLiteral("8");
    effects::Selection EffectSelection = effects::defaultSelection();
    ShowOptions Show; // kept in the file's own section, after the classic lines

    // Music, shared by every kind of saver
    QStringList Music;
    bool MusicRestart = true;

    // 3D saver
    QStringList Textures;
    bool CameraChange = true;
    int ResolutionIndex = 0;          // -1: no entry chosen
    QString TransitionsSpeed = QStringLiteral("30");
    int SceneIndex = 0;               // -1: no entry chosen

    // Flash saver
    QString SwfPath;
    bool FlashRestart = true;
    bool FlashPopupMenu = true;
    int FlashQuality = 0;             // -1: no entry chosen

    // Video saver
    QString VideoPath;
    bool VideoRestart = true;

    bool operator==(const Project&) const = default;
};

// Ranges of the choice boxes and spin edits.
namespace projectlimits {
constexpr int LastResolutionIndex = 28;
constexpr int LastSceneIndex = kSceneCount - 1;
constexpr int LastFlashQuality = 1;

struct SpinRange {
    int minimum;
    int maximum;
    int step;
};
constexpr SpinRange SlideInterval{80, 100000, 5};
constexpr SpinRange EffectDuration{0, 100000, 10};
constexpr SpinRange TransitionsSpeed{1, 100000, 1};
constexpr SpinRange PanZoomAmount{1, 50, 1}; // percent
} // namespace projectlimits
