#pragma once

#include <QString>

#include "platform/pictures/PictureLoader.h"

namespace textures {

// Loads one entry of the texture list, decoded no larger than the 512 x 512 canvas needs.
pictures::LoadedPicture loadEntry(const QString& source);

} // namespace textures
