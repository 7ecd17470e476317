// The saver's needs with their versions: Debian's version order, the Depends lines read from
// dpkg-shlibdeps and merged per kind, the alternatives for Debian 13's renamed libraries, and
// the releases a saver runs on, from needs as a build on Debian 12 and on Debian 13 finds them.

#include "setupcommon/DebianVersion.h"
#include "setupcommon/Releases.h"
#include "setupcommon/SaverNeeds.h"

#include <gtest/gtest.h>

using namespace setup;

namespace {

// As dpkg-shlibdeps read the built files on Debian 12.
const LinkedNeeds BuiltOn12 = {
    "libc6 (>= 2.35), libgcc-s1 (>= 3.4), liblzma5 (>= 5.1.1alpha+20120614), libpam0g (>= 0.99.7.1), "
    "libqt6core6 (>= 6.4.0), libqt6gui6 (>= 6.2.0), libqt6widgets6 (>= 6.3.0), libstdc++6 (>= 12), libxcb1, "
    "zlib1g (>= 1:1.1.4), libheif1 (>= 1.13.0), libgstreamer1.0-0 (>= 1.0.0)",
    "libc6 (>= 2.34), libgl1, libqt6core6 (>= 6.4.0), libqt6opengl6 (>= 6.1.2), libqt6concurrent6 (>= 6.1.2), libstdc++6 (>= 11)",
    "libc6 (>= 2.14), libqt6core6 (>= 6.4.0), libqt6quick6 (>= 6.2.0), libqt6webenginecore6 (>= 6.2.2), "
    "libqt6webenginewidgets6 (>= 6.2.2)",
    "libc6 (>= 2.34), liblzma5 (>= 5.4.0), libqt6core6 (>= 6.4.0), libqt6widgets6 (>= 6.1.2), libssl3 (>= 3.0.0), libstdc++6 (>= 11)",
};

// As a build on Debian 13 would find them: renamed libraries, newer versions.
const LinkedNeeds BuiltOn13 = {
    "libc6 (>= 2.38), libqt6core6t64 (>= 6.8.0), libqt6gui6 (>= 6.8.0), libqt6widgets6 (>= 6.5.0), libstdc++6 (>= 14)",
    "libc6 (>= 2.34), libqt6opengl6 (>= 6.1.2)",
    "libqt6webenginecore6 (>= 6.8.0)",
    "libc6 (>= 2.38), libqt6core6t64 (>= 6.8.0), libssl3t64 (>= 3.0.0), libstdc++6 (>= 13.1)",
};

// Flattens the alternatives, so a need "a | b" adds both names.
QStringList namesOf(const QList<PackageNeed>& needs)
{
    QStringList names;
    for (const PackageNeed& need : needs)
        names += need.names;
    return names;
}

// Gives the least version of the first need that names the package. "absent" differs from "",
// which means the need has no least version.
QString versionOf(const QList<PackageNeed>& needs, const QString& name)
{
    for (const PackageNeed& need : needs) {
        if (need.names.contains(name))
            return need.minimumVersion;
    }
    return "absent";
}

struct VersionCase {
    const char* older;
    const char* newer;
};

TEST(DebianVersion, OrdersVersionsAsDpkgDoes)
{
    // Each pair is checked both ways. An epoch outranks a version without one (1.3 < 1:1.1.4), a
    // tilde sorts before the end (1.0~rc1 < 1.0), letters sort before other signs (1.0a < 1.0+),
    // and digit runs compare as numbers (2.9 < 2.10).
    const VersionCase cases[] = {
        {"6.4.2+dfsg-10", "6.8.0"},       {"6.8.0", "6.8.2+dfsg-9"},  {"1.3", "1:1.1.4"},
        {"1.0~rc1", "1.0"},               {"2.36", "2.36-9+deb12u4"}, {"12", "12.2.0-14"},
        {"12.2.0-14", "14"},              {"5.1.1", "5.1.1alpha+20120614"}, {"1.0a", "1.0+"},
        {"2.9", "2.10"},                  {"1.0-9", "1.0-10"},        {"0.99.7.1", "1.5.2-6+deb12u1"},
    };
    for (const VersionCase& c : cases) {
        EXPECT_LT(compareDebianVersions(c.older, c.newer), 0) << c.older << " < " << c.newer;
        EXPECT_GT(compareDebianVersions(c.newer, c.older), 0) << c.newer << " > " << c.older;
    }
    EXPECT_EQ(compareDebianVersions("1:6.4.2-1", "1:6.4.2-1"), 0);
    // Digit runs compare by value, so a leading zero makes no difference.
    EXPECT_EQ(compareDebianVersions("1.02", "1.2"), 0);
    // The epoch before the colon and the Debian revision after the last hyphen are both stripped.
    EXPECT_EQ(upstreamVersion("1:1.2.13.dfsg-1"), "1.2.13.dfsg");
}

TEST(SaverNeeds, ReadsDependsLinesWithAlternativesAndOnlyLeastVersions)
{
    // Only ">=" keeps a version: "<<" and "=" give "", and the ":any" qualifier is dropped. The
    // alternatives a and b share the higher version, 2, which dependsLine then writes after each
    // name.
    const QList<PackageNeed> needs = parseDepends("libc6 (>= 2.35), libxcb1, a (>= 1) | b (>= 2), c:any (<< 3), d (= 4)");
    const QList<PackageNeed> expected = {
        {{"libc6"}, "2.35"}, {{"libxcb1"}, ""}, {{"a", "b"}, "2"}, {{"c"}, ""}, {{"d"}, ""},
    };
    EXPECT_EQ(needs, expected);
    EXPECT_EQ(dependsLine(expected), "libc6 (>= 2.35), libxcb1, a (>= 2) | b (>= 2), c, d");
}

TEST(SaverNeeds, MergingKeepsEachPackageOnceAtTheHighestVersionAskedAndSortsByName)
{
    // libc6 takes 2.35, the highest of 2.14, 2.35 and 2.34. zlib1g keeps 1:1.1.4 over 1.3 because
    // of the epoch. An unversioned libxcb1 followed by 1.6 gives 1.6. The result is sorted by
    // name.
    const QList<PackageNeed> merged = mergedNeeds(parseDepends("zlib1g (>= 1:1.1.4), libc6 (>= 2.14), libc6 (>= 2.35), "
                                                               "libc6 (>= 2.34), libxcb1, zlib1g (>= 1.3), libxcb1 (>= 1.6)"));
    const QList<PackageNeed> expected = {{{"libc6"}, "2.35"}, {{"libxcb1"}, "1.6"}, {{"zlib1g"}, "1:1.1.4"}};
    EXPECT_EQ(merged, expected);
}

// The name as built comes first and the renamed or original name follows as its alternative. Both
// names listed together merge into one need at the higher version, 6.8.0.
TEST(SaverNeeds, DebiansRenamedLibrariesGetTheirOtherNameAsAnAlternative)
{
    const struct {
        const char* depends;
        const char* line;
    } cases[] = {
        {"libqt6core6 (>= 6.4.0)", "libqt6core6 (>= 6.4.0) | libqt6core6t64 (>= 6.4.0)"},
        {"libqt6core6t64 (>= 6.8.0)", "libqt6core6t64 (>= 6.8.0) | libqt6core6 (>= 6.8.0)"},
        {"libssl3 (>= 3.0.0)", "libssl3 (>= 3.0.0) | libssl3t64 (>= 3.0.0)"},
        {"libglib2.0-0t64 (>= 2.26.0)", "libglib2.0-0t64 (>= 2.26.0) | libglib2.0-0 (>= 2.26.0)"},
        {"libqt6gui6 (>= 6.2.0)", "libqt6gui6 (>= 6.2.0)"}, // kept its name
        {"libqt6core6 (>= 6.4.0), libqt6core6t64 (>= 6.8.0)", "libqt6core6 (>= 6.8.0) | libqt6core6t64 (>= 6.8.0)"},
        {"libqt6core6 (>= 6.4.0) | libqt6core6t64 (>= 6.4.0)", "libqt6core6 (>= 6.4.0) | libqt6core6t64 (>= 6.4.0)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dependsLine(mergedNeeds(parseDepends(c.depends))), c.line) << c.depends;
}

// A slide show gets the whole every-saver line plus qt6-wayland, with only libqt6core6 gaining its
// t64 alternative.
TEST(SaverNeeds, ASlideShowDependsOnTheProgramsLibrariesAndNotOnTheEnginesOrTheFlashModules)
{
    const QList<PackageNeed> slides = saverNeeds({"1", {"a.jpg", "b.png"}}, BuiltOn12);
    EXPECT_EQ(dependsLine(slides),
              "libc6 (>= 2.35), libgcc-s1 (>= 3.4), libgstreamer1.0-0 (>= 1.0.0), libheif1 (>= 1.13.0), "
              "liblzma5 (>= 5.1.1alpha+20120614), libpam0g (>= 0.99.7.1), libqt6core6 (>= 6.4.0) | libqt6core6t64 (>= 6.4.0), "
              "libqt6gui6 (>= 6.2.0), libqt6widgets6 (>= 6.3.0), libstdc++6 (>= 12), libxcb1, qt6-wayland, "
              "zlib1g (>= 1:1.1.4)");
}

struct KindCase {
    const char* name;
    // The saver's kind as a string and its file names.
    SaverContents saver;
    QStringList present;
    QStringList absent;
};

void PrintTo(const KindCase& value, std::ostream* out) { *out << value.name; }

const QStringList EngineLibraries = {"libqt6opengl6", "libqt6concurrent6", "libgl1", "libgl1-mesa-dri"};
const QStringList FlashLibraries = {"libqt6webenginecore6", "libqt6webenginewidgets6", "libqt6quick6", "libqt6webenginecore6-bin"};

// A slide show with an mp3 adds gstreamer1.0-plugins-good and video adds gstreamer1.0-libav. The
// 3D kind takes the engine libraries and Flash takes the web-engine ones, and neither takes the
// other's.
const KindCase KindCases[] = {
    {"Slides", {"1", {"a.jpg", "song.mp3"}}, {"gstreamer1.0-plugins-good"}, EngineLibraries + FlashLibraries},
    {"Scene3D", {"2", {"3dtemp.dat"}}, EngineLibraries, FlashLibraries},
    {"Flash", {"3", {"movie.swf"}}, FlashLibraries, EngineLibraries},
    {"Video", {"4", {"clip.mp4"}}, {"gstreamer1.0-libav"}, EngineLibraries + FlashLibraries},
};

class KindNeeds : public ::testing::TestWithParam<KindCase> {};

TEST_P(KindNeeds, EachKindAddsItsOwnFilesLibrariesAndWhatItLoadsToWhatEverySaverLinks)
{
    const KindCase& c = GetParam();
    const QList<PackageNeed> needs = saverNeeds(c.saver, BuiltOn12);
    const QStringList names = namesOf(needs);
    // Each need from the every-saver line is looked for by its first name, because the needs list
    // also holds the alternative names.
    for (const PackageNeed& every : parseDepends(BuiltOn12.everySaver))
        EXPECT_TRUE(names.contains(every.names.first())) << every.names.first().toStdString();
    for (const QString& p : c.present)
        EXPECT_TRUE(names.contains(p)) << p.toStdString();
    for (const QString& p : c.absent)
        EXPECT_FALSE(names.contains(p)) << p.toStdString();
    EXPECT_EQ(versionOf(needs, "libc6"), "2.35"); // the highest any of its files asks
    // libqt6core6 appears in several linked lines but is merged into one need.
    EXPECT_EQ(names.count("libqt6core6"), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, KindNeeds, ::testing::ValuesIn(KindCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SaverNeeds, TheInstallerNeedsWhatItsProgramLinks)
{
    // The installer's own needs, merged, with the renamed libraries given their t64 alternatives.
    EXPECT_EQ(dependsLine(installerNeeds(BuiltOn12)),
              "libc6 (>= 2.34), liblzma5 (>= 5.4.0), libqt6core6 (>= 6.4.0) | libqt6core6t64 (>= 6.4.0), "
              "libqt6widgets6 (>= 6.1.2), libssl3 (>= 3.0.0) | libssl3t64 (>= 3.0.0), libstdc++6 (>= 11)");
}

TEST(Releases, ASaverRunsOnEveryReleaseWhoseQtAndCLibrariesAreNewEnough)
{
    const struct {
        const char* name;
        QList<PackageNeed> needs;
        const char* sentence;
        const char* oldest;
    } cases[] = {
        {"made on 12", saverNeeds({"1", {"a.jpg"}}, BuiltOn12), "Runs on Debian 12 and 13", "Debian 12"},
        {"made on 13", saverNeeds({"1", {"a.jpg"}}, BuiltOn13), "Runs on Debian 13 (not Debian 12)", "Debian 13"},
        {"3D made on 13", saverNeeds({"2", {}}, BuiltOn13), "Runs on Debian 13 (not Debian 12)", "Debian 13"},
        {"C++ library of 13", parseDepends("libstdc++6 (>= 13)"), "Runs on Debian 13 (not Debian 12)", "Debian 13"},
        {"C library of 13", parseDepends("libc6 (>= 2.38)"), "Runs on Debian 13 (not Debian 12)", "Debian 13"},
        {"Qt of the future", parseDepends("libqt6gui6 (>= 6.9.0)"), "Runs only on systems newer than Debian 13", ""},
        {"no versions", parseDepends("libqt6core6, libc6"), "Runs on Debian 12 and 13", "Debian 12"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(runsOnSentence(c.needs), c.sentence) << c.name;
        EXPECT_EQ(oldestReleaseThatRuns(c.needs), c.oldest) << c.name;
    }
}

TEST(Releases, VersionsAreShownAsPeopleKnowThem)
{
    const struct {
        const char* package;
        const char* version;
        const char* shown;
    } cases[] = {
        {"libqt6core6t64", "6.8.2+dfsg-9", "Qt 6.8"},      {"libqt6widgets6", "6.4.0", "Qt 6.4"},
        {"libstdc++6", "12.2.0-14", "GNU C++ library 12"}, {"libstdc++6", "14", "GNU C++ library 14"},
        {"libc6", "2.36-9+deb12u4", "GNU C library 2.36"}, {"libheif1", "1:1.15.1-1", "libheif1 1.15.1"},
    };
    // Qt is shown by major and minor version and the C++ library by major version only. The C
    // library and other packages keep their upstream version without the epoch or revision, and
    // other packages are shown by their package name.
    for (const auto& c : cases)
        EXPECT_EQ(shownVersion(c.package, c.version), c.shown) << c.package << ' ' << c.version;
}

} // namespace
