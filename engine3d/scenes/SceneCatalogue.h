#pragma once

#include <memory>

#include "scenes/Scene.h"

// The scene of a scene index (0 to 16; the random scene is resolved before this).
std::unique_ptr<Scene> makeScene(int sceneIndex);

std::unique_ptr<Scene> makePrestidigitation();
std::unique_ptr<Scene> makeWindFlags();
std::unique_ptr<Scene> makeSpectrumAnalysis();
std::unique_ptr<Scene> makeDiscotheque();
std::unique_ptr<Scene> makeCollisions();
std::unique_ptr<Scene> makeHypnosis();
std::unique_ptr<Scene> makeAnotherDimensions();
std::unique_ptr<Scene> makeInVolcano();
std::unique_ptr<Scene> makeMayaGrotto();
std::unique_ptr<Scene> makeScorchingSun();
std::unique_ptr<Scene> makeMagicGlass();
std::unique_ptr<Scene> makeEveningParty();
std::unique_ptr<Scene> makeBlackHole();
std::unique_ptr<Scene> makeSpiritRoom();
std::unique_ptr<Scene> makeEmptySpace();
std::unique_ptr<Scene> makeCustomScene();
