#pragma once

#include <memory>

#include "saver/players/SaverPlayer.h"

// The player of a kind for one more screen of a full-screen run: it plays the same project
// anew on that screen's own stage, at that screen's size. None for the kinds whose players
// cannot yet play twice at once (Flash, video and 3D): their other screens show a scaled copy
// of the first screen instead.
std::unique_ptr<SaverPlayer> makeOtherScreenPlayer(SaverKind kind, const SaverStage& stage, const Project& project);
