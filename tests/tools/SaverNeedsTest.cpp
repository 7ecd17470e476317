// The saver's needs as this build computed them: what each kind and media get, and that their
// packages are the ones that hold what the built program, its 3D engine, its modules, the
// installer and the Qt plugins they load really link, as this machine's dpkg knows them.

#include "LinkedNeedsOfThisBuild.h"
#include "setupcommon/DebianVersion.h"
#include "setupcommon/SaverNeeds.h"

#include "SetupFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace setup;

namespace {

// Converts a list to a set so that the checks ignore order and repeats, and so that
// QSet::contains(QSet) can test whether every package of one list is in the other.
QSet<QString> setOf(const QStringList& list) { return QSet<QString>(list.begin(), list.end()); }

// The packages the needs name, by the names apt installs, sorted.
QStringList packagesOf(const QList<PackageNeed>& needs)
{
    // Each need may list alternative names; only the first is kept. A need written "a | b"
    // therefore counts as a. The list is sorted so that callers can compare it with its own sorted
    // copy.
    QStringList packages;
    for (const PackageNeed& need : needs)
        packages << need.names.first();
    packages.sort();
    return packages;
}

// Derives a saver's needs from its contents and from what this build links. everySaverPackages
// uses kind "1" with no files as the baseline that each case below must contain.
QStringList saverPackages(const SaverContents& saver) { return packagesOf(saverNeeds(saver, linkedNeedsOfThisBuild())); }
QStringList everySaverPackages() { return saverPackages({"1", {}}); }
QStringList installerPackages() { return packagesOf(installerNeeds(linkedNeedsOfThisBuild())); }

const QStringList Streaming = {"gstreamer1.0-plugins-base", "gstreamer1.0-plugins-good"};
const QStringList Video = {"gstreamer1.0-libav", "gstreamer1.0-plugins-bad"};
const QStringList Flash = {"libqt6webenginewidgets6", "libqt6webenginecore6", "libqt6webenginecore6-bin"};
const QStringList Scene3D = {"libqt6opengl6", "libgl1-mesa-dri", "libglx-mesa0", "libegl-mesa0"};
// Shares gstreamer1.0-plugins-bad with Video. This is why an absent package fails a case only when
// that case does not also list it as present.
const QStringList Midi = {"gstreamer1.0-plugins-bad", "timgm6mb-soundfont"};
const QStringList Tiff = {"qt6-image-formats-plugins"};

// present holds the packages that must appear on top of the baseline. absent holds the packages
// that must not appear, unless the same case also lists them as present.
struct NeedCase {
    const char* name;
    SaverContents saver;
    QStringList present; // beyond what every saver needs
    QStringList absent;
};

void PrintTo(const NeedCase& value, std::ostream* out) { *out << value.name; }

// Song.MP3 and IMG_0001.HEIC have upper-case extensions. Their cases still demand Streaming and
// libheif1, so extensions must be matched without regard to case.
const NeedCase NeedCases[] = {
    {"SlidesAlone", {"1", {"a.jpg", "b.png", "c.bmp", "info.dat"}}, {}, Streaming + Video + Flash + Scene3D + Midi + Tiff},
    {"SlidesWithMp3", {"1", {"a.jpg", "Song.MP3"}}, Streaming, Video + Flash + Scene3D + Midi},
    {"SlidesWithMidi", {"1", {"a.jpg", "tune.mid"}}, Midi + QStringList{"gstreamer1.0-plugins-base"}, Video + Flash},
    {"TiffSlides", {"1", {"scan.tif"}}, Tiff, Streaming},
    {"PhonePhotos", {"1", {"IMG_0001.HEIC", "b.avif", "c.webp"}}, Tiff + QStringList{"libheif1"}, Streaming + Video},
    {"PhoneVideo", {"4", {"clip.mp4"}}, Streaming + Video, Flash + Scene3D + Midi},
    {"WindowsVideo", {"4", {"film.avi", "music.wav"}}, Streaming + Video, Flash + Scene3D},
    {"FlashMovie", {"3", {"movie.swf"}}, Flash, Streaming + Video + Scene3D},
    {"FlashWithMusic", {"3", {"movie.swf", "a.mp3"}}, Flash + Streaming, Video + Scene3D},
    {"Scene3D", {"2", {"3dtemp.dat", "3dcore"}}, Scene3D, Flash + Streaming},
};

class SaverNeedsTest : public ::testing::TestWithParam<NeedCase> {};

TEST_P(SaverNeedsTest, KindAndMediaAddTheirPackagesToWhatEverySaverNeeds)
{
    const NeedCase& c = GetParam();
    const QStringList packages = saverPackages(c.saver);
    // Each case's packages must be a superset of the kind-"1", no-file baseline.
    EXPECT_TRUE(setOf(packages).contains(setOf(everySaverPackages())));
    for (const QString& p : c.present)
        EXPECT_TRUE(packages.contains(p)) << p.toStdString();
    for (const QString& p : c.absent)
        EXPECT_FALSE(packages.contains(p) && !c.present.contains(p)) << p.toStdString();
    // packagesOf sorts but does not remove duplicates. Comparing the list with a sorted,
    // deduplicated copy fails if two needs share a first name.
    QStringList sorted = packages;
    sorted.sort();
    sorted.removeDuplicates();
    EXPECT_EQ(packages, sorted);
}

INSTANTIATE_TEST_SUITE_P(Savers, SaverNeedsTest, ::testing::ValuesIn(NeedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SaverNeeds, TheVideoAndFlashSaversNeedDifferentPackages)
{
    const QSet<QString> video = setOf(saverPackages({"4", {"clip.mp4"}}));
    const QSet<QString> flash = setOf(saverPackages({"3", {"movie.swf"}}));
    // Neither set contains the other, so each of the two kinds needs at least one package the
    // other does not.
    EXPECT_FALSE(video.contains(flash));
    EXPECT_FALSE(flash.contains(video));
}

// --- the table against this machine, where every saver plays ---

// The packages that hold `files`, by file; a file of this build has none.
QMap<QString, QString> owningPackages(const QStringList& files)
{
    // The same file may be known under /lib or /usr/lib (merged /usr), and through links.
    QMap<QString, QStringList> variants;
    QStringList asked;
    for (const QString& file : files) {
        // Three spellings are asked for each file: as given, with links resolved, and with the
        // /usr prefix toggled. For example, "/usr/lib/x/libc.so.6" also yields "/lib/x/libc.so.6"
        // through mid(4), and "/lib/x/libc.so.6" also yields "/usr/lib/x/libc.so.6".
        variants[file] = {file, QFileInfo(file).canonicalFilePath(), file.startsWith("/usr/") ? file.mid(4) : "/usr" + file};
        asked += variants[file];
    }
    // Each path is passed to a single dpkg-query call only once, even when two files share a
    // spelling.
    asked.removeDuplicates();
    QMap<QString, QString> byPath;
    for (const QString& line : runProgram("dpkg-query", QStringList{"-S"} + asked).output.split('\n', Qt::SkipEmptyParts)) {
        const qsizetype colon = line.indexOf(": ");
        // Only "owner: path" lines are kept. A line that names several packages, separated by
        // commas, is skipped. The section call drops the architecture, so "libc6:amd64" becomes
        // "libc6".
        if (colon > 0 && !line.left(colon).contains(','))
            byPath.insert(line.mid(colon + 2).trimmed(), line.left(colon).section(':', 0, 0));
    }
    QMap<QString, QString> owners;
    for (const QString& file : files) {
        // Spellings are tried in the order built above, and the first one dpkg knows gives the
        // owner. A file with no known spelling gets no entry, so value() returns empty for it.
        for (const QString& path : variants[file]) {
            if (byPath.contains(path)) {
                owners.insert(file, byPath.value(path));
                break;
            }
        }
    }
    return owners;
}

// Returns an empty string when dpkg names no package for the file.
QString owningPackage(const QString& file) { return owningPackages({file}).value(file); }

// The libraries `binary` loads, as the dynamic loader resolves them.
QStringList linkedLibraries(const QString& binary)
{
    const ProgramRun run = runProgram("ldd", {binary});
    // These are non-fatal checks, so a binary with unresolved libraries is still examined.
    EXPECT_EQ(run.exitCode, 0) << binary.toStdString() << run.errors.toStdString();
    EXPECT_FALSE(run.output.contains("not found")) << run.output.toStdString();
    QStringList libraries;
    // Keeps only the resolved path after "=>". For example, "libc.so.6 => /lib/x/libc.so.6 (0x…)"
    // gives "/lib/x/libc.so.6". Lines without "=> /", such as the vdso, add nothing.
    static const QRegularExpression resolved("=> (/\\S+)");
    for (const QString& line : run.output.split('\n')) {
        const QRegularExpressionMatch match = resolved.match(line);
        if (match.hasMatch())
            libraries << match.captured(1);
    }
    return libraries;
}

// Every installed package with the packages it depends on (every alternative, and every
// package that provides a virtual one), read from dpkg once.
const QMap<QString, QStringList>& installedDependencies()
{
    // Built on first use and kept as a function static, so dpkg-query runs once per test process.
    static const QMap<QString, QStringList> dependencies = [] {
        QMap<QString, QStringList> depends;
        QMap<QString, QStringList> providers;
        static const QRegularExpression name("^([a-z0-9][a-z0-9+.-]+)");
        const QString listing =
            runProgram("dpkg-query", {"-W", "-f=${db:Status-Abbrev}\t${Package}\t${Depends}, ${Pre-Depends}\t${Provides}\n"}).output;
        for (const QString& line : listing.split('\n', Qt::SkipEmptyParts)) {
            const QStringList fields = line.split('\t');
            // Only packages whose status starts with "ii" (installed) are read.
            if (fields.size() < 4 || !fields[0].startsWith("ii"))
                continue;
            QStringList names;
            // Splitting on commas and then on '|' keeps every alternative. The regex keeps only
            // the name, so "libc6 (>= 2.36)" gives "libc6", and "python3:any" gives "python3".
            for (const QString& alternatives : fields[2].split(',', Qt::SkipEmptyParts))
                for (const QString& one : alternatives.split('|'))
                    if (const auto match = name.match(one.trimmed()); match.hasMatch())
                        names << match.captured(1);
            depends[fields[1]] += names;
            for (const QString& provided : fields[3].split(',', Qt::SkipEmptyParts))
                if (const auto match = name.match(provided.trimmed()); match.hasMatch())
                    providers[match.captured(1)] << fields[1];
        }
        // A virtual name is made to "depend" on its providers. If A depends on virt and B provides
        // virt, then the walk goes A → virt → B.
        for (auto it = providers.begin(); it != providers.end(); ++it)
            depends[it.key()] += it.value();
        return depends;
    }();
    return dependencies;
}

// The installed packages that `packages` bring, with everything they depend on.
QSet<QString> withDependencies(const QStringList& packages)
{
    // The walk is breadth-first and includes the starting packages. The seen set stops cycles. A
    // name with no entry is recorded but leads nowhere further.
    QSet<QString> seen;
    QStringList queue = packages;
    while (!queue.isEmpty()) {
        const QString p = queue.takeFirst();
        if (seen.contains(p))
            continue;
        seen.insert(p);
        queue += installedDependencies().value(p);
    }
    return seen;
}

QString pluginFile(const QString& relative)
{
    return QLibraryInfo::path(QLibraryInfo::PluginsPath) + '/' + relative;
}

// Each library is held by a package that the given table packages bring.
void expectHeldBy(const QStringList& binaries, const QStringList& packages, QSet<QString>* owners = nullptr)
{
    // The closure is computed once for all binaries.
    const QSet<QString> brought = withDependencies(packages);
    for (const QString& binary : binaries) {
        // A fatal failure here returns only from this helper, so the caller's later checks still
        // run.
        ASSERT_TRUE(QFileInfo(binary).isFile()) << binary.toStdString();
        // The binary itself is appended, so the package that holds it must also be brought.
        const QStringList files = linkedLibraries(binary) << binary;
        const QMap<QString, QString> owning = owningPackages(files);
        for (const QString& library : files) {
            const QString owner = owning.value(library);
            // An empty owner means dpkg knows no package for the file, so the owner checks below
            // skip it.
            if (owner.isEmpty())
                continue; // a file of this build
            // Collects owners so callers can also check the reverse: that each listed package
            // holds something loaded.
            if (owners)
                owners->insert(owner);
            EXPECT_TRUE(brought.contains(owner))
                << binary.toStdString() << " loads " << library.toStdString() << " of " << owner.toStdString();
        }
    }
}

// This build's needs are met here, at the versions it asks: it was built against these libraries.
TEST(SaverNeedsOnThisMachine, EveryNeedIsInstalledHereAtTheVersionItAsks)
{
    QList<PackageNeed> all = installerNeeds(linkedNeedsOfThisBuild());
    // Every kind is given the same mix of media files, so that the media packages are checked as
    // well.
    for (const char* kind : {"1", "2", "3", "4"})
        all += saverNeeds({kind, {"a.mp3", "b.mid", "c.mp4", "d.tif", "e.wav", "f.avi"}}, linkedNeedsOfThisBuild());
    int versioned = 0;
    for (const PackageNeed& need : mergedNeeds(all)) {
        QString installed;
        for (const QString& name : need.names) {
            // Alternatives are tried in order, and the first installed one supplies the version.
            const ProgramRun run = runProgram("dpkg-query", {"-W", "-f=${db:Status-Abbrev}|${Version}", name});
            if (run.output.startsWith("ii")) {
                installed = run.output.section('|', 1);
                break;
            }
        }
        EXPECT_FALSE(installed.isEmpty()) << need.names.join(" | ").toStdString() << " is not installed here";
        // Needs without a minimum only have to be installed.
        if (!need.minimumVersion.isEmpty()) {
            ++versioned;
            EXPECT_GE(compareDebianVersions(installed, need.minimumVersion), 0)
                << need.names.first().toStdString() << ' ' << installed.toStdString() << " < " << need.minimumVersion.toStdString();
        }
    }
    // Guards against passing when few needs carry versions, since a need without a minimum is
    // never compared.
    EXPECT_GT(versioned, 10); // dpkg-shlibdeps gave least versions
}

TEST(SaverNeedsOnThisMachine, EverySaverPackagesHoldWhatTheProgramAndItsPluginsLoadAndNothingElse)
{
    const QStringList binaries = {
        LUMARQ_EXE,
        HEIF_DECODER_MODULE,
        VIDEO_SHAPE_MODULE,
        pluginFile("platforms/libqxcb.so"),
        pluginFile("platforms/libqwayland-generic.so"),
        pluginFile("xcbglintegrations/libqxcb-glx-integration.so"),
        pluginFile("imageformats/libqjpeg.so"),
        pluginFile("imageformats/libqico.so"),
        MEDIA_PIPELINE_MODULE,
    };
    QSet<QString> owners;
    expectHeldBy(binaries, everySaverPackages(), &owners);
    // This is the reverse direction. A baseline package that owns none of the loaded files fails
    // here.
    for (const QString& p : everySaverPackages())
        EXPECT_TRUE(owners.contains(p)) << p.toStdString() << " holds nothing the program loads";
}

TEST(SaverNeedsOnThisMachine, TheInstallerLoadsOnlyWhatItsPackagesHold)
{
    QSet<QString> owners;
    expectHeldBy({SETUP_STUB_PATH, pluginFile("platforms/libqxcb.so")}, installerPackages(), &owners);
    for (const QString& p : installerPackages())
        EXPECT_TRUE(owners.contains(p)) << p.toStdString() << " holds nothing the installer loads";
}

TEST(SaverNeedsOnThisMachine, TheEngineAndTheFlashModuleLoadOnlyWhatTheirKindsBring)
{
    // These checks run in one direction only. No owners set is passed, so these kinds may bring
    // packages the binaries do not load.
    expectHeldBy({ENGINE3D_EXE, pluginFile("xcbglintegrations/libqxcb-glx-integration.so")}, saverPackages({"2", {}}));
    expectHeldBy({FLASH_ENGINE_MODULE, QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + "/QtWebEngineProcess"},
                 saverPackages({"3", {}}));
}

TEST(SaverNeedsOnThisMachine, TheMusicAndVideoPackagesHoldTheGStreamerElementsTheyPlayWith)
{
    // element -> the extension whose packages must hold it
    const struct {
        const char* element;
        const char* file;
    } elements[] = {
        {"mpegaudioparse", "a.mp3"}, {"mpg123audiodec", "a.mp3"}, {"wavparse", "a.wav"},  {"midiparse", "a.mid"},
        {"fluiddec", "a.mid"},       {"qtdemux", "a.mp4"},        {"h264parse", "a.mp4"}, {"avdec_h264", "a.mp4"},
        {"avidemux", "a.avi"},       {"jpegdec", "a.avi"},        {"playbin", "a.mp3"},   {"autoaudiosink", "a.mp3"},
    };
    const QString pluginDir = "/usr/lib/x86_64-linux-gnu/gstreamer-1.0/";
    for (const auto& e : elements) {
        // The plugin file that provides the element is taken from the Filename line of
        // gst-inspect-1.0's output.
        const ProgramRun inspect = runProgram("gst-inspect-1.0", {e.element});
        ASSERT_EQ(inspect.exitCode, 0) << e.element;
        static const QRegularExpression fileLine("Filename\\s+(\\S+)");
        const QString plugin = fileLine.match(inspect.output).captured(1);
        ASSERT_FALSE(plugin.isEmpty()) << e.element;
        // These are the packages a kind-"1" saver with only this one file brings, with their
        // dependencies.
        const QSet<QString> brought = withDependencies(saverPackages({"1", {e.file}}));
        EXPECT_TRUE(brought.contains(owningPackage(plugin))) << e.element << " of " << owningPackage(plugin).toStdString();
    }
    // The sound font that MIDI is played with.
    EXPECT_TRUE(withDependencies(saverPackages({"1", {"a.mid"}})).contains(owningPackage("/usr/share/sounds/sf2/TimGM6mb.sf2")));
}

} // namespace
