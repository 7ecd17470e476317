#pragma once

#include <memory>

#include <QImage>

#include "project/SceneCatalogue.h"
#include "scenes/Scene.h"

// The engine's columns of a scene catalogue row.
struct SceneMaking {
    std::unique_ptr<Scene> (*make)() = nullptr; // none for the random scene
    QImage (*drawTexture)() = nullptr;          // the texture the row's profile names; none where it names none
};

// The makers the rows name, each defined in its scene's file.
#define SCENE(index, name, profileFile, make, drawTexture, ...) std::unique_ptr<Scene> make();
#define RANDOM_SCENE(index, name)
#include "project/SceneCatalogue.def"
#undef SCENE
#undef RANDOM_SCENE

// The engine's columns of row `sceneIndex`; empty ones outside the catalogue.
SceneMaking sceneMaking(int sceneIndex);

// The scene of a scene index (the random scene is resolved before this); the custom scene
// for an index without a scene of its own.
std::unique_ptr<Scene> makeScene(int sceneIndex);
