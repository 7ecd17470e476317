#pragma once

#include "transitions/Scene.h"

// The drawing families of the transitions. Each draws one frame of its
// effect for the table's parameters; directions name the way the picture or
// the edge travels ("Wipe down" runs from the top edge downwards, "Cover left"
// slides the new picture in from the right towards the left). "Horizontal" in
// a centred effect's name means a horizontal band, "vertical" a vertical one.
namespace transitions {

using DrawEffect = void (*)(const Scene&, const Params&);

// RectEffects.cpp: rectangles that grow or shrink.
void revealRect(const Scene&, const Params&);   // wipes, wipe rects, centre wipes out, box out
void keepRect(const Scene&, const Params&);     // crops, centre wipes in, box in
void scaleIn(const Scene&, const Params&);      // expands, unsquashes
void scaleOut(const Scene&, const Params&);     // shrinks, squashes
void zoom(const Scene&, const Params&);         // zooms

// SlideEffects.cpp: pictures that move.
void push(const Scene&, const Params&);
void cover(const Scene&, const Params&);
void uncover(const Scene&, const Params&);
void coverCentre(const Scene&, const Params&);
void uncoverCentre(const Scene&, const Params&);
void quadCover(const Scene&, const Params&);
void quadUncover(const Scene&, const Params&);

// FoldEffects.cpp: folding, and the four quadrants scaled.
void fold(const Scene&, const Params&);         // folds and "Quad fold"
void unfold(const Scene&, const Params&);       // unfolds and "Quad unfold"
void quadExpand(const Scene&, const Params&);
void quadShrink(const Scene&, const Params&);
void quadCopies(const Scene&, const Params&);   // "Quad shrink copy", "Quad fold copy"

// PatternEffects.cpp: effects built from stripes and blocks of the effect size.
void blinds(const Scene&, const Params&);
void skipHorizontal(const Scene&, const Params&);
void skipVertical(const Scene&, const Params&);
void skipRectangles(const Scene&, const Params&);
void skipDiagonals(const Scene&, const Params&);
void skipDiagonalSquares(const Scene&, const Params&);
void dissolve(const Scene&, const Params&);
void dissolveBands(const Scene&, const Params&);
void wind(const Scene&, const Params&);
void pour(const Scene&, const Params&);

// ShapeEffects.cpp: edges and shapes computed per row.
void diagonalWipe(const Scene&, const Params&);
void diamondWipe(const Scene&, const Params&);  // "Quad wipe in/out"
void clockWipe(const Scene&, const Params&);
void shape(const Scene&, const Params&);        // stars, parallelogram, lenses
void sawtooth(const Scene&, const Params&);
void spiral(const Scene&, const Params&);

// CutEffects.cpp: whole-frame changes.
void none(const Scene&, const Params&);
void cut(const Scene&, const Params&);
void cutThroughBlack(const Scene&, const Params&);
void fadeThroughBlack(const Scene&, const Params&);

// Shape variants of `shape`.
enum ShapeVariant { StarBurst, BroadStar, Parallelogram, LensUpright, LensLying };

} // namespace transitions
