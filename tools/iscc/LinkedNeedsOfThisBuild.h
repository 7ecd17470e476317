#pragma once

#include "setupcommon/SaverNeeds.h"

// The library packages this build's saver files and installer link, with their least versions,
// as dpkg-shlibdeps found them when the program was built.
setup::LinkedNeeds linkedNeedsOfThisBuild();
