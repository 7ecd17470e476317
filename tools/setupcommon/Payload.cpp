/*
 * Writes and reads the binary payload manifest in this layout: 8 magic bytes, then six
 * length-prefixed UTF-8 texts, then an entry count, then for each entry a root byte, a path text,
 * a 32-bit mode and a 64-bit size. All numbers are little-endian. writeManifest and readManifest
 * must keep the same field order. Reading bounds every length so that damaged input fails instead
 * of growing without limit.
 */
#include "Payload.h"

#include "XzStreams.h"

#include <QtEndian>

#include <cstring>

namespace setup {

namespace {

constexpr char Magic[8] = {'L', 'M', 'Q', 'P', 'A', 'Y', '0', '1'};
// 4u << 20 is 4194304 bytes, for InfoAfter text; the other texts are limited to 4096 bytes, and
// the entry count to one million.
constexpr quint32 MaxTextBytes = 4u << 20;
constexpr quint32 MaxPathBytes = 4096;
constexpr quint32 MaxEntries = 1000000;

bool writeRaw(QIODevice& out, const void* data, qint64 size)
{
    return out.write(static_cast<const char*>(data), size) == size;
}

template <typename T> bool writeNumber(QIODevice& out, T value)
{
    char b[sizeof(T)];
    qToLittleEndian(value, b);
    return writeRaw(out, b, sizeof b);
}

bool writeText(QIODevice& out, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // The prefix counts UTF-8 bytes, not characters: "é" is written as 2.
    return writeNumber<quint32>(out, quint32(utf8.size())) && writeRaw(out, utf8.constData(), utf8.size());
}

template <typename T> bool readNumber(QIODevice& in, T& value)
{
    char b[sizeof(T)];
    if (!readExact(in, b, sizeof b))
        return false;
    value = qFromLittleEndian<T>(b);
    return true;
}

bool readText(QIODevice& in, QString& text, quint32 maxBytes)
{
    quint32 size = 0;
    if (!readNumber(in, size) || size > maxBytes)
        return false;
    // The buffer is allocated only after the length has passed its limit.
    QByteArray utf8(qsizetype(size), Qt::Uninitialized);
    if (!readExact(in, utf8.data(), size))
        return false;
    text = QString::fromUtf8(utf8);
    return true;
}

} // namespace

bool writeManifest(QIODevice& out, const Manifest& manifest)
{
    const SetupInfo& info = manifest.info;
    // The && chain stops at the first short write, and ok carries any failure through the entry
    // loop.
    bool ok = writeRaw(out, Magic, sizeof Magic) && writeText(out, info.appName) && writeText(out, info.appPublisher)
        && writeText(out, info.infoAfterText) && writeText(out, info.appDir) && writeText(out, info.groupName)
        && writeText(out, info.uninstallIconName) && writeNumber<quint32>(out, quint32(manifest.entries.size()));
    for (const PayloadEntry& entry : manifest.entries) {
        ok = ok && writeNumber<quint8>(out, quint8(entry.root)) && writeText(out, entry.relativePath)
            && writeNumber<quint32>(out, entry.mode) && writeNumber<quint64>(out, entry.size);
    }
    return ok;
}

bool readManifest(QIODevice& in, Manifest& manifest, QString& error)
{
    char magic[sizeof Magic];
    // The magic is checked first, so a stream that is not a manifest fails before any length is
    // trusted.
    if (!readExact(in, magic, sizeof magic) || std::memcmp(magic, Magic, sizeof Magic) != 0) {
        error = "the payload does not start with a manifest";
        return false;
    }
    SetupInfo& info = manifest.info;
    quint32 count = 0;
    if (!readText(in, info.appName, MaxPathBytes) || !readText(in, info.appPublisher, MaxPathBytes)
        || !readText(in, info.infoAfterText, MaxTextBytes) || !readText(in, info.appDir, MaxPathBytes)
        || !readText(in, info.groupName, MaxPathBytes) || !readText(in, info.uninstallIconName, MaxPathBytes)
        || !readNumber(in, count) || count > MaxEntries) {
        error = "the payload manifest is damaged";
        return false;
    }
    // Entries are cleared so that a reused manifest keeps no old ones; the info texts are simply
    // overwritten.
    manifest.entries.clear();
    for (quint32 i = 0; i < count; ++i) {
        PayloadEntry entry;
        quint8 root = 0;
        // Root bytes above ProgramFiles (1) are rejected, so the cast to Root on the next lines
        // always yields a defined value.
        if (!readNumber(in, root) || root > quint8(Root::ProgramFiles) || !readText(in, entry.relativePath, MaxPathBytes)
            || !readNumber(in, entry.mode) || !readNumber(in, entry.size)) {
            error = "the payload manifest is damaged";
            return false;
        }
        entry.root = Root(root);
        manifest.entries.append(entry);
    }
    return true;
}

} // namespace setup
