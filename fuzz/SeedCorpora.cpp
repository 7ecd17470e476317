// Writes the seed corpora of the fuzz targets into the folder given as the
// only argument, one sub-folder a target, with the builders the tests use:
// the program's own writers where it has them, the test fixtures otherwise.
#include "FuzzSupport.h"

#include "MetafileBuilder.h"
#include "PictureFixtures.h"
#include "TestSwf.h"
#include "platform/pictures/PictureFormats.h"
#include "project/ProjectFile.h"
#include "publish/InstallerScript.h"
#include "scene3d/RunSettings.h"
#include "scene3d/SceneProfile.h"
#include "project/SaverDescriptor.h"
#include "project/TextFiles.h"
#include "setupcommon/Payload.h"
#include "setupcommon/Sha256.h"
#include "setupcommon/Trailer.h"
#include "setupcommon/XzStreams.h"

#include <QBuffer>
#include <QImageWriter>
#include <QDir>
#include <QFile>

#include <cstdio>

using namespace metafiletest;

namespace {

// Set by main from its one argument before any seed is written; every seed path starts with it.
QString corpusRoot;

// Writes one corpus file as root/target/name, making the folder when needed and replacing an
// existing file. A failed open or a short write prints the path and ends the program with status
// 1, so no write failure goes unnoticed.
void seed(const char* target, const QString& name, const QByteArray& bytes)
{
    const QString folder = corpusRoot + '/' + target;
    QDir().mkpath(folder);
    QFile file(folder + '/' + name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
}

// Colours for fixtures::quadrants; the PNG, JPEG and other quadrant seeds all use the order red,
// green, blue, white.
const QRgb Red = qRgb(255, 0, 0), Green = qRgb(0, 255, 0), Blue = qRgb(0, 0, 255), White = qRgb(255, 255, 255);

void projectSeeds()
{
    // A default Project gives the baseline file. The full one fills every list with paths holding
    // backslashes, a drive letter, spaces, a comma and a newline, so the seeds carry the writer's
    // handling of such characters.
    Project plain;
    seed("project_file", "default.lmq", projectFileBytes(plain));
    Project full;
    full.Slides = {"c:\\photos\\sea.jpg", "/home/ann/a b, c.png", "/odd\nname.bmp"};
    full.Music = {"C:\\Music\\Tune.mid", "/music/song.mp3"};
    full.Textures = {"/t/wood.jpg"};
    full.SlideBackground = "clNavy";
    full.SwfPath = "/movies/intro.swf";
    full.VideoPath = "/movies/clip.avi";
    // Clearing first makes bits 0, 22 and 133 the only effects selected, whatever the default
    // selection holds.
    full.EffectSelection.reset();
    full.EffectSelection.set(0).set(22).set(133);
    seed("project_file", "full.lmq", projectFileBytes(full));
    // The slide show's own section, with a key of a later version kept as it was.
    Project shown = full;
    shown.Show.portraitFill = PortraitFill::Blur;
    shown.Show.panZoom = true;
    shown.Show.panZoomAmount = 25;
    shown.Show.caption = CaptionText::DateAndName;
    shown.Show.order = ShowOrder::Shuffle;
    shown.Show.clock = ClockFace::TimeAndDate;
    shown.Show.monitors = MonitorSlides::Different;
    shown.Show.unknownLines = {"Sparkle=3"};
    seed("project_file", "section.lmq", projectFileBytes(shown));
}

QByteArray quadrantPcx()
{
    fixtures::PcxSpec spec;
    spec.planes = 3;
    spec.width = 2;
    spec.height = 2;
    spec.bytesPerLine = 2;
    // Three planes of two bytes a line over two lines gives 3 × 2 × 2 = 12 bytes. The explicit
    // length keeps the embedded zero bytes.
    spec.lines = QByteArray("\xFF\x00\x00\xFF\x00\x00" "\x00\xFF\x00\xFF\xFF\x00", 12);
    return fixtures::pcxFile(spec);
}

QByteArray palettePcx()
{
    fixtures::PcxSpec spec;
    spec.width = 3;
    spec.height = 2;
    spec.bytesPerLine = 4;
    // The width of 3 is padded to bytesPerLine 4, so two lines take 2 × 4 = 8 bytes. endPalette
    // then gets 256 entries, one for each byte value, all different because entry i has red i.
    spec.lines = QByteArray("\x00\x01\x02\x00\x02\x01\x00\x00", 8);
    for (int i = 0; i < 256; ++i)
        spec.endPalette.append(qRgb(i, 255 - i, i / 2));
    return fixtures::pcxFile(spec);
}

QByteArray quadrantTga(bool rle)
{
    fixtures::TgaSpec spec;
    // The rle flag picks type 10 over type 2, so quadrants.tga and packed.tga carry the same two
    // rows of pixels in two encodings.
    spec.imageType = rle ? 10 : 2;
    spec.width = 2;
    spec.height = 2;
    spec.descriptor = 0x20;
    // Each row is two pixels of three bytes, 6 bytes. The packed form puts one extra byte before
    // each row, giving 14 bytes against 12.
    const QByteArray top("\x00\x00\xFF\x00\xFF\x00", 6);
    const QByteArray bottom("\xFF\x00\x00\x00\xFF\xFF", 6);
    spec.data = rle ? "\x01" + top + "\x01" + bottom : top + bottom;
    return fixtures::tgaFile(spec);
}

QByteArray colourMappedTga()
{
    fixtures::TgaSpec spec;
    // Eight-bit indices into a two-entry, 24-bit colour map of 2 × 3 = 6 bytes, for a 4 × 1
    // picture whose data is only 2 bytes.
    spec.imageType = 9;
    spec.depth = 8;
    spec.width = 4;
    spec.height = 1;
    spec.mapLength = 2;
    spec.mapEntryBits = 24;
    spec.colourMap = QByteArray("\x00\x00\xFF\xFF\x00\x00", 6);
    spec.data = QByteArray("\x83\x01", 2);
    return fixtures::tgaFile(spec);
}

QByteArray sampleEmf()
{
    // The EMF builder takes explicit object indices, so each create is followed by a select of the
    // same number. saveDc and restoreDc(-1) bracket the clip and the skewed transform, so these
    // reach textOut but not the stretchDibits after it. The 2 × 2, 24-bit bitmap has rows of 6
    // bytes padded to 8, hence 16 bytes of bits.
    return hundredPixelEmf()
        .createPen(1, Qt::blue, 3).selectObject(1)
        .createBrush(2, Qt::red).selectObject(2)
        .createFont(3, -12, "DejaVu Sans").selectObject(3)
        .rectangle(5, 5, 40, 40)
        .ellipse(50, 5, 95, 40)
        .polygon16(QPolygon({{50, 60}, {90, 60}, {70, 90}}))
        .beginPath().moveTo({10, 10}).lineTo({20, 20}).lineTo({10, 30}).endPath().fillPath()
        .saveDc()
        .intersectClipRect(0, 0, 80, 80)
        .setWorldTransform(QTransform(1, 0.2, 0, 1, 5, 5))
        .textOut({10, 70}, "Text")
        .restoreDc(-1)
        .stretchDibits(QRect(60, 70, 30, 20), dibHeader(2, 2, 24), QByteArray(16, '\x40'), QSize(2, 2))
        .finish();
}

// Taken by value, so one drawing can go into both a placeable and a plain WMF. With no index
// arguments, the selects name 0, 1 and 2 for the pen, brush and font in the order they are
// created. Here the DIB header and its bits go in one argument.
QByteArray sampleWmf(WmfBuilder file)
{
    return file.setWindow({0, 0}, {100, 100})
        .createPen(Qt::blue, 3).selectObject(0)
        .createBrush(Qt::red).selectObject(1)
        .createFont(-12, "DejaVu Sans").selectObject(2)
        .rectangle(5, 5, 40, 40)
        .ellipse(50, 5, 95, 40)
        .polygon(QPolygon({{5, 60}, {30, 50}, {40, 90}}))
        .polyline(QPolygon({{50, 60}, {90, 60}, {70, 90}}))
        .saveDc()
        .setMapMode(8)
        .textOut({10, 70}, "Text")
        .restoreDc(-1)
        .stretchDib(QRect(60, 70, 30, 20), dibHeader(2, 2, 24) + QByteArray(16, '\x40'), QSize(2, 2))
        .finish();
}

// An EMF that maps with y growing upward and writes text at 270 degrees.
QByteArray chartEmf()
{
    // The body of the font record. It holds the index 1 that selectObject(1) then picks, height
    // −12, width 0, escapement and orientation of 2700 tenths of a degree each, weight 400 and
    // eight single-byte fields, then the face name.
    Bytes font;
    font.u32(1).i32(-12).i32(0).i32(2700).i32(2700).i32(400).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0);
    // The face name is padded with zero characters to a fixed field of 32 UTF-16 units.
    for (QChar c : QStringLiteral("DejaVu Sans").leftJustified(32, QChar(0)))
        font.u16(c.unicode());
    return hundredPixelEmf()
        .setMapMode(8).setWindowExt({100, -100}).setViewportExt({100, 100})
        .record(82, font).selectObject(1)
        .textOut({10, -50}, "Axis")
        .finish();
}

QByteArray progressiveJpeg(const QImage& image)
{
    // Written through QImageWriter so that setProgressiveScanWrite can be set before the write;
    // the buffer's bytes are the file.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.write(image);
    return buffer.data();
}

void pictureSeeds()
{
    const auto& formats = pictures::pictureFormats();
    const auto add = [&](const QString& name, const QByteArray& bytes) {
        const pictures::PictureFormat* format = pictures::findPictureFormat(name);
        // A name with no picture format ends the program, so every seed's leading byte names a
        // real entry.
        if (!format) {
            std::fprintf(stderr, "no format for %s\n", qPrintable(name));
            std::exit(1);
        }
        // The pointer difference against the table's start gives the format's index, stored as the
        // single leading byte.
        const auto index = char(format - formats.data());
        seed("pictures", name, QByteArray(1, index) + bytes);
        // Writes the same bytes again, marked with index + formats.size(). For example, entry 3 of
        // 10 formats gives byte 3 for the plain seed and byte 13 for the small- seed.
        seed("pictures", "small-" + name, QByteArray(1, char(index + formats.size())) + bytes);
    };
    const QImage quadrants = fixtures::quadrants(16, 12, {Red, Green, Blue, White});
    const QByteArray jpeg = fixtures::encoded(quadrants, "jpeg");
    add("quadrants.png", fixtures::encoded(quadrants, "png"));
    add("quadrants.jpg", jpeg);
    // The same JPEG with EXIF orientation 6 added, which asks a viewer to rotate it a quarter
    // turn.
    add("turned.jpg", fixtures::withExifOrientation(jpeg, 6));
    add("progressive.jpg", progressiveJpeg(fixtures::quadrants(64, 48, {Red, Green, Blue, White})));
    add("quadrants.webp", fixtures::encoded(quadrants, "webp"));
    add("quadrants.bmp", fixtures::encoded(quadrants, "bmp"));
    add("quadrants.tif", fixtures::encoded(quadrants, "tiff"));
    // Two icon images of different sizes, 16 × 12 and 32 × 32.
    add("quadrants.ico", fixtures::iconFile({quadrants, fixtures::quadrants(32, 32, {Red, Red, Blue, Blue})}));
    add("quadrants.pcx", quadrantPcx());
    add("palette.pcx", palettePcx());
    // A DCX holding the two PCX seeds as its two pages.
    add("pages.dcx", fixtures::dcxFile({quadrantPcx(), palettePcx()}));
    add("quadrants.tga", quadrantTga(false));
    add("packed.tga", quadrantTga(true));
    add("mapped.tga", colourMappedTga());
    add("drawing.emf", sampleEmf());
    // Built with the same hundred-unit builder as placeable.wmf, so both seeds hold the same
    // metafile bytes.
    add("drawing.wmf", sampleWmf(hundredUnitWmf()));
}

void metafileSeeds()
{
    // Each seed here gets a leading byte of 0 or 1 before the whole metafile. The two WMF seeds
    // differ only in the builder passed to sampleWmf.
    seed("metafile", "drawing.emf", QByteArray(1, '\0') + sampleEmf());
    seed("metafile", "chart.emf", QByteArray(1, '\1') + chartEmf());
    seed("metafile", "placeable.wmf", QByteArray(1, '\0') + sampleWmf(hundredUnitWmf()));
    seed("metafile", "plain.wmf", QByteArray(1, '\1') + sampleWmf(WmfBuilder::plain()));
}

SaverDescriptor sampleDescriptor()
{
    // One descriptor is shared by the descriptor seed and both installer scripts; all its fields
    // are strings, flags included.
    SaverDescriptor d;
    d.kindCode = "1";
    d.publisher = "Ann Example";
    d.webSite = "https://example.org";
    d.email = "ann@example.org";
    d.title = "Sea Shore";
    d.enableMusic = "0";
    return d;
}

void swfSeeds()
{
    // Three single-colour frames. The same plain movie is stored as it is, then compressed with
    // zlib and with LZMA.
    testswf::Movie movie;
    movie.frames = {Qt::red, Qt::green, Qt::blue};
    const QByteArray plain = testswf::plain(movie);
    seed("swf", "plain.swf", plain);
    seed("swf", "zlib.swf", testswf::zlibCompressed(plain));
    seed("swf", "lzma.swf", testswf::lzmaCompressed(plain));
    testswf::Movie scripted = movie;
    scripted.stopOnFrame = 2;
    // 70 bytes is more than the 62 that a short SWF tag header can state, so the writer needs the
    // long form.
    scripted.paddingBytes = QByteArray(70, 'p'); // a long tag
    seed("swf", "scripted.swf", testswf::lzmaCompressed(testswf::plain(scripted)));
    // as3.swf keeps the stop frame and padding of scripted.swf and changes only the script kind
    // and the compression.
    scripted.actionScript3 = true;
    seed("swf", "as3.swf", testswf::zlibCompressed(testswf::plain(scripted)));
}

// The first byte picks the reader: even for the profile, odd for the run settings.
void sceneFileSeeds()
{
    SceneProfile profile;
    seed("scene_files", "default.pro", QByteArray(1, '\0') + sceneProfileBytes(profile));
    // fog.pro changes the zoom, fog and texture fields of the default profile, with a texture name
    // that holds a space.
    profile.zoomFactor = 2.5;
    profile.zoomPanning = true;
    profile.fogMode = FogMode::Linear;
    profile.fogRed = 200;
    profile.textureFlag = TextureFlag::Mipmapped;
    profile.entityTexture = QStringLiteral("wood grain.jpg");
    seed("scene_files", "fog.pro", QByteArray(1, '\0') + sceneProfileBytes(profile));
    RunSettings settings;
    seed("scene_files", "default.dat", QByteArray(1, '\1') + runSettingsBytes(settings));
    settings.screenWidth = 1920;
    settings.screenHeight = 1080;
    settings.screenModeIndex = 12;
    settings.cameraChange = true;
    // transitionsSpeed is held as text, here a decimal number.
    settings.transitionsSpeed = QStringLiteral("12.5");
    settings.sceneIndex = kCustomSceneIndex;
    settings.textureCount = 7;
    seed("scene_files", "custom.dat", QByteArray(1, '\1') + runSettingsBytes(settings));
}

void descriptorAndScriptSeeds()
{
    seed("descriptor", "info2.dat", descriptorBytes(sampleDescriptor()));
    // The script input comes from the same descriptor and two fixed folders; scene.iss differs
    // from slides.iss only by scene3D.
    InstallerScriptInput input = scriptInputFor(sampleDescriptor(), "/opt/lumarq", "/home/ann/out");
    seed("setup_script", "slides.iss", crlfLines(installerScriptLines(input)));
    input.scene3D = true;
    seed("setup_script", "scene.iss", crlfLines(installerScriptLines(input)));
}

// The archive inside the payload: the manifest, then each file's bytes.
void writeSampleArchive(QIODevice& out)
{
    setup::Manifest manifest;
    manifest.info = {"Sea Shore", "Ann Example", "Thank you.", "Sea Shore", "Sea Shore", "Uninstall Sea Shore"};
    const QList<QByteArray> contents = {"#!/bin/sh\n", QByteArray(3000, 'x'), "1\r\nAnn\r\n"};
    // Each entry's size is taken from the bytes written after the manifest, in the same order, so
    // the manifest matches the archive body. Modes are octal: 0755 for the .scr file and 0644 for
    // the rest.
    manifest.entries = {{setup::Root::System, "Sea Shore.scr", 0755, quint64(contents[0].size())},
                        {setup::Root::System, "Sea Shore/sea.jpg", 0644, quint64(contents[1].size())},
                        {setup::Root::ProgramFiles, "Sea Shore/info2.dat", 0644, quint64(contents[2].size())}};
    if (!setup::writeManifest(out, manifest))
        std::exit(1);
    for (const QByteArray& bytes : contents)
        out.write(bytes);
}

QByteArray samplePayload()
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    // The archive is written through the XZ writer as a device. start must succeed before the
    // first byte and finish after the last; either failure ends the program.
    setup::XzWriter xz(out);
    if (!xz.start())
        std::exit(1);
    writeSampleArchive(xz);
    if (!xz.finish())
        std::exit(1);
    return out.data();
}

void payloadSeeds()
{
    // Three seeds are written: the XZ payload alone, the same archive uncompressed, and a whole
    // setup file.
    const QByteArray payload = samplePayload();
    seed("installer_payload", "payload.xz", payload);
    QBuffer archive;
    archive.open(QIODevice::WriteOnly);
    writeSampleArchive(archive);
    seed("installer_payload", "archive.bin", archive.data());
    setup::Trailer trailer;
    const QByteArray stub("#!/bin/sh\nexit 1\n");
    // The stub is 17 bytes, so the payload starts at offset 17 and the trailer follows its last
    // byte. The size and SHA-256 describe the compressed payload exactly.
    trailer.payloadOffset = quint64(stub.size());
    trailer.payloadSize = quint64(payload.size());
    trailer.payloadSha256 = setup::Sha256::of(payload);
    seed("installer_payload", "setup.bin", stub + payload + trailer.serialize());
}

} // namespace

int main(int argc, char** argv)
{
    // The argument count is checked before the application starts; a wrong count prints a usage
    // line and returns 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    fuzzsupport::startApplication(&argc, &argv);
    // corpusRoot must be set before the first seed. The groups write to separate sub-folders, so
    // their order does not change the output.
    corpusRoot = QString::fromLocal8Bit(argv[1]);
    projectSeeds();
    pictureSeeds();
    metafileSeeds();
    descriptorAndScriptSeeds();
    payloadSeeds();
    swfSeeds();
    sceneFileSeeds();
    return 0;
}
