#include "scenes/SceneCatalogue.h"

std::unique_ptr<Scene> makeScene(int sceneIndex)
{
    switch (sceneIndex) {
    case 0: return makePrestidigitation();
    case 1: return makeWindFlags();
    case 2: return makeSpectrumAnalysis();
    case 3: return makeDiscotheque();
    case 4: return makeCollisions();
    case 5: return makeHypnosis();
    case 6: return makeAnotherDimensions();
    case 7: return makeInVolcano();
    case 8: return makeMayaGrotto();
    case 9: return makeScorchingSun();
    case 10: return makeMagicGlass();
    case 12: return makeEveningParty();
    case 13: return makeBlackHole();
    case 14: return makeSpiritRoom();
    case 15: return makeEmptySpace();
    default: return makeCustomScene();
    }
}
