#pragma once

// Makes sure every registered picture format has its decoder: the metafile
// formats are drawn by our own player. Called once at start.
namespace platform {
void registerPictureDecoders();
}
