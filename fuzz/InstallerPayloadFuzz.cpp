#include "FuzzSupport.h"

#include "Installation.h"
#include "setupcommon/Sha256.h"
#include "setupcommon/Trailer.h"
#include "setupcommon/XzBlocks.h"
#include "setupcommon/XzStreams.h"

#include <QBuffer>
#include <QFile>

#include <cstdio>
#include <cstdlib>

// The installer reading its own file: trailer, checksum, xz stream, manifest
// and the check of every destination. Nothing is installed. An input is taken
// as
//  - a whole installer file when it ends in a trailer;
//  - the payload when it starts with the xz magic: it is given a stub and a
//    trailer with the right checksum, so the fuzzer reaches the xz blocks
//    behind the checksum;
//  - otherwise the archive inside the payload (manifest and file bytes): it
//    is compressed first, so the fuzzer reaches the manifest and the
//    destination checks behind the xz checks.
namespace {

const QByteArray Stub = QByteArrayLiteral("#!/bin/sh\nexit 1\n");
const QByteArray XzMagic("\xFD" "7zXZ\0", 6);

QByteArray compressed(const QByteArray& archive)
{
    QByteArray out(qsizetype(lzma_stream_buffer_bound(size_t(archive.size()))), Qt::Uninitialized);
    size_t written = 0;
    if (lzma_easy_buffer_encode(0, setup::XzCheck, nullptr, reinterpret_cast<const uint8_t*>(archive.constData()),
                                size_t(archive.size()), reinterpret_cast<uint8_t*>(out.data()), &written,
                                size_t(out.size()))
        != LZMA_OK)
        std::abort();
    out.truncate(qsizetype(written));
    return out;
}

QString writeImage(const QByteArray& image)
{
    const QString path = fuzzsupport::scratchFolder() + "/setup.bin";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(image) != image.size())
        std::abort();
    return path;
}

QByteArray withTrailer(const QByteArray& payload)
{
    setup::Trailer trailer;
    trailer.kind = setup::ImageKind::Installer;
    trailer.payloadOffset = quint64(Stub.size());
    trailer.payloadSize = quint64(payload.size());
    trailer.payloadSha256 = setup::Sha256::of(payload);
    return Stub + payload + trailer.serialize();
}

// Reads the whole stream behind the manifest, as installing would.
void drainPayload(const QByteArray& payload)
{
    QBuffer in;
    in.setData(payload);
    in.open(QIODevice::ReadOnly);
    setup::XzReader reader(in, quint64(payload.size()));
    if (!reader.start())
        return;
    setup::Manifest manifest;
    QString error;
    if (!setup::readManifest(reader, manifest, error))
        return;
    char chunk[1 << 14];
    for (const setup::PayloadEntry& entry : manifest.entries) {
        quint64 remaining = entry.size;
        while (remaining > 0) {
            const qint64 size = qint64(qMin<quint64>(remaining, sizeof chunk));
            if (!setup::readExact(reader, chunk, size))
                return;
            remaining -= quint64(size);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzsupport::startApplication(argc, argv);
    const QString root = fuzzsupport::scratchFolder();
    qputenv("LUMARQ_SYSTEM_DIR", (root + "/system").toLocal8Bit());
    qputenv("LUMARQ_PROGRAM_FILES_DIR", (root + "/programs").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (root + "/data").toLocal8Bit());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzzsupport::bytesOf(data, size);
    const bool wholeImage = input.size() >= setup::Trailer::Size
                         && input.right(setup::Trailer::Size).startsWith("LMQSETUP");
    const QByteArray payload = wholeImage || input.startsWith(XzMagic) ? input : compressed(input);
    Installation installation(writeImage(wholeImage ? input : withTrailer(payload)));
    QString error;
    if (!installation.prepare(error) && qEnvironmentVariableIsSet("LUMARQ_FUZZ_VERBOSE"))
        std::fprintf(stderr, "refused: %s\n", qPrintable(error));
    if (!wholeImage)
        drainPayload(payload);
    return 0;
}
