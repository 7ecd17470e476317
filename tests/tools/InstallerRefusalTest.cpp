// Installers that must not install: damaged, truncated, or aiming outside their folders. Each
// is refused with a clear message before anything is written.

#include "SetupFixture.h"

#include "setupcommon/Payload.h"
#include "setupcommon/Trailer.h"
#include "setupcommon/XzStreams.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

// What the scratch install folders hold when nothing was written.
const QStringList EmptyFolders = {"data", "programs", "system"};

QString buildInstaller(const TempDir& dir)
{
    const PublishedPackage package = writePackage(dir, "Show", false, {"a.jpg"});
    const QString output = dir.file("out");
    const ProgramRun run = compileScript(writeScript(package, scriptLines(package, output, '/')));
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    return installerPath(output, "Show");
}

setup::Trailer trailerOf(const QString& path)
{
    setup::Trailer trailer;
    QString error;
    EXPECT_TRUE(setup::Trailer::readFromFile(path, trailer, error)) << error.toStdString();
    return trailer;
}

// XOR with the nonzero 0x5a changes the byte whatever its value.
void flipByteAt(QByteArray& bytes, qint64 at)
{
    bytes[at] = char(bytes[at] ^ 0x5a);
}

struct Damage {
    const char* name;
    std::function<void(QByteArray&, const setup::Trailer&)> apply;
    const char* message;
};

void PrintTo(const Damage& value, std::ostream* out) { *out << value.name; }

// The damages are: a byte halfway through the payload, a byte 20 from the end, the last 10 bytes
// cut off, the file cut 100 bytes into the payload, and 1000 payload bytes taken out. Each comes
// with the message it must produce.
const Damage Damages[] = {
    {"FlippedPayloadByte",
     [](QByteArray& b, const setup::Trailer& t) { flipByteAt(b, qint64(t.payloadOffset + t.payloadSize / 2)); },
     "is damaged: its data does not match its checksum"},
    {"FlippedChecksum", [](QByteArray& b, const setup::Trailer&) { flipByteAt(b, b.size() - 20); },
     "is damaged: its data does not match its checksum"},
    {"TruncatedTail", [](QByteArray& b, const setup::Trailer&) { b.chop(10); }, "is incomplete or damaged"},
    {"TruncatedInPayload", [](QByteArray& b, const setup::Trailer& t) { b.truncate(qint64(t.payloadOffset + 100)); },
     "is incomplete or damaged"},
    {"PayloadCutOut",
     [](QByteArray& b, const setup::Trailer& t) { b.remove(qint64(t.payloadOffset), 1000); },
     "its size does not match its trailer"},
};

class DamagedInstallerTest : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedInstallerTest, IsRefusedAndWritesNothing)
{
    TempDir dir;
    const QString installer = buildInstaller(dir);
    QByteArray bytes = TempDir::read(installer);
    GetParam().apply(bytes, trailerOf(installer));
    const QString damaged = dir.write("damaged.run", bytes);
    // The damaged copy keeps the installer's permissions so it can be run.
    QFile::setPermissions(damaged, QFile::permissions(installer));

    InstallFolders folders;
    const ProgramRun run = runInstaller(damaged, folders);

    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.errors.contains(GetParam().message)) << run.errors.toStdString();
    // Nothing was written: only the three empty folders remain.
    EXPECT_EQ(folders.contents(), EmptyFolders);
}

INSTANTIATE_TEST_SUITE_P(Installers, DamagedInstallerTest, ::testing::ValuesIn(Damages),
                         [](const auto& info) { return std::string(info.param.name); });

// Writes an installer whose manifest the compiler would never produce.
QString craftInstaller(const TempDir& dir, const setup::Manifest& manifest, const QByteArray& data)
{
    // The layout is the stub's bytes, then one xz stream with the manifest followed by the file
    // data, then the trailer.
    const QString path = dir.file("crafted.run");
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(TempDir::read(SETUP_STUB_PATH));
    setup::Trailer trailer;
    // The payload starts where the stub ends.
    trailer.payloadOffset = quint64(out.pos());
    setup::XzWriter xz(out);
    EXPECT_TRUE(xz.start());
    EXPECT_TRUE(setup::writeManifest(xz, manifest));
    // The data is the entries' contents back to back in manifest order. "infoevil!" is the 4 bytes
    // "info" for info.dat followed by the 5 bytes "evil!" for the second entry.
    xz.write(data);
    EXPECT_TRUE(xz.finish());
    // Size and hash are read after finish, so they cover the whole compressed stream.
    trailer.payloadSize = xz.compressedSize();
    trailer.payloadSha256 = xz.compressedSha256();
    out.write(trailer.serialize());
    out.close();
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    return path;
}

// Two system entries with mode 0644: a 4-byte Show/info.dat, then relativePath with the given
// size.
setup::Manifest manifestWith(const QString& relativePath, quint64 size)
{
    setup::Manifest manifest;
    manifest.info.appName = "Show";
    manifest.info.appDir = "Show";
    manifest.info.groupName = "Show";
    manifest.info.uninstallIconName = "Uninstall Show";
    manifest.entries.append({setup::Root::System, "Show/info.dat", 0644, 4});
    manifest.entries.append({setup::Root::System, relativePath, 0644, size});
    return manifest;
}

TEST(InstallerRefusal, DestinationOutsideItsFolderInThePayload)
{
    // The four paths climb out with "..", are absolute, hold an empty segment, and hold a "."
    // segment; each must be refused and leave the folders empty.
    for (const char* escape : {"Show/../../outside.txt", "/tmp/outside.txt", "Show//x", "./x"}) {
        TempDir dir;
        const QString installer = craftInstaller(dir, manifestWith(escape, 5), "infoevil!");
        InstallFolders folders;
        const ProgramRun run = runInstaller(installer, folders);
        EXPECT_NE(run.exitCode, 0) << escape;
        EXPECT_TRUE(run.errors.contains("would land outside")) << run.errors.toStdString();
        EXPECT_EQ(folders.contents(), EmptyFolders);
    }
}

TEST(InstallerRefusal, CraftedInstallerWithPlainPathsInstalls)
{
    // The same crafting with a harmless path works, so the refusals above are about the paths.
    TempDir dir;
    // "infoextra" splits into "info" for info.dat and "extra" for the second entry.
    const QString installer = craftInstaller(dir, manifestWith("Show/extra.txt", 5), "infoextra");
    InstallFolders folders;
    const ProgramRun run = runInstaller(installer, folders);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(TempDir::read(folders.system() + "/Show/extra.txt"), "extra");
}

TEST(InstallerRefusal, FolderLinkLeadingOutside)
{
    TempDir dir;
    const QString installer = buildInstaller(dir);
    InstallFolders folders;
    const QString outside = dir.file("elsewhere");
    QDir().mkpath(outside);
    // Show becomes a link from inside the system folder to a folder outside it.
    ASSERT_TRUE(QFile::link(outside, folders.system() + "/Show"));

    const ProgramRun run = runInstaller(installer, folders);

    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.errors.contains("leads outside")) << run.errors.toStdString();
    EXPECT_TRUE(filesBelow(outside).isEmpty());
    // The link itself stays as system/Show, and nothing is written through it.
    EXPECT_EQ(folders.contents(), (QStringList{"data", "programs", "system", "system/Show"}));
}

TEST(InstallerRefusal, StubWithoutPayload)
{
    InstallFolders folders;
    // The bare stub, with nothing appended, has no trailer to find.
    const ProgramRun run = runInstaller(SETUP_STUB_PATH, folders);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.errors.contains("its trailer is missing")) << run.errors.toStdString();
    EXPECT_EQ(folders.contents(), EmptyFolders);
}

} // namespace
