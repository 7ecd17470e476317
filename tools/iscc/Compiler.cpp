/*
 * Builds the self-installing file. writeInstaller writes the setup header and the stub, then
 * streams the manifest and every source file through one xz writer. It ends with a trailer that
 * records the payload's offset, compressed size and SHA-256. compile() orders the whole run: plan,
 * name check, output folder, writing under ".part", the Debian package, then the rename. Helpers
 * report failures by throwing CompileFailure. Only compile() catches it: it deletes the partial
 * file and turns the reason into a ScriptError.
 */
#include "Compiler.h"

#include "DebianPackage.h"
#include "LinkedNeedsOfThisBuild.h"
#include "PackagePlan.h"
#include "SetupHeader.h"
#include "setupcommon/Releases.h"
#include "setupcommon/Trailer.h"
#include "setupcommon/XzStreams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

using namespace setup;

namespace {

// Files are copied in 1 MiB chunks, so memory use stays bounded whatever the file size.
constexpr qint64 CopyChunk = 1 << 20;

struct CompileFailure {
    QString reason;
};

void copyStub(const QString& stubPath, const QByteArray& header, QFile& out)
{
    QFile stub(stubPath);
    if (!stub.open(QIODevice::ReadOnly))
        throw CompileFailure{QString("cannot read the installer stub %1: %2").arg(stubPath, stub.errorString())};
    // The header goes first and the stub follows it unchanged.
    if (out.write(header) != header.size())
        throw CompileFailure{QString("cannot write %1: %2").arg(out.fileName(), out.errorString())};
    QByteArray chunk;
    while (!(chunk = stub.read(CopyChunk)).isEmpty()) {
        if (out.write(chunk) != chunk.size())
            throw CompileFailure{QString("cannot write %1: %2").arg(out.fileName(), out.errorString())};
    }
}

void appendSource(const QString& source, quint64 expectedSize, XzWriter& xz)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw CompileFailure{QString("cannot read %1: %2").arg(source, in.errorString())};
    // The count of bytes read is held against the size recorded in the manifest. A file of 10
    // recorded bytes that has grown to 12 passes 10 at the second check, stops, and is reported as
    // changed; a file that has shrunk ends short and is reported the same way.
    quint64 copied = 0;
    QByteArray chunk;
    while (!(chunk = in.read(CopyChunk)).isEmpty()) {
        copied += quint64(chunk.size());
        if (copied > expectedSize)
            break;
        if (xz.write(chunk) != chunk.size())
            throw CompileFailure{QString("compression failed: %1").arg(xz.errorString())};
    }
    if (copied != expectedSize)
        throw CompileFailure{QString("%1 changed while it was being compressed").arg(source)};
}

void writeInstaller(const QString& stubPath, const QByteArray& header, const PackagePlan& plan, QFile& out)
{
    copyStub(stubPath, header, out);
    // The payload starts right after the header and stub; the trailer stores this offset.
    const quint64 payloadOffset = quint64(out.pos());
    XzWriter xz(out);
    if (!xz.start())
        throw CompileFailure{QString("cannot start compression: %1").arg(xz.errorString())};
    if (!writeManifest(xz, plan.manifest))
        throw CompileFailure{QString("compression failed: %1").arg(xz.errorString())};
    // sources[i] pairs with manifest.entries[i], so both lists must keep the same order and
    // length.
    for (int i = 0; i < plan.sources.size(); ++i)
        appendSource(plan.sources[i], plan.manifest.entries[i].size, xz);
    if (!xz.finish())
        throw CompileFailure{QString("compression failed: %1").arg(xz.errorString())};
    Trailer trailer;
    trailer.kind = ImageKind::Installer;
    trailer.payloadOffset = payloadOffset;
    trailer.payloadSize = xz.compressedSize();
    trailer.payloadSha256 = xz.compressedSha256();
    const QByteArray bytes = trailer.serialize();
    // The trailer is the file's last bytes, written after the xz stream is finished.
    if (out.write(bytes) != bytes.size() || !out.flush())
        throw CompileFailure{QString("cannot write %1: %2").arg(out.fileName(), out.errorString())};
    // Execute bits are added to whatever mode the file already has, so the installer can be run
    // directly.
    out.setPermissions(out.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther);
}

QString outputPath(const SetupScript& script)
{
    const QString written = script.value("OutputDir");
    // An empty OutputDir falls back to "Output"; both cases are resolved relative to the script.
    const QString dir = written.isEmpty() ? scriptRelativePath(script, "Output") : scriptRelativePath(script, written);
    return dir + '/' + script.value("OutputBaseFilename") + installerSuffix();
}

// What the self-installing file checks: the saver's needs and its own.
QList<PackageNeed> selfInstallerNeeds(const QList<PackageNeed>& saverNeeds)
{
    // The saver's needs are merged with those of the installer program itself, as linked in this
    // build.
    return mergedNeeds(saverNeeds + installerNeeds(linkedNeedsOfThisBuild()));
}

} // namespace

QString installerSuffix()
{
#ifdef Q_OS_WIN
    return ".exe";
#else
    return ".run";
#endif
}

Compiler::Output Compiler::compile(const SetupScript& script, ScriptError& error)
{
    PackagePlan plan;
    if (!planPackage(script, plan, error))
        return {};
    const QString target = outputPath(script);
    // A name such as "../x" or "a/b" is refused before any folder or file is created.
    if (!isContainedRelativePath(script.value("OutputBaseFilename") + installerSuffix())) {
        error = ScriptError{script.path, script.lineOf("OutputBaseFilename"), "OutputBaseFilename must be a plain file name"};
        return {};
    }
    if (!QDir().mkpath(QFileInfo(target).absolutePath())) {
        error = ScriptError{script.path, script.lineOf("OutputDir"), QString("cannot create the output folder %1").arg(QFileInfo(target).absolutePath())};
        return {};
    }
    // Written under a temporary name and renamed at the end, so that the installer is complete
    // whenever a file of its name exists.
    const QString partial = target + ".part";
    QFile out(partial);
    Output output;
    try {
        // Truncate keeps a ".part" file left from an earlier run from adding to this one.
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw CompileFailure{QString("cannot create %1: %2").arg(partial, out.errorString())};
        // needs holds only the saver's needs and goes to the Debian package; checked adds the
        // installer's own needs for the header.
        const QList<PackageNeed> needs = saverNeeds(saverContents(plan), linkedNeedsOfThisBuild());
        const QList<PackageNeed> checked = selfInstallerNeeds(needs);
        const QByteArray header = setupHeader({script.value("AppName"), QFileInfo(target).fileName(), checked,
                                               oldestReleaseThatRuns(checked), QFileInfo(stubPath_).size()});
        output.runsOn = runsOnSentence(checked);
        writeInstaller(stubPath_, header, plan, out);
        // The installer is closed before the package is built and before the rename.
        out.close();
        // Made before the installer takes its name: whoever waits for the installer finds both.
        output.debianPackage = writeDebianPackage(script, plan, needs, QFileInfo(target).absolutePath(), output.debianPackageProblem);
        std::error_code ec;
        // std::filesystem::rename replaces any earlier installer of the target name.
        std::filesystem::rename(std::filesystem::path(partial.toStdU16String()), std::filesystem::path(target.toStdU16String()), ec);
        if (ec)
            throw CompileFailure{QString("cannot rename %1 to %2: %3").arg(partial, target, QString::fromStdString(ec.message()))};
    } catch (const CompileFailure& failure) {
        out.close();
        QFile::remove(partial);
        error = ScriptError{script.path, 0, failure.reason};
        return {};
    }
    output.installer = target;
    return output;
}
