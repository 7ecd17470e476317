/*
 * Turns each picture of a texture list into a 512 x 512 JPEG. The picture is stretched over one
 * shared canvas, the Magic glass scene gets black corners, and the canvas is saved under the
 * picture's position in the list. prepareAll drives finishEntry in list order, and finishEntry
 * draws, cuts and saves. prepareEntry does the same for one source, which it loads on the spot.
 */
#include "scene3d/TexturePreparation.h"

#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

#include "scene3d/PictureQueue.h"
#include "scene3d/TextureDecode.h"

namespace textures {

QImage freshCanvas()
{
    // RGB888 is the same 24-bit format that saveTexture writes.
    QImage canvas(kSide, kSide, QImage::Format_RGB888);
    canvas.fill(Qt::white);
    return canvas;
}

void drawStretched(QImage& canvas, const QImage& picture)
{
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(canvas.rect(), picture);
}

// Each line of the cut is a diagonal of slope 1 or -1, which paints exactly one pixel a
// column: the painted set is the union of the triangles these conditions describe.
bool inMagicGlassCorner(int x, int y)
{
    // Example: (100, 50) has x + y = 150 and is painted, while (300, 212) fits none of the four
    // conditions and keeps its picture.
    const bool topLeft = x + y <= 200 && x + y > 0;
    const bool bottomRight = x + y >= 924;
    const bool topRight = x - y >= 312;
    const bool bottomLeft = y - x >= 362;
    return topLeft || bottomRight || topRight || bottomLeft;
}

void cutMagicGlassCorners(QImage& canvas)
{
    const QRgb black = qRgb(0, 0, 0);
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (inMagicGlassCorner(x, y))
                canvas.setPixel(x, y, black);
}

int jpegQuality(int sceneIndex) { return sceneIndex == kMagicGlassScene ? 100 : 90; }

QString preparedFileName(int position) { return QString::number(position) + QStringLiteral(".jpg"); }

bool saveTexture(const QImage& canvas, const QString& path, int quality)
{
    // QSaveFile writes to a temporary file and replaces `path` only at commit, so a failed write
    // returns false and leaves any earlier file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, "jpeg");
    writer.setQuality(quality);
    writer.setOptimizedWrite(false);
    writer.setProgressiveScanWrite(false);
    if (!writer.write(canvas.convertToFormat(QImage::Format_RGB888)))
        return false;
    return file.commit();
}

QString finishEntry(QImage& canvas, const pictures::LoadedPicture& loaded, int sceneIndex, const QString& target)
{
    if (!loaded.ok())
        return loaded.error;
    // The canvas keeps this drawing even when the save below fails, and the next entry is drawn
    // over it.
    drawStretched(canvas, loaded.image);
    if (sceneIndex == kMagicGlassScene)
        cutMagicGlassCorners(canvas);
    if (!saveTexture(canvas, target, jpegQuality(sceneIndex)))
        return QStringLiteral("The texture %1 could not be written.").arg(target);
    return {};
}

QString prepareEntry(QImage& canvas, const QString& source, int sceneIndex, const QString& target)
{
    return finishEntry(canvas, loadEntry(source), sceneIndex, target);
}

QString prepareAll(QImage& canvas, const QStringList& sources, int sceneIndex, const QString& folder,
                   const std::function<bool(int)>& prepared)
{
    PictureQueue queue(sources);
    for (int i = 0; i < sources.size(); ++i) {
        // Files are numbered from 1, so the first source becomes 1.jpg and the twelfth becomes
        // 12.jpg.
        const QString error = finishEntry(canvas, queue.take(i), sceneIndex, folder + u'/' + preparedFileName(i + 1));
        if (!error.isEmpty())
            return error;
        // A stop asked for by `prepared` also returns an empty string, the same as a run that
        // wrote every entry.
        if (prepared && !prepared(i))
            break;
    }
    return {};
}

} // namespace textures
