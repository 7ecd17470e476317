#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

#include "platform/pictures/PictureLoader.h"

#include "project/SceneCatalogue.h"

// Prepared textures: every picture of the texture list drawn onto one 512 x 512 canvas,
// stretched, and saved as ‹n›.jpg in the engine folder's temp_photos.
namespace textures {

inline constexpr int kSide = 512;
inline constexpr int kMagicGlassScene = sceneIndexNamed("Magic glass");
inline constexpr char kPreparedFolderName[] = "temp_photos";

// The canvas every run draws on: white at first, and never cleared between entries, so a
// picture with transparent areas shows the texture drawn before it through them.
QImage freshCanvas();

// Stretches `picture` over the whole canvas, scaling width and height independently.
void drawStretched(QImage& canvas, const QImage& picture);

// Paints the four black corner triangles of the "Magic glass" scene: the lines from (0, i) to
// (i, 0) for i = 0..200 and 924..1024, from (512, i) to (512 - i, 0) for i = 0..200 and from
// (i, 512) to (0, 512 - i) for i = 0..150, each with both end points.
void cutMagicGlassCorners(QImage& canvas);
// Whether the corner cut paints the pixel (x, y) of the canvas.
bool inMagicGlassCorner(int x, int y);

// 100 for "Magic glass", 90 for every other scene.
int jpegQuality(int sceneIndex);

// ‹n›.jpg, n counted from 1 without leading zeros.
QString preparedFileName(int position);

// Saves the canvas as a baseline 24-bit colour JPEG; false when the file cannot be written.
bool saveTexture(const QImage& canvas, const QString& path, int quality);

// Finishes one entry whose picture has been loaded: stretches it over the canvas, cuts the
// corners for "Magic glass" and saves the canvas as `target`. Empty on success; otherwise a
// sentence naming the file and what went wrong, and nothing is saved.
QString finishEntry(QImage& canvas, const pictures::LoadedPicture& loaded, int sceneIndex, const QString& target);

// Prepares one entry: loads `source` (decoded no larger than needed), stretches it over the
// canvas, cuts the corners for "Magic glass" and saves the canvas as `target`. Empty on
// success; otherwise a sentence naming the file and what went wrong, and nothing is saved.
QString prepareEntry(QImage& canvas, const QString& source, int sceneIndex, const QString& target);

// Prepares every entry of `sources` into ‹folder›/‹n›.jpg, in order, stopping at the first
// failure, whose sentence it returns (empty when all were written). The pictures are decoded
// ahead by a PictureQueue; the canvas is drawn on and saved in list order on the calling thread.
// `prepared`, when given, hears of each entry written (its index from 0) and may stop the run
// by returning false.
QString prepareAll(QImage& canvas, const QStringList& sources, int sceneIndex, const QString& folder,
                   const std::function<bool(int)>& prepared = {});

} // namespace textures
