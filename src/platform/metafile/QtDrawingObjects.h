#pragma once

#include <QBrush>
#include <QFont>
#include <QPen>
#include <QTransform>

#include "platform/metafile/GdiObjects.h"

// GDI pens, brushes and fonts as Qt draws them.
namespace metafile {

// Average length of one logical unit in output pixels.
double averageScale(const QTransform& toOutput);

// `toOutput` maps logical units to output pixels. Pens thinner than an output
// pixel are drawn one pixel wide, as GDI never draws a line thinner than that.
// `dashesAllowed` false draws dashed pens solid (used for shapes so large that
// dashing them would take very long).
QPen toQPen(const PenSpec& spec, const QTransform& toOutput, double miterLimit, bool dashesAllowed);

// Hatches are in output pixels; pattern brushes are laid from the output origin.
QBrush toQBrush(const BrushSpec& spec, const QTransform& toOutput);

// Family, weight and style; the size is set by whoever draws with it.
QFont toQFont(const FontSpec& spec);

} // namespace metafile
