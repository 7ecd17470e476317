/*
 * Writes and parses the fixed 64-byte trailer: an eight-byte magic, then little-endian payload
 * offset, payload size, a 32-byte hash, format version and image kind. readFromFile seeks to the
 * last 64 bytes of the file and rejects it unless the magic, version and kind are known. It
 * accepts the file only when the payload ends exactly where the trailer begins.
 */
#include "Trailer.h"

#include <QFile>
#include <QtEndian>

#include <cstring>

namespace setup {

namespace {

constexpr char Magic[8] = {'L', 'M', 'Q', 'S', 'E', 'T', 'U', 'P'};
constexpr quint32 FormatVersion = 1;
constexpr int HashSize = 32;

template <typename T> void appendLittleEndian(QByteArray& out, T value)
{
    char b[sizeof(T)];
    qToLittleEndian(value, b);
    out.append(b, sizeof b);
}

} // namespace

QByteArray Trailer::serialize() const
{
    QByteArray out(Magic, sizeof Magic);
    appendLittleEndian<quint64>(out, payloadOffset);
    appendLittleEndian<quint64>(out, payloadSize);
    // leftJustified with truncation always yields 32 bytes: a shorter hash is padded with zero
    // bytes and a longer one is cut, so the version and kind stay at fixed offsets.
    out.append(payloadSha256.leftJustified(HashSize, '\0', true));
    appendLittleEndian<quint32>(out, FormatVersion);
    appendLittleEndian<quint32>(out, quint32(kind));
    Q_ASSERT(out.size() == Size);
    return out;
}

bool Trailer::readFromFile(const QString& path, Trailer& trailer, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QString("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    const qint64 fileSize = file.size();
    const QString incomplete = QString("the file %1 is incomplete or damaged: ").arg(path);
    // A file shorter than 64 bytes, or one whose seek fails, cannot hold a trailer, so it is
    // rejected before anything is read.
    if (fileSize < Size || !file.seek(fileSize - Size)) {
        error = incomplete + "it is too short to hold a trailer";
        return false;
    }
    const QByteArray raw = file.read(Size);
    if (raw.size() != Size || std::memcmp(raw.constData(), Magic, sizeof Magic) != 0) {
        error = incomplete + "its trailer is missing";
        return false;
    }
    const char* p = raw.constData() + sizeof Magic;
    trailer.payloadOffset = qFromLittleEndian<quint64>(p);
    trailer.payloadSize = qFromLittleEndian<quint64>(p + 8);
    // Fields start after the magic: offset at byte 8, size at 16, hash from 24 to 55, version at
    // 56 and kind at 60.
    trailer.payloadSha256 = raw.mid(24, HashSize);
    const quint32 version = qFromLittleEndian<quint32>(p + 16 + HashSize);
    const quint32 kind = qFromLittleEndian<quint32>(p + 20 + HashSize);
    if (version != FormatVersion) {
        error = incomplete + QString("unknown format version %1").arg(version);
        return false;
    }
    if (kind != quint32(ImageKind::Installer) && kind != quint32(ImageKind::Uninstaller)) {
        error = incomplete + "unknown image kind";
        return false;
    }
    trailer.kind = ImageKind(kind);
    const quint64 dataEnd = quint64(fileSize - Size);
    // The payload must fill every byte between its offset and the trailer. For a 1064-byte file
    // dataEnd is 1000, so an offset of 200 requires a size of exactly 800. Testing the offset
    // first keeps the subtraction from wrapping.
    if (trailer.payloadOffset > dataEnd || trailer.payloadSize != dataEnd - trailer.payloadOffset) {
        error = incomplete + "its size does not match its trailer";
        return false;
    }
    return true;
}

} // namespace setup
