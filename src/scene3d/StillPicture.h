#pragma once

#include <QImage>

// The still picture a 3D saver shows in a preview: large silver letters "3D" on a
// multicoloured ground, 152 x 112 pixels, drawn by the program itself.
inline constexpr int kStillPictureWidth = 152;
inline constexpr int kStillPictureHeight = 112;

QImage stillPicture3D();
