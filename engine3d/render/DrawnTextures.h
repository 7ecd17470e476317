#pragma once

#include <QImage>

// Pictures the engine draws itself: the wall and entity textures the program ships (the build
// writes them into `textures`) and the scenes' own surfaces.
namespace drawn {

QImage wallTiles();  // the default wall picture, 256 × 256
QImage topHat();     // black felt with a red band
QImage flagPole();   // brushed metal
QImage meterBars();  // a level meter: green to red in lit segments
QImage mirrorFacets();
QImage marble();
QImage hypnoticSpiral();
QImage neonGrid();
QImage lava();
QImage carvedStone();
QImage sunSurface();
QImage canopyStripes();
QImage accretionDisc();
QImage basalt();
QImage cloudySky();

} // namespace drawn
