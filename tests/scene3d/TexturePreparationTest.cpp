/*
 * Checks how pictures become 512×512 JPEG textures. prepareEntry draws one source onto a shared
 * canvas and saves the canvas. prepareAll does the same for a list, numbering the files from one
 * in an output folder and reporting progress after each entry. The canvas carries over between
 * entries, so transparent parts show the texture drawn before, and entries must reach the canvas
 * in list order. Further tests cover the magic-glass scene's black corners and JPEG quality,
 * filling an engine folder from supplied files, and the run settings bytes built from a project.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include "platform/PictureDecoders.h"
#include "project/Project.h"
#include "scene3d/EngineFiles.h"
#include "scene3d/ProjectRunSettings.h"
#include "scene3d/TexturePreparation.h"
#include "support/TempDir.h"
#include "support/ToolMedia.h"

namespace {

class TexturePreparation : public ::testing::Test {
protected:
    // Each test gets a fresh temporary folder with a temp_photos subfolder for output. The
    // platform picture decoders are registered before any source is read.
    void SetUp() override
    {
        platform::registerPictureDecoders();
        ASSERT_TRUE(QDir().mkpath(out()));
    }

    QString out() const { return dir.file("temp_photos"); }
    // The path of the nth prepared texture, named by preparedFileName exactly as prepareAll names
    // its files.
    QString texture(int n) const { return out() + '/' + textures::preparedFileName(n); }

    // A picture whose left half is red and right half blue (top and bottom halves for a tall one).
    QString halves(const QString& name, QSize size, bool across)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        QPainter painter(&image);
        // The blue half starts at the rounded-down middle, so for an odd side the red half is one
        // pixel narrower.
        const QRect second = across ? QRect(size.width() / 2, 0, size.width() / 2, size.height())
                                    : QRect(0, size.height() / 2, size.width(), size.height() / 2);
        painter.fillRect(second, Qt::blue);
        painter.end();
        const QString path = dir.file(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    QString filled(const QString& name, QColor colour, QSize size = {40, 30})
    {
        // ARGB32 keeps the alpha channel, so a transparent or half-transparent colour survives
        // into the saved PNG.
        QImage image(size, QImage::Format_ARGB32);
        image.fill(colour);
        const QString path = dir.file(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    TempDir dir;
};

bool near(QRgb pixel, QColor expected, int tolerance = 40)
{
    // Compares red, green and blue, each within the tolerance, and ignores alpha. JPEG compression
    // rules out exact equality.
    return std::abs(qRed(pixel) - expected.red()) <= tolerance && std::abs(qGreen(pixel) - expected.green()) <= tolerance &&
           std::abs(qBlue(pixel) - expected.blue()) <= tolerance;
}

// The first quantisation table of a JPEG file, in file order.
QList<int> firstQuantisationTable(const QString& path)
{
    const QByteArray bytes = TempDir::read(path);
    // Takes the 64 bytes that start 5 bytes after the first two-byte marker, one value per byte.
    // Returns empty when the marker is missing or the file ends before all 64 are present.
    const qsizetype at = bytes.indexOf(QByteArray("\xff\xdb", 2));
    if (at < 0 || at + 5 + 64 > bytes.size())
        return {};
    QList<int> table;
    for (int i = 0; i < 64; ++i)
        table << quint8(bytes[at + 5 + i]);
    return table;
}

} // namespace

TEST_F(TexturePreparation, EveryPictureIsStretchedOverTheWhole512Square)
{
    // source size, halves side by side (else one above the other)
    const struct { QSize size; bool across; } cases[] = {
        {{1024, 256}, true}, {{256, 1024}, false}, {{3000, 2000}, true}, {{17, 900}, false}, {{512, 512}, true},
    };
    // One canvas serves every case, as in a real run. Each source here is opaque, so earlier
    // entries never show through.
    QImage canvas = textures::freshCanvas();
    int n = 0;
    for (const auto& c : cases) {
        ++n;
        const QString source = halves(QStringLiteral("p%1.png").arg(n), c.size, c.across);
        ASSERT_EQ(textures::prepareEntry(canvas, source, 0, texture(n)), QString());
        const QImage result(texture(n));
        ASSERT_EQ(result.size(), QSize(512, 512)) << n;
        // The halves meet in the middle of the square, however the source was proportioned.
        const QPoint first = c.across ? QPoint(200, 256) : QPoint(256, 200);
        const QPoint second = c.across ? QPoint(312, 256) : QPoint(256, 312);
        EXPECT_TRUE(near(result.pixel(first), Qt::red)) << n;
        EXPECT_TRUE(near(result.pixel(second), Qt::blue)) << n;
        // Pixels near opposite corners still hold the source's own colours, so no border is left
        // around the stretched picture.
        EXPECT_TRUE(near(result.pixel(5, 5), Qt::red)) << n;
        EXPECT_TRUE(near(result.pixel(506, 506), Qt::blue)) << n;
    }
}

TEST_F(TexturePreparation, PhonePicturesBecomeTexturesTheirWayUp)
{
    // A 64×32 source, red on the left half and blue on the right.
    QImage halves(64, 32, QImage::Format_RGB32);
    halves.fill(Qt::red);
    QPainter(&halves).fillRect(32, 0, 32, 32, Qt::blue);
    // name, EXIF orientation the camera recorded (0: none), colour at the texture's top middle
    const struct { const char* name; int orientation; QColor top; } cases[] = {
        {"photo.heic", 0, Qt::red}, {"photo.avif", 0, Qt::red}, {"photo.webp", 0, Qt::red}, {"upright.heic", 6, Qt::red},
    };
    QImage canvas = textures::freshCanvas();
    int n = 0;
    for (const auto& c : cases) {
        ++n;
        const QString source = toolmedia::pictureFile(dir.path(), QString::fromUtf8(c.name), halves, c.orientation);
        // An empty path from pictureFile fails the case before any texture is prepared.
        ASSERT_FALSE(source.isEmpty()) << c.name;
        ASSERT_EQ(textures::prepareEntry(canvas, source, 0, texture(n)), QString()) << c.name;
        const QImage result(texture(n));
        ASSERT_EQ(result.size(), QSize(512, 512)) << c.name;
        // Unturned, red is left and blue right; turned a quarter, red is on top.
        const bool turned = c.orientation == 6;
        EXPECT_TRUE(near(result.pixel(turned ? 256 : 100, turned ? 100 : 256), Qt::red)) << c.name;
        EXPECT_TRUE(near(result.pixel(turned ? 256 : 412, turned ? 412 : 256), Qt::blue)) << c.name;
    }
}

TEST_F(TexturePreparation, TransparentAreasShowWhatTheCanvasHeldBefore)
{
    QImage canvas = textures::freshCanvas();
    const QString clear = filled("clear.png", QColor(0, 0, 0, 0));
    ASSERT_EQ(textures::prepareEntry(canvas, clear, 0, texture(1)), QString());
    EXPECT_TRUE(near(QImage(texture(1)).pixel(256, 256), Qt::white, 6)); // white after the start

    ASSERT_EQ(textures::prepareEntry(canvas, filled("green.png", Qt::green), 0, texture(2)), QString());
    // Texture 3 comes from the same clear picture as texture 1 yet must come out green. The result
    // therefore depends on the canvas state, not just on the source.
    ASSERT_EQ(textures::prepareEntry(canvas, clear, 0, texture(3)), QString());
    EXPECT_TRUE(near(QImage(texture(3)).pixel(256, 256), Qt::green, 6)); // the texture drawn before it
}

TEST_F(TexturePreparation, MagicGlassCutsFourBlackCornersAndSavesAtQuality100)
{
    QImage canvas = textures::freshCanvas();
    ASSERT_EQ(textures::prepareEntry(canvas, filled("white.png", Qt::white), textures::kMagicGlassScene, texture(1)),
              QString());
    const QImage result(texture(1));
    int wrong = 0;
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            // Pixels beside an edge of the cut may blur either way in the JPEG.
            const bool edge = std::abs(x + y - 200) <= 2 || std::abs(x + y - 924) <= 2 || std::abs(x - y - 312) <= 2 ||
                              std::abs(y - x - 362) <= 2 || x + y <= 2;
            if (edge)
                continue;
            const QColor expected = textures::inMagicGlassCorner(x, y) ? Qt::black : Qt::white;
            if (!near(result.pixel(x, y), expected, 24))
                ++wrong;
        }
    EXPECT_EQ(wrong, 0);
    // Legs of the triangles: top ones about 200, bottom left 150, bottom right 100.
    EXPECT_TRUE(textures::inMagicGlassCorner(199, 0) && !textures::inMagicGlassCorner(201, 0));
    EXPECT_TRUE(textures::inMagicGlassCorner(511, 199) && !textures::inMagicGlassCorner(511, 200));
    EXPECT_TRUE(textures::inMagicGlassCorner(0, 362) && !textures::inMagicGlassCorner(0, 361));
    EXPECT_TRUE(textures::inMagicGlassCorner(413, 511) && !textures::inMagicGlassCorner(412, 511));
    EXPECT_FALSE(textures::inMagicGlassCorner(0, 0)); // the first line has no length

    const QList<int> table = firstQuantisationTable(texture(1));
    ASSERT_EQ(table.size(), 64);
    EXPECT_EQ(table, QList<int>(64, 1)); // quality 100
}

TEST_F(TexturePreparation, OtherScenesKeepTheCornersAndSaveAtQuality90)
{
    // Scene 10 is left out here and checked on its own at the end for quality 100. Pixels near
    // both far corners must stay white, showing that nothing is cut.
    for (int scene : {0, 9, 11, 16}) {
        QImage canvas = textures::freshCanvas();
        ASSERT_EQ(textures::prepareEntry(canvas, filled("white.png", Qt::white), scene, texture(1)), QString());
        const QImage result(texture(1));
        EXPECT_TRUE(near(result.pixel(3, 3), Qt::white, 6)) << scene;
        EXPECT_TRUE(near(result.pixel(508, 508), Qt::white, 6)) << scene;
        const QList<int> table = firstQuantisationTable(texture(1));
        ASSERT_EQ(table.size(), 64);
        EXPECT_EQ(table[0], 3) << scene; // the luminance DC step of quality 90
        EXPECT_EQ(textures::jpegQuality(scene), 90);
    }
    EXPECT_EQ(textures::jpegQuality(10), 100);
}

TEST_F(TexturePreparation, EntriesAreNumberedFromOneAndHigherNumbersLeftAlone)
{
    // Files 4 and 5 exist beforehand as empty files. With three sources, prepareAll must leave
    // them untouched.
    ASSERT_TRUE(QFile(texture(4)).open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile(texture(5)).open(QIODevice::WriteOnly));
    const QString red = filled("red.png", Qt::red);
    QImage canvas = textures::freshCanvas();
    ASSERT_EQ(textures::prepareAll(canvas, {red, filled("blue.png", Qt::blue), red}, 0, out()), QString());
    for (int n : {1, 2, 3})
        EXPECT_EQ(QImage(texture(n)).size(), QSize(512, 512)) << n;
    // Both red sources are opaque, so the blue canvas left by entry 2 does not show, and files 1
    // and 3 match byte for byte.
    EXPECT_EQ(TempDir::read(texture(1)), TempDir::read(texture(3))); // the same file twice: alike
    EXPECT_TRUE(QFileInfo::exists(texture(4)));
    EXPECT_TRUE(QFileInfo::exists(texture(5)));
}

TEST_F(TexturePreparation, AnUnreadablePictureStopsTheRunAndKeepsWhatWasWritten)
{
    const QString red = filled("red.png", Qt::red);
    const QString broken = dir.write("broken.jpg", "not a picture");
    QImage canvas = textures::freshCanvas();
    const QString error = textures::prepareAll(canvas, {red, broken, red}, 0, out());
    // Entry 1 is written. The broken second entry stops the run with an error that names the file,
    // so entry 3 is never attempted.
    EXPECT_TRUE(error.contains("broken.jpg")) << error.toStdString();
    EXPECT_TRUE(QFileInfo::exists(texture(1)));
    EXPECT_FALSE(QFileInfo::exists(texture(2)));
    EXPECT_FALSE(QFileInfo::exists(texture(3)));
    // An output folder that is not there is a failure too, not a silent success.
    EXPECT_FALSE(textures::prepareEntry(canvas, red, 0, dir.file("missing/1.jpg")).isEmpty());
}

// Decoding ahead on several workers changes nothing in the files: pictures with clear areas
// show the entry before them, so the entries must still reach the canvas in list order.
TEST_F(TexturePreparation, PreparingAllWritesTheSameFilesAsOneEntryAfterTheOther)
{
    const QString photo = halves("photo.jpg", {3000, 2000}, true);
    const QString clear = filled("clear.png", Qt::transparent, {300, 200});
    const QString half = filled("half.png", QColor(0, 255, 0, 128), {64, 48});
    const QString tall = halves("tall.png", {90, 700}, false);
    // Clear and half-transparent sources are mixed among opaque ones, so any change in the order
    // entries reach the canvas would alter a later file.
    const QStringList sources{photo, clear, half, tall, clear, photo, half, clear, tall, photo, clear};
    for (const int scene : {0, textures::kMagicGlassScene}) {
        TempDir alone;
        QImage canvas = textures::freshCanvas();
        for (int i = 0; i < sources.size(); ++i)
            ASSERT_EQ(textures::prepareEntry(canvas, sources[i], scene, alone.file(textures::preparedFileName(i + 1))),
                      QString());
        QImage queuedCanvas = textures::freshCanvas();
        QList<int> heard;
        // The callback receives zero-based entry indexes while file names count from one.
        // Returning true lets the run go on.
        ASSERT_EQ(textures::prepareAll(queuedCanvas, sources, scene, out(), [&](int entry) {
                      heard << entry;
                      return true;
                  }),
                  QString());
        for (int i = 0; i < sources.size(); ++i)
            EXPECT_EQ(TempDir::read(texture(i + 1)), TempDir::read(alone.file(textures::preparedFileName(i + 1))))
                << "scene " << scene << ", entry " << i + 1;
        EXPECT_EQ(heard, QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        // The canvas left at the end must also match the one from the one-by-one path, not just
        // the files.
        EXPECT_EQ(queuedCanvas, canvas);
    }
}

TEST_F(TexturePreparation, TheRunStopsAfterTheEntryWhoseProgressAsksToStop)
{
    const QString red = filled("red.png", Qt::red);
    QImage canvas = textures::freshCanvas();
    // The callback answers true after entry 0 and false after entry 1. Files 1 and 2 are therefore
    // written, and the run ends before file 3.
    ASSERT_EQ(textures::prepareAll(canvas, {red, red, red, red, red}, 0, out(), [](int entry) { return entry < 1; }),
              QString());
    EXPECT_TRUE(QFileInfo::exists(texture(1)));
    EXPECT_TRUE(QFileInfo::exists(texture(2)));
    EXPECT_FALSE(QFileInfo::exists(texture(3)));
}

TEST(EngineFolderFill, SuppliedFilesFillTheGapsAndTheUsersOwnStay)
{
    TempDir supplied, engine;
    for (const QString& name : {"profiles/0.pro", "profiles/My 3D Scene.pro", "textures/wall.jpg", "textures/mytexture.jpg"}) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(supplied.file(name)).path()));
        supplied.write(name, "supplied " + name.toLatin1());
    }
    ASSERT_TRUE(QDir().mkpath(engine.file("profiles")));
    ASSERT_TRUE(QDir().mkpath(engine.file("textures")));
    engine.write("profiles/My 3D Scene.pro", "the user's scene");
    engine.write("textures/mytexture.jpg", "the user's wall");

    // Each supplied file missing from the engine folder is copied in, files already present are
    // kept, and temp_photos is created. An empty list is the expected return.
    EXPECT_EQ(enginefiles::fillEngineFolder(engine.path(), supplied.path()), QStringList());
    EXPECT_EQ(TempDir::read(engine.file("profiles/My 3D Scene.pro")), "the user's scene");
    EXPECT_EQ(TempDir::read(engine.file("textures/mytexture.jpg")), "the user's wall");
    EXPECT_EQ(TempDir::read(engine.file("profiles/0.pro")), "supplied profiles/0.pro");
    EXPECT_TRUE(QFileInfo(engine.file("temp_photos")).isDir());

    // A supplied file that went missing comes back on the next use.
    ASSERT_TRUE(QFile::remove(engine.file("textures/wall.jpg")));
    // Filling is repeatable: a second call restores the removed supplied file and still leaves the
    // user's files as they are.
    EXPECT_EQ(enginefiles::fillEngineFolder(engine.path(), supplied.path()), QStringList());
    EXPECT_EQ(TempDir::read(engine.file("textures/wall.jpg")), "supplied textures/wall.jpg");
}

TEST(ProjectRunSettings, ThePagesValuesAndTheTextureCountReachTheFile)
{
    Project project;
    project.Textures = {"/a.jpg", "/b.jpg", "/a.jpg"};
    project.CameraChange = false;
    project.ResolutionIndex = 20;
    project.TransitionsSpeed = QStringLiteral("0012abc"); // whatever a loaded project put there
    project.SceneIndex = 10;
    // The expected bytes are width, height, resolution index, camera change as 0, the transitions
    // speed text unchanged, the scene index and the texture count, each ending in CRLF. The count
    // is 3 because the repeated /a.jpg counts twice.
    const QByteArray bytes = runSettingsBytes(runSettingsOf(project, QSize(1920, 1080)));
    EXPECT_EQ(bytes, QByteArray("1920\r\n1080\r\n20\r\n0\r\n0012abc\r\n10\r\n3\r\n"));
}
