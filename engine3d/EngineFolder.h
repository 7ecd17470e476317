#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <random>

#include "scene3d/RunSettings.h"
#include "scene3d/SceneProfile.h"

// Everything the engine reads from its working folder, with a sensible stand-in for each
// part that is missing or unreadable and one line in `problems` for each stand-in.
struct EngineInput {
    RunSettings settings;
    int sceneIndex = 0;        // the scene drawn: the random scene resolved to a named one
    SceneProfile profile;
    QList<QImage> pictures;    // never empty
    QImage wall;               // textures/‹line 10›
    QImage entity;             // textures/‹line 9›; null when the profile names none
    QStringList problems;
};

// `folder` is the working folder; `programFolder` holds the profiles and textures the program
// ships, read where the working folder lacks one.
EngineInput readEngineFolder(const QString& folder, const QString& programFolder, std::mt19937& random);

// The scene a random choice gives: any scene of the catalogue but the random one itself and
// the user's own.
int randomNamedScene(std::mt19937& random);
