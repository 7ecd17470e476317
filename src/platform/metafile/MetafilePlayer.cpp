/*
 * Picks the format from the leading bytes, opens the file and renders it into a white RGB32 image.
 * render first takes the file's own layout. When that has no usable frame, it plays the records
 * once into a QPicture only to find where the drawing lands. It then sizes the output from the
 * natural size and the target, maps the frame onto the whole image, and plays the records again
 * through a GdiCanvas. Every failure returns a null image with the message passed to setError;
 * success clears the message.
 */
#include "platform/metafile/MetafilePlayer.h"

#include <cmath>

#include <QPainter>
#include <QPicture>

#include "platform/metafile/EmfFile.h"
#include "platform/metafile/WmfFile.h"

namespace metafile {

namespace {

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// For files that do not say how large their picture is: where the drawing lands.
template <typename File>
QRectF measureDrawing(const File& file)
{
    // A QPicture only records paint commands and tracks their bounding rectangle, so nothing is
    // rasterised here; the empty frame is handed to initialState.
    QPicture picture;
    {
        // The inner scope destroys the painter, which ends the recording before boundingRect is
        // read.
        QPainter painter(&picture);
        GdiCanvas canvas(painter, QTransform(), file.initialState(QRectF()));
        file.play(canvas);
    }
    return QRectF(picture.boundingRect());
}

QSize outputSize(QSizeF natural, QSize target)
{
    double width = natural.width(), height = natural.height();
    // Fits inside the target keeping the aspect ratio; e.g. natural 400×300 with target 200×200
    // gives scales 0.5 and 0.667, so 0.5 wins and the result is 200×150.
    if (!target.isEmpty()) {
        const double scale = std::min(target.width() / width, target.height() / height);
        width *= scale;
        height *= scale;
    }
    // Applied after the target scaling, so even a large target is capped; e.g. 16384×4096 scales
    // by 0.5 to 8192×2048.
    if (width > MaxOutputSide || height > MaxOutputSide) {
        const double scale = std::min(MaxOutputSide / width, MaxOutputSide / height);
        width *= scale;
        height *= scale;
    }
    // The lower bound of 1 keeps a very thin picture from producing a zero-sized image.
    return QSize(qBound(1, int(std::lround(width)), MaxOutputSide), qBound(1, int(std::lround(height)), MaxOutputSide));
}

// GDI raster operations may leave the alpha byte of RGB32 pixels cleared.
void makeOpaque(QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        // Each RGB32 pixel is one 32-bit QRgb, so a scan line can be walked as an array of them.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] |= 0xFF000000u;
    }
}

template <typename File>
QImage render(const File& file, QSize targetSize, QString* error)
{
    PictureLayout layout = file.layout();
    // The file does not say where its picture lies, so the drawing's own extent becomes the frame
    // and the natural size.
    if (!isUsableArea(layout.frame)) {
        layout.frame = measureDrawing(file);
        layout.naturalSize = layout.frame.size();
    }
    if (!isUsableArea(layout.frame)) {
        setError(error, QStringLiteral("The metafile gives no picture size and draws nothing."));
        return {};
    }
    // An empty natural size means the picture is meant to be as large as its frame.
    if (!isUsableArea(QRectF(QPointF(), layout.naturalSize)))
        layout.naturalSize = layout.frame.size();
    const QSize size = outputSize(layout.naturalSize, targetSize);
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull()) {
        setError(error, QStringLiteral("There is not enough memory to draw the metafile."));
        return {};
    }
    image.fill(Qt::white);
    // Moves the frame's top-left to the origin, then stretches the frame over the whole image;
    // e.g. frame at (100,50) of 800×600 into a 400×300 image sends (500,350) to (200,150).
    const QTransform frameToOutput = QTransform::fromTranslate(-layout.frame.x(), -layout.frame.y())
        * QTransform::fromScale(size.width() / layout.frame.width(), size.height() / layout.frame.height());
    {
        QPainter painter(&image);
        GdiCanvas canvas(painter, frameToOutput, file.initialState(layout.frame));
        file.play(canvas);
    }
    makeOpaque(image);
    if (error)
        error->clear();
    return image;
}

} // namespace

QImage renderMetafile(const QByteArray& bytes, QSize targetSize, QString* error)
{
    const ByteView view(bytes);
    QString why;
    if (bytes.isEmpty()) {
        why = QStringLiteral("The metafile is empty.");
    } else if (EmfFile::looksLikeEmf(view)) {
        // A failed open has written its reason into `why`, which then falls through to setError.
        if (const std::optional<EmfFile> emf = EmfFile::open(view, &why))
            return render(*emf, targetSize, error);
    } else if (WmfFile::looksLikeWmf(view)) {
        if (const std::optional<WmfFile> wmf = WmfFile::open(view, &why))
            return render(*wmf, targetSize, error);
    } else {
        why = QStringLiteral("The data is neither a Windows metafile (WMF) nor an enhanced metafile (EMF).");
    }
    setError(error, why);
    return {};
}

} // namespace metafile
