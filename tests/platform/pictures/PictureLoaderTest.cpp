/*
 * Writes pictures into temporary folders and checks the pixels, sizes and error messages that
 * loadPicture returns. The bytes come from PictureFixtures, from Qt's own writers, or, for HEIF,
 * AVIF and WebP, from external tools via toolmedia. A parameterised suite decodes the
 * four-quadrant picture under each extension. Other tests cover failures, reduction toward a
 * target size, EXIF and HEIF orientation, icons, an unloadable HEIF library, and metafile decoders
 * registered for a single test.
 */
#include "PictureFixtures.h"

#include "platform/pictures/PictureFormats.h"
#include "platform/pictures/PictureLoader.h"
#include "support/TempDir.h"
#include "support/ToolMedia.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

using pictures::loadPicture;

namespace {

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kYellow = qRgb(255, 255, 0);
const QList<QRgb> kQuadrantColours = {kRed, kGreen, kBlue, kYellow};

// The colours every fixture below shows: red, green over blue, yellow.
QByteArray quadrantPcx()
{
    fixtures::PcxSpec spec;
    spec.bitsPerPixel = 8;
    spec.planes = 3;
    spec.width = 2;
    spec.height = 2;
    spec.bytesPerLine = 2;
    spec.lines = QByteArray("\xFF\x00\x00\xFF\x00\x00" "\x00\xFF\x00\xFF\xFF\x00", 12);
    return fixtures::pcxFile(spec);
}

QByteArray quadrantTga(bool rle)
{
    fixtures::TgaSpec spec;
    spec.imageType = rle ? 10 : 2;
    spec.width = 2;
    spec.height = 2;
    // Descriptor 0x20 makes the first stored row the top one, which matches storing the red-green
    // row first.
    spec.descriptor = 0x20;
    // TGA pixels are stored blue, green, red, so 00 00 FF is red and 00 FF FF is yellow.
    const QByteArray top("\x00\x00\xFF\x00\xFF\x00", 6);
    const QByteArray bottom("\xFF\x00\x00\x00\xFF\xFF", 6);
    // In the run-length type, a packet byte of 01 starts a raw packet of two pixels, one packet
    // per row.
    spec.data = rle ? "\x01" + top + "\x01" + bottom : top + bottom;
    return fixtures::tgaFile(spec);
}

QByteArray quadrantsIn(const char* format)
{
    return fixtures::encoded(fixtures::quadrants(16, 16, kQuadrantColours), format);
}

// tolerance is the per-channel slack that colourNear allows, nonzero only for lossy JPEG.
struct FileCase {
    const char* fileName;
    QByteArray bytes;
    int tolerance;
};

std::vector<FileCase> fileCases()
{
    // The capitalised names check that extensions match in any case. vst and afi reuse the TGA
    // bytes, and the DCX holds the PCX as its only page.
    return {
        {"quadrants.png", quadrantsIn("png"), 0},
        {"quadrants.bmp", quadrantsIn("bmp"), 0},
        {"quadrants.jpg", quadrantsIn("jpeg"), 48},
        {"quadrants.jpeg", quadrantsIn("jpeg"), 48},
        {"QUADRANTS.JPG", quadrantsIn("jpeg"), 48},
        {"quadrants.tif", quadrantsIn("tiff"), 0},
        {"QUADRANTS.TIFF", quadrantsIn("tiff"), 0},
        {"quadrants.ico", quadrantsIn("ico"), 0},
        {"quadrants.tga", quadrantTga(false), 0},
        {"QUADRANTS.TGA", quadrantTga(true), 0},
        {"quadrants.vst", quadrantTga(true), 0},
        {"quadrants.afi", quadrantTga(false), 0},
        {"quadrants.pcx", quadrantPcx(), 0},
        {"QUADRANTS.PCC", quadrantPcx(), 0},
        {"quadrants.dcx", fixtures::dcxFile({quadrantPcx()}), 0},
    };
}

class PictureFiles : public ::testing::TestWithParam<FileCase> {};

TEST_P(PictureFiles, LoadWithTheirColours)
{
    const FileCase& c = GetParam();
    TempDir dir;
    const auto loaded = loadPicture(dir.write(c.fileName, c.bytes));
    ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
    const QImage& image = loaded.image;
    // Sampling at a quarter and at three quarters of each side lands inside each quadrant. For 16
    // pixels that gives 4 and 12, and for 2 pixels it gives 0 and 1.
    const int left = image.width() / 4, right = image.width() * 3 / 4;
    const int top = image.height() / 4, bottom = image.height() * 3 / 4;
    EXPECT_TRUE(fixtures::colourNear(image.pixel(left, top), kRed, c.tolerance));
    EXPECT_TRUE(fixtures::colourNear(image.pixel(right, top), kGreen, c.tolerance));
    EXPECT_TRUE(fixtures::colourNear(image.pixel(left, bottom), kBlue, c.tolerance));
    EXPECT_TRUE(fixtures::colourNear(image.pixel(right, bottom), kYellow, c.tolerance));
}

INSTANTIATE_TEST_SUITE_P(Loader, PictureFiles, ::testing::ValuesIn(fileCases()), [](const auto& info) {
    // Dots become underscores because test parameter names may hold only letters, digits and
    // underscores. quadrants_jpg and QUADRANTS_JPG still differ by case.
    return QString::fromUtf8(info.param.fileName).replace('.', '_').toStdString();
});

struct FailureCase {
    const char* name;
    // When fileName is null, the test passes a path that was never written.
    const char* fileName; // written with `bytes` unless null
    QByteArray bytes;
    const char* reason;
};

TEST(PictureLoader, FailsWithAReasonNamingTheFile)
{
    // Each reason only needs to appear somewhere in the error. The wmf case depends on no decoder
    // being registered for that extension.
    const FailureCase cases[] = {
        {"missing", nullptr, {}, "does not exist"},
        {"empty", "empty.png", QByteArray(), "is empty"},
        {"unknown format", "anim.gif", QByteArray("GIF89a"), "\"gif\" is not an extension"},
        {"no extension", "README", QByteArray("text"), "not an extension"},
        {"png named jpg", "photo.jpg", quadrantsIn("png"), "not a readable JPEG picture"},
        {"jpeg named png", "photo.png", quadrantsIn("jpeg"), "not a readable PNG picture"},
        {"png named bmp", "photo.bmp", quadrantsIn("png"), "not a readable BMP picture"},
        {"png named tga", "photo.tga", quadrantsIn("png"), "not a Truevision picture"},
        {"tga named pcx", "photo.pcx", quadrantTga(false), "not a PCX picture"},
        {"pcx named dcx", "photo.dcx", quadrantPcx(), "not a DCX picture"},
        {"truncated pcx", "cut.pcx", quadrantPcx().chopped(2), "PCX picture data ends early"},
        {"jpeg over the side limit", "wide.jpg", fixtures::jpegHeader(40001, 10), "40001 x 10"},
        {"jpeg over the pixel limit", "huge.jpg", fixtures::jpegHeader(30000, 30000), "30000 x 30000"},
        {"metafile without a player", "drawing.wmf", QByteArray(64, '\x01'), "no decoder is installed for Windows meta file"},
    };
    for (const FailureCase& c : cases) {
        TempDir dir;
        const QString path = c.fileName ? dir.write(c.fileName, c.bytes) : dir.file("gone.png");
        const auto loaded = loadPicture(path);
        EXPECT_FALSE(loaded.ok()) << c.name;
        EXPECT_TRUE(loaded.image.isNull()) << c.name;
        // The error must name the file in the platform's native separators.
        EXPECT_TRUE(loaded.error.contains(QDir::toNativeSeparators(path))) << c.name;
        EXPECT_TRUE(loaded.error.contains(QLatin1String(c.reason))) << c.name << ": " << loaded.error.toStdString();
    }
}

TEST(PictureLoader, RefusesAFolder)
{
    TempDir dir;
    // The folder carries a picture extension, so the format lookup passes and the refusal has to
    // come from the file-type check.
    const QString folder = dir.file("album.png");
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto loaded = loadPicture(folder);
    EXPECT_FALSE(loaded.ok());
    EXPECT_TRUE(loaded.error.contains("not a regular file")) << loaded.error.toStdString();
}

// The picture is reduced until it just covers the target, keeping its shape, and is never
// enlarged. For 1600 x 1200 into 200 x 200, the scale is max(1/8, 1/6) = 1/6, which gives 266.67 x
// 200 and so 266. For 400 x 100, the scale is max(1/4, 1/12), which gives 400 x 300. An empty
// target keeps the full size.
TEST(PictureLoader, ReducesLargePicturesToCoverTheTarget)
{
    TempDir dir;
    const QString jpeg = dir.write("large.jpg", fixtures::encoded(fixtures::quadrants(1600, 1200, kQuadrantColours), "jpeg"));
    const struct {
        QSize target;
        QSize expected;
    } cases[] = {
        {QSize(200, 200), QSize(266, 200)},
        {QSize(400, 100), QSize(400, 300)},
        {QSize(1600, 1200), QSize(1600, 1200)},
        {QSize(3000, 3000), QSize(1600, 1200)},
        {QSize(), QSize(1600, 1200)},
    };
    for (const auto& c : cases) {
        const auto loaded = loadPicture(jpeg, c.target);
        ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
        EXPECT_EQ(loaded.image.size(), c.expected) << c.target.width() << "x" << c.target.height();
        EXPECT_TRUE(fixtures::colourNear(loaded.image.pixel(0, 0), kRed, 48));
    }
}

TEST(PictureLoader, ReducesPicturesOfOurOwnDecodersToo)
{
    fixtures::PcxSpec spec;
    spec.bitsPerPixel = 8;
    spec.planes = 3;
    spec.width = 400;
    spec.height = 300;
    spec.bytesPerLine = 400;
    for (int y = 0; y < spec.height; ++y)
        spec.lines += QByteArray(400, '\x10') + QByteArray(400, '\x20') + QByteArray(400, '\x30');
    TempDir dir;
    const auto loaded = loadPicture(dir.write("large.pcx", fixtures::pcxFile(spec)), QSize(40, 40));
    ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
    // The scale is max(40/400, 40/300) = 2/15, which gives 53.33 x 40 and so 53.
    EXPECT_EQ(loaded.image.size(), QSize(53, 40));
    EXPECT_TRUE(fixtures::colourNear(loaded.image.pixel(20, 20), qRgb(0x10, 0x20, 0x30), 1));
}

TEST(PictureLoader, OnePixelPicturesAreNeverEnlarged)
{
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.fill(kGreen);
    TempDir dir;
    for (const char* name : {"dot.png", "dot.jpg", "dot.bmp"}) {
        // A name ending in jpg uses Qt's jpeg format. Otherwise the text after "dot." is the
        // format, png or bmp.
        const QByteArray format = QByteArray(name).endsWith("jpg") ? "jpeg" : QByteArray(name).mid(4);
        const auto loaded = loadPicture(dir.write(name, fixtures::encoded(pixel, format.constData())), QSize(200, 100));
        ASSERT_TRUE(loaded.ok()) << name << ": " << loaded.error.toStdString();
        EXPECT_EQ(loaded.image.size(), QSize(1, 1)) << name;
        EXPECT_TRUE(fixtures::colourNear(loaded.image.pixel(0, 0), kGreen, 8)) << name;
    }
}

TEST(PictureLoader, AppliesTheExifOrientation)
{
    // Stored: red on the left, blue on the right.
    const QByteArray stored = fixtures::encoded(fixtures::quadrants(40, 20, {kRed, kBlue, kRed, kBlue}), "jpeg");
    // Orientation 3 turns the picture half round, so red moves to the right. Orientation 6 puts
    // the stored left side at the top and orientation 8 puts it at the bottom, and both swap width
    // and height. The last case shows that the target applies to the turned size: 20 x 40 into 10
    // x 20.
    const struct {
        int orientation;
        QSize target;
        QSize expected;
        QPointF redAt; // as fractions of the loaded size
        QPointF blueAt;
    } cases[] = {
        {1, {}, QSize(40, 20), {0.25, 0.5}, {0.75, 0.5}},
        {3, {}, QSize(40, 20), {0.75, 0.5}, {0.25, 0.5}},
        {6, {}, QSize(20, 40), {0.5, 0.25}, {0.5, 0.75}},
        {8, {}, QSize(20, 40), {0.5, 0.75}, {0.5, 0.25}},
        {6, QSize(10, 20), QSize(10, 20), {0.5, 0.25}, {0.5, 0.75}},
    };
    TempDir dir;
    const QString path = dir.file("turned.jpg");
    for (const auto& c : cases) {
        // The same path is rewritten for each case, so every load reads the new orientation.
        dir.write("turned.jpg", fixtures::withExifOrientation(stored, c.orientation));
        const auto loaded = loadPicture(path, c.target);
        ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
        const QImage& image = loaded.image;
        EXPECT_EQ(image.size(), c.expected) << "orientation " << c.orientation;
        const auto at = [&image](QPointF f) { return image.pixel(int(f.x() * image.width()), int(f.y() * image.height())); };
        EXPECT_TRUE(fixtures::colourNear(at(c.redAt), kRed, 64)) << "orientation " << c.orientation;
        EXPECT_TRUE(fixtures::colourNear(at(c.blueAt), kBlue, 64)) << "orientation " << c.orientation;
    }
}

// Phone and web formats as heif-enc and ffmpeg write them.
TEST(PictureLoader, ReadsHeicAvifAndWebpFromTheirUsualWriters)
{
    const QImage stored = fixtures::quadrants(64, 48, kQuadrantColours);
    TempDir dir;
    for (const char* name : {"photo.heic", "photo.avif", "photo.webp", "PHOTO.HEIF"}) {
        // An empty path means the external tool could not write the file.
        const QString path = toolmedia::pictureFile(dir.path(), QString::fromUtf8(name), stored);
        ASSERT_FALSE(path.isEmpty()) << name;
        const auto loaded = loadPicture(path);
        ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
        const QImage& image = loaded.image;
        ASSERT_EQ(image.size(), QSize(64, 48)) << name;
        EXPECT_TRUE(fixtures::colourNear(image.pixel(16, 12), kRed, 48)) << name;
        EXPECT_TRUE(fixtures::colourNear(image.pixel(48, 12), kGreen, 48)) << name;
        EXPECT_TRUE(fixtures::colourNear(image.pixel(16, 36), kBlue, 48)) << name;
        EXPECT_TRUE(fixtures::colourNear(image.pixel(48, 36), kYellow, 48)) << name;
        // A 64 x 48 picture into 16 x 12 scales by exactly a quarter on both sides.
        EXPECT_EQ(loadPicture(path, QSize(16, 12)).image.size(), QSize(16, 12)) << name;
    }
}

// heif-enc keeps a camera JPEG's EXIF orientation and records no rotation of its own.
TEST(PictureLoader, AppliesTheOrientationOfAHeifPicture)
{
    const QImage stored = fixtures::quadrants(64, 32, {kRed, kBlue, kRed, kBlue});
    TempDir dir;
    for (const char* name : {"turned.heic", "turned.avif"}) {
        const QString path = toolmedia::pictureFile(dir.path(), QString::fromUtf8(name), stored, 6);
        ASSERT_FALSE(path.isEmpty()) << name;
        const auto loaded = loadPicture(path);
        ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
        // Orientation 6 turns 64 x 32 into 32 x 64, with the stored left side, red, at the top.
        ASSERT_EQ(loaded.image.size(), QSize(32, 64)) << name;
        EXPECT_TRUE(fixtures::colourNear(loaded.image.pixel(16, 16), kRed, 64)) << name;
        EXPECT_TRUE(fixtures::colourNear(loaded.image.pixel(16, 48), kBlue, 64)) << name;
    }
}

// Where libheif cannot be loaded (missing or broken), a HEIF picture is refused with the reason,
// again on a second try, and the process goes on loading other pictures. The dynamic loader reads
// its library path when a process starts, so the loading runs in a death test's fresh run of this
// program. That run goes through this body again under the broken path, where heif-enc cannot
// run: it takes the pictures the first run made, from the folder named in the environment.
TEST(PictureLoader, RefusesAHeifPictureWithTheReasonWhereLibheifCannotBeLoaded)
{
    const char* const folderVariable = "LUMARQ_TEST_NO_LIBHEIF_FOLDER";
    TempDir dir;
    // The variable is unset only in the outer run. The death test's child inherits it and so skips
    // building the files.
    const bool firstRun = !qEnvironmentVariableIsSet(folderVariable);
    const QString folder = firstRun ? dir.path() : qEnvironmentVariable(folderVariable);
    const QString heic = folder + QStringLiteral("/photo.heic");
    const QString png = folder + QStringLiteral("/photo.png");
    const QByteArray libraryPath = qgetenv("LD_LIBRARY_PATH");
    if (firstRun) {
        const QImage stored = fixtures::quadrants(64, 48, kQuadrantColours);
        ASSERT_EQ(toolmedia::pictureFile(folder, QStringLiteral("photo.heic"), stored), heic);
        ASSERT_TRUE(stored.save(png));
        QDir().mkpath(folder + QStringLiteral("/lib"));
        // A file of text under the library's name, placed first on LD_LIBRARY_PATH, is what the
        // child's loader finds instead of a working library.
        QFile broken(folder + QStringLiteral("/lib/libheif.so.1"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly) && broken.write("not a library") > 0);
        broken.close();
        qputenv(folderVariable, folder.toLocal8Bit());
        qputenv("LD_LIBRARY_PATH", QFile::encodeName(folder + QStringLiteral("/lib")));
    }
    // The threadsafe style re-executes this program for the death test, so the child starts with
    // the changed LD_LIBRARY_PATH.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            for (int attempt = 0; attempt < 2; ++attempt) {
                // Both attempts must refuse, which shows that a failed library load is not cached
                // as a success. Exit code 1 marks a HEIF load that wrongly succeeded, and 2 marks
                // a PNG that then fails to load.
                const auto refused = loadPicture(heic);
                if (refused.ok())
                    std::exit(1);
                std::fprintf(stderr, "%s\n", qPrintable(refused.error));
            }
            std::exit(loadPicture(png).ok() ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "the HEIF decoder cannot be loaded \\(.*libheif\\.so\\.1");
    // The environment is restored after the run: the library path is unset again if it was unset
    // before, or reset to its old value.
    qunsetenv(folderVariable);
    if (libraryPath.isNull())
        qunsetenv("LD_LIBRARY_PATH");
    else
        qputenv("LD_LIBRARY_PATH", libraryPath);
}

TEST(PictureLoader, TakesTheLargestPictureOfAnIcon)
{
    QImage small(16, 16, QImage::Format_ARGB32);
    small.fill(kRed);
    QImage large(48, 48, QImage::Format_ARGB32);
    large.fill(kBlue);
    QImage middle(32, 32, QImage::Format_ARGB32);
    middle.fill(kGreen);
    TempDir dir;
    // The largest picture is placed between the other two, so neither taking the first nor taking
    // the last entry would pass.
    const auto loaded = loadPicture(dir.write("app.ico", fixtures::iconFile({small, large, middle})));
    ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
    EXPECT_EQ(loaded.image.size(), QSize(48, 48));
    EXPECT_TRUE(fixtures::colourNear(loaded.image.pixel(24, 24), kBlue));
}

// Installs a metafile decoder for one test and takes it away again.
class MetafileHook : public ::testing::Test {
protected:
    // The registered lambda captures this fixture, so it is removed before the fixture goes away.
    ~MetafileHook() override { pictures::registerDecoder("emf", {}); }

    QByteArray seenBytes;
    QSize seenTarget;
};

TEST_F(MetafileHook, ReceivesTheFileAndTheTarget)
{
    ASSERT_TRUE(pictures::registerDecoder("emf", [this](const QByteArray& bytes, QSize target, QString*) {
        seenBytes = bytes;
        seenTarget = target;
        QImage drawing(200, 100, QImage::Format_RGB32);
        drawing.fill(kYellow);
        return drawing;
    }));
    TempDir dir;
    // The explicit length of 25 keeps the embedded zero bytes, which would otherwise end the
    // string after one byte.
    const QByteArray content("\x01\x00\x00\x00 an enhanced metafile", 25);
    // The capitalised .EMF still reaches the decoder registered for emf.
    const auto loaded = loadPicture(dir.write("Drawing.EMF", content), QSize(64, 48));
    ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
    EXPECT_EQ(seenBytes, content);
    EXPECT_EQ(seenTarget, QSize(64, 48));
    // The loader reduces whatever the decoder returns. 200 x 100 covering 64 x 48 takes the scale
    // max(0.32, 0.48) = 0.48, which gives 96 x 48.
    EXPECT_EQ(loaded.image.size(), QSize(96, 48));
    EXPECT_EQ(loaded.image.pixel(10, 10), kYellow);
}

TEST_F(MetafileHook, PassesItsErrorOn)
{
    // The decoder signals failure with a null image, and its error text must reach the loader's
    // message.
    ASSERT_TRUE(pictures::registerDecoder("emf", [](const QByteArray&, QSize, QString* error) {
        *error = QStringLiteral("record 3 is damaged");
        return QImage();
    }));
    TempDir dir;
    const auto loaded = loadPicture(dir.write("drawing.emf", QByteArray(40, '\x02')));
    EXPECT_FALSE(loaded.ok());
    EXPECT_TRUE(loaded.error.contains("record 3 is damaged")) << loaded.error.toStdString();
}

} // namespace
