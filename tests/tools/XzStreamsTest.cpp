// The installer's compressed stream: a standard xz stream whose blocks are either compressed or,
// for data that is already compressed, stored; written on several threads, read back on several.

#include "SetupFixture.h"
#include "setupcommon/XzBlocks.h"
#include "setupcommon/XzStreams.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QList<quint32> words((size + 3) / 4);
    QRandomGenerator(seed).fillRange(words.data(), words.size());
    return QByteArray(reinterpret_cast<const char*>(words.constData()), size);
}

QByteArray text(qsizetype size)
{
    QByteArray data;
    for (int line = 0; data.size() < size; ++line)
        data += "slide " + QByteArray::number(line) + " fades into the next one\r\n";
    data.truncate(size);
    return data;
}

QByteArray compress(const QByteArray& data, QByteArray* sha256 = nullptr)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    setup::XzWriter xz(out);
    EXPECT_TRUE(xz.start());
    for (qsizetype at = 0; at < data.size(); at += 300000) // odd-sized writes cross block edges
        EXPECT_EQ(xz.write(data.mid(at, 300000)), qMin<qsizetype>(300000, data.size() - at));
    EXPECT_TRUE(xz.finish()) << xz.errorString().toStdString();
    EXPECT_EQ(xz.compressedSize(), quint64(out.data().size()));
    if (sha256)
        *sha256 = xz.compressedSha256();
    return out.data();
}

QByteArray decompress(const QByteArray& compressed, QString* error = nullptr)
{
    QBuffer in;
    in.setData(compressed);
    in.open(QIODevice::ReadOnly);
    setup::XzReader xz(in, quint64(compressed.size()));
    EXPECT_TRUE(xz.start());
    QByteArray data;
    char chunk[1 << 16];
    qint64 got;
    while ((got = xz.read(chunk, sizeof chunk)) > 0)
        data.append(chunk, got);
    if (error)
        *error = got < 0 ? xz.errorString() : QString();
    EXPECT_TRUE(got < 0 || xz.atStreamEnd());
    return data;
}

TEST(XzStreams, MixedDataRoundTripsAndTheStandardToolAgrees)
{
    // Text, then photo-like bytes over two blocks, then text again: both kinds of block in one stream.
    const QByteArray data = text(8 << 20) + randomBytes(16 << 20, 7) + text(1 << 20) + "end";
    QByteArray sha256;
    const QByteArray compressed = compress(data, &sha256);
    EXPECT_EQ(sha256, QCryptographicHash::hash(compressed, QCryptographicHash::Sha256));
    EXPECT_EQ(decompress(compressed), data);

    TempDir dir;
    const ProgramRun xz = runProgram("bash", {"-c", "xz -d -T1 < '" + dir.write("data.xz", compressed) + "' | sha256sum"});
    ASSERT_EQ(xz.exitCode, 0) << xz.errors.toStdString();
    EXPECT_TRUE(xz.output.startsWith(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex()));
}

TEST(XzStreams, PhotosAreStoredAndTextIsCompressed)
{
    const QByteArray photos = randomBytes(12 << 20, 11);
    const qsizetype stored = compress(photos).size();
    EXPECT_GT(stored, photos.size());
    EXPECT_LT(stored, photos.size() + photos.size() / 1000); // chunk headers only

    const QByteArray words = text(12 << 20);
    EXPECT_LT(compress(words).size(), words.size() / 20);
    EXPECT_TRUE(setup::looksAlreadyCompressed(photos.left(4 << 20)));
    EXPECT_FALSE(setup::looksAlreadyCompressed(words.left(4 << 20)));
    // A picture that is mostly photo but partly plain is compressed: nothing compressible is stored.
    EXPECT_FALSE(setup::looksAlreadyCompressed(randomBytes(3 << 20, 5) + text(1 << 20)));
}

TEST(XzStreams, EmptyAndTinyInputs)
{
    for (const QByteArray& data : {QByteArray(), QByteArray("x"), text(70000)}) {
        const QByteArray compressed = compress(data);
        EXPECT_EQ(decompress(compressed), data) << data.size();
    }
}

TEST(XzStreams, ADamagedStoredBlockIsRefused)
{
    const QByteArray photos = randomBytes(9 << 20, 3);
    QByteArray compressed = compress(photos);
    compressed[compressed.size() / 2] = char(compressed[compressed.size() / 2] ^ 0x20);
    QString error;
    decompress(compressed, &error);
    EXPECT_FALSE(error.isEmpty()); // the block's CRC64 no longer matches
}

} // namespace
