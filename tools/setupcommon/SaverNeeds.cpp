#include "SaverNeeds.h"

#include <QFileInfo>

namespace setup {

namespace {

enum class When {
    EverySaver,    // the program as every saver starts it
    Installer,     // the self-installing file's own window and unpacking
    Kind,          // a saver of the kind code in `keys`
    MediaExtension // a file in the saver folder whose extension is one of `keys`
};

struct Need {
    When when;
    const char* keys;     // kind code, or lower-case extensions separated by spaces
    const char* packages; // Debian 12 names, separated by spaces
};

// Checked against the libraries the built program, its engine, its modules (the Flash engine,
// the HEIF decoder, the video-shape probe) and the Qt plugins they load really link
// (tests/tools/SaverNeedsTest.cpp).
constexpr Need Needs[] = {
    // Qt Core, Gui (with the xcb platform plugin and the JPEG, PNG, BMP and ICO readers), Widgets
    // and Multimedia (with its GStreamer backend); PAM for the password; zlib and xz for Flash movies;
    // libheif for HEIC, HEIF and AVIF photos; GStreamer's discoverer for a video's shape and rotation.
    {When::EverySaver, "",
     "libqt6core6 libqt6gui6 libqt6widgets6 libqt6multimedia6 libpam0g zlib1g liblzma5 libheif1 "
     "libgstreamer1.0-0 libgstreamer-plugins-base1.0-0"},
    // The installer window is Qt Widgets; the payload is xz with a SHA-256 checksum.
    {When::Installer, "", "libqt6core6 libqt6gui6 libqt6widgets6 libssl3 liblzma5"},
    // 3D: the engine draws with OpenGL through Qt and prepares in parallel (Qt Concurrent); Mesa
    // renders in software where there is no GPU.
    {When::Kind, "2", "libqt6opengl6 libqt6concurrent6 libgl1 libegl1 libgl1-mesa-dri libglx-mesa0 libegl-mesa0"},
    // Flash: the movie plays in Ruffle inside Qt WebEngine, which runs its own helper process.
    {When::Kind, "3", "libqt6webenginewidgets6 libqt6webenginecore6 libqt6webenginecore6-bin"},
    // Music and video go through GStreamer: parsers, decoders and audio output.
    {When::MediaExtension, "mp3 wav", "gstreamer1.0-plugins-base gstreamer1.0-plugins-good"},
    {When::MediaExtension, "mid midi", "gstreamer1.0-plugins-base gstreamer1.0-plugins-bad timgm6mb-soundfont"},
    {When::MediaExtension, "avi mp4 mkv webm mov mpg mpeg wmv",
     "gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-libav"},
    // Pictures: TIFF and WebP are read by Qt plugins outside Qt Gui; the program decodes TGA, PCX,
    // DCX, WMF and EMF itself.
    {When::MediaExtension, "tif tiff webp", "qt6-image-formats-plugins"},
};

QStringList words(const char* text)
{
    return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts);
}

bool applies(const Need& need, const SaverContents& saver)
{
    switch (need.when) {
    case When::EverySaver:
        return true;
    case When::Installer:
        return false;
    case When::Kind:
        return saver.kindCode.trimmed() == QLatin1String(need.keys);
    case When::MediaExtension:
        for (const QString& file : saver.mediaFiles) {
            if (words(need.keys).contains(QFileInfo(file).suffix().toLower()))
                return true;
        }
        return false;
    }
    return false;
}

QStringList sortedOnce(QStringList packages)
{
    packages.sort();
    packages.removeDuplicates();
    return packages;
}

QStringList packagesWhen(When when)
{
    QStringList packages;
    for (const Need& need : Needs) {
        if (need.when == when)
            packages += words(need.packages);
    }
    return sortedOnce(packages);
}

} // namespace

QStringList saverPackages(const SaverContents& saver)
{
    QStringList packages;
    for (const Need& need : Needs) {
        if (applies(need, saver))
            packages += words(need.packages);
    }
    return sortedOnce(packages);
}

QStringList installerPackages() { return packagesWhen(When::Installer); }

QStringList everySaverPackages() { return packagesWhen(When::EverySaver); }

} // namespace setup
