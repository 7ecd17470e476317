#pragma once

#include <QImage>

// What the engine shows in place of a picture it cannot read: a drawn card, so the scene
// keeps its shape and the gap is plain to see.
QImage standInPicture();
