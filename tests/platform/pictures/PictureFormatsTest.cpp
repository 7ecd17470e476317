/*
 * Checks the picture format table: the text and order of the open-dialog filter, lookup of a
 * format from a path's extension in any case, and the per-extension decoder registry for formats
 * that have no built-in decoder. The registry outlives each test, so the metafile test removes
 * what it installs.
 */
#include "platform/pictures/PictureFormats.h"

#include <gtest/gtest.h>

using namespace pictures;

namespace {

// The "All" entry joins every pattern in table order. The single string is the same list joined by
// ";;", the separator Qt file dialogs split on.
TEST(PictureFormats, DialogFilterListsAllFirstThenEachFormatInOrder)
{
    const QStringList expected = {
        "All (*.tif *.tiff *.jpg *.jpeg *.png *.tga *.afi *.vst *.pcx *.pcc *.dcx *.bmp *.ico *.wmf *.emf *.heic *.heif *.avif *.webp)",
        "TIFF file (*.tif *.tiff)",
        "JPEG image (*.jpg *.jpeg)",
        "Portable Network Graphic (*.png)",
        "Truevision Targa (*.tga *.afi)",
        "Truevision Vista (*.vst)",
        "ZSoft PC Paintbrush (*.pcx *.pcc)",
        "DCX file (*.dcx)",
        "Bitmap file (*.bmp)",
        "Windows icon (*.ico)",
        "Windows meta file (*.wmf)",
        "Enhanced meta file (*.emf)",
        "HEIF image (*.heic *.heif)",
        "AVIF image (*.avif)",
        "WebP image (*.webp)",
    };
    EXPECT_EQ(pictureDialogFilters(), expected);
    EXPECT_EQ(pictureDialogFilter(), expected.join(";;"));
    // GIF must appear in no entry, in any case.
    EXPECT_FALSE(pictureDialogFilter().contains("gif", Qt::CaseInsensitive));
}

TEST(PictureFormats, FindsTheFormatByExtensionInAnyCase)
{
    const struct {
        const char* path;
        const char* description;
    } cases[] = {
        {"/photos/Sea.JPG", "JPEG image"},
        {"/photos/sea.jpeg", "JPEG image"},
        {"scan.TiFf", "TIFF file"},
        {"old.pcc", "ZSoft PC Paintbrush"},
        {"fax.DCX", "DCX file"},
        {"render.AFI", "Truevision Targa"},
        {"render.vst", "Truevision Vista"},
        {"drawing.emf", "Enhanced meta file"},
        {"/DCIM/IMG_0001.HEIC", "HEIF image"},
        {"still.heif", "HEIF image"},
        {"photo.avif", "AVIF image"},
        {"banner.WebP", "WebP image"},
        {"/photos.jpg/notes.txt", nullptr},
        {"anim.gif", nullptr},
        {"/photos/png", nullptr},
        {"archive.png.gz", nullptr},
    };
    // A null description means no format is expected. Only the file name's own last suffix counts,
    // so a folder named photos.jpg, a bare name png and a trailing .gz all find nothing.
    for (const auto& c : cases) {
        const PictureFormat* format = findPictureFormat(QString::fromUtf8(c.path));
        if (!c.description) {
            EXPECT_EQ(format, nullptr) << c.path;
            continue;
        }
        // ASSERT ends this test before a null format would be dereferenced.
        ASSERT_NE(format, nullptr) << c.path;
        EXPECT_EQ(format->description, QString::fromUtf8(c.description)) << c.path;
    }
}

TEST(PictureFormats, MetafilesHaveNoDecoderUntilOneIsRegistered)
{
    const PictureFormat& wmf = *findPictureFormat("a.wmf");
    EXPECT_FALSE(decoderFor(wmf));
    EXPECT_TRUE(decoderFor(*findPictureFormat("a.png")));

    // The extension is given with a dot and in capitals and still registers for wmf.
    ASSERT_TRUE(registerDecoder(".WMF", [](const QByteArray&, QSize, QString*) { return QImage(3, 2, QImage::Format_RGB32); }));
    ASSERT_TRUE(decoderFor(wmf));
    QString error;
    EXPECT_EQ(decoderFor(wmf)({}, {}, &error).size(), QSize(3, 2));
    EXPECT_FALSE(decoderFor(*findPictureFormat("a.emf"))) << "each metafile format registers on its own";

    // Registering an empty function succeeds and removes the decoder, so wmf ends up as it started
    // for later tests.
    EXPECT_TRUE(registerDecoder("wmf", {}));
    EXPECT_FALSE(decoderFor(wmf));
}

TEST(PictureFormats, RegisteringAnUnknownExtensionFails)
{
    const auto decoder = [](const QByteArray&, QSize, QString*) { return QImage(); };
    // Only extensions in the format table are accepted, so both gif and the empty string are
    // refused.
    EXPECT_FALSE(registerDecoder("gif", decoder));
    EXPECT_FALSE(registerDecoder("", decoder));
}

} // namespace
