/*
 * Tests the date-taken reader on real files. ImageMagick's convert makes a small JPEG, exiftool
 * writes tags into it, and heif-enc turns such a JPEG into HEIC. Dates come back through
 * loadPicture's taken field, or straight from exifDateTaken and pictureDateTaken on raw bytes. A
 * cut-down EXIF block checks that damaged input gives no date.
 */
#include "platform/pictures/ExifDate.h"
#include "platform/pictures/PictureLoader.h"
#include "support/TempDir.h"
#include "support/ToolMedia.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// A JPEG written by ImageMagick, then given its EXIF tags by exiftool, as a
// photo library or a camera would leave them.
QString taggedJpeg(const TempDir& dir, const QString& name, const QStringList& tags)
{
    const QString path = dir.file(name);
    // An empty path tells the caller that a tool failed; each caller asserts on it.
    if (!toolmedia::run(QStringLiteral("convert"), {QStringLiteral("-size"), QStringLiteral("48x32"),
                                                    QStringLiteral("xc:orange"), path}))
        return {};
    // -n writes values without conversion and -overwrite_original leaves no backup beside the
    // file. With no tags, the plain JPEG is returned as made.
    if (!tags.isEmpty()
        && !toolmedia::run(QStringLiteral("exiftool"), QStringList{QStringLiteral("-q"), QStringLiteral("-n"),
                                                                   QStringLiteral("-overwrite_original")}
                                                           + tags + QStringList{path}))
        return {};
    return path;
}

struct DateCase {
    const char* name;
    QStringList tags;
    QDateTime expected; // invalid: no date
};

TEST(ExifDate, ReadsTheDateTakenAsExiftoolWritesIt)
{
    const QDateTime july(QDate(2019, 7, 14), QTime(10, 30, 0));
    // The rows cover both byte orders and CreateDate on its own. They check that DateTimeOriginal
    // wins when both tags are present, that all-zero and blank dates give nothing, and that
    // ModifyDate alone is ignored.
    const DateCase cases[] = {
        {"original.jpg", {QStringLiteral("-DateTimeOriginal=2019:07:14 10:30:00")}, july},
        {"intel.jpg", {QStringLiteral("-ExifByteOrder=II"), QStringLiteral("-DateTimeOriginal=2019:07:14 10:30:00")}, july},
        {"digitized.jpg", {QStringLiteral("-CreateDate=2019:07:14 10:30:00")}, july},
        {"both.jpg", {QStringLiteral("-CreateDate=2001:01:01 00:00:00"), QStringLiteral("-DateTimeOriginal=2019:07:14 10:30:00")}, july},
        {"zero.jpg", {QStringLiteral("-DateTimeOriginal=0000:00:00 00:00:00")}, {}},
        {"blank.jpg", {QStringLiteral("-DateTimeOriginal=    :  :     :  :  ")}, {}},
        {"modified-only.jpg", {QStringLiteral("-ModifyDate=2019:07:14 10:30:00")}, {}}, // an editor's date, not the photo's
        {"plain.jpg", {}, {}},
    };
    TempDir dir;
    for (const DateCase& c : cases) {
        // All rows share one test, so each failure is tagged with its file name.
        SCOPED_TRACE(c.name);
        const QString path = taggedJpeg(dir, QString::fromLatin1(c.name), c.tags);
        ASSERT_FALSE(path.isEmpty());
        const pictures::LoadedPicture loaded = pictures::loadPicture(path);
        ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
        EXPECT_EQ(loaded.taken, c.expected);
    }
}

// heif-enc carries a JPEG's EXIF block into the HEIC it makes, as phones store it.
TEST(ExifDate, ReadsTheDateTakenOfAHeicPhoto)
{
    TempDir dir;
    const QString jpeg = taggedJpeg(dir, QStringLiteral("phone.jpg"), {QStringLiteral("-DateTimeOriginal=2022:02:16 12:55:41")});
    ASSERT_FALSE(jpeg.isEmpty());
    const QString heic = dir.file(QStringLiteral("phone.heic"));
    ASSERT_TRUE(toolmedia::run(QStringLiteral("heif-enc"), {QStringLiteral("-q"), QStringLiteral("80"), jpeg, QStringLiteral("-o"), heic}));
    const pictures::LoadedPicture loaded = pictures::loadPicture(heic);
    ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
    EXPECT_EQ(loaded.taken, QDateTime(QDate(2022, 2, 16), QTime(12, 55, 41)));

    const QString plain = dir.file(QStringLiteral("plain.heic"));
    // Without tags the HEIC carries no date, so taken is an invalid QDateTime.
    ASSERT_TRUE(toolmedia::run(QStringLiteral("heif-enc"), {taggedJpeg(dir, QStringLiteral("p.jpg"), {}), QStringLiteral("-o"), plain}));
    EXPECT_FALSE(pictures::loadPicture(plain).taken.isValid());
}

// Cut anywhere, an EXIF block gives no date and reads nothing outside itself.
TEST(ExifDate, ADamagedBlockGivesNoDate)
{
    TempDir dir;
    const QString path = taggedJpeg(dir, QStringLiteral("cut.jpg"), {QStringLiteral("-DateTimeOriginal=2019:07:14 10:30:00")});
    ASSERT_FALSE(path.isEmpty());
    const QByteArray file = TempDir::read(path);
    // With no marker, indexOf gives -1 and start would be 5; a marker at offset 0 would give 6.
    // The next assert rejects both.
    const qsizetype start = file.indexOf(QByteArrayView("Exif\0\0", 6)) + 6;
    ASSERT_GT(start, 6);
    // The 400 bytes from the TIFF header must reach the date; the assert below checks that the
    // whole block still yields one.
    const QByteArray block = file.mid(start, 400);
    ASSERT_TRUE(pictures::exifDateTaken(block).has_value());
    // Points just past the 19-character date text; a missing date would give -1 + 19 = 18, hence
    // the check against 19.
    const qsizetype dateEnd = block.indexOf("2019:07:14 10:30:00") + 19;
    ASSERT_GT(dateEnd, 19);
    // Every prefix shorter than dateEnd lacks at least the date's last character, so none of them
    // may give a date.
    for (qsizetype length = 0; length < dateEnd; ++length) {
        const QByteArray cut = block.left(length); // a copy of its own, so a read past it is caught by the sanitizers
        EXPECT_FALSE(pictures::exifDateTaken(cut).has_value()) << length;
    }
    // A big-endian TIFF header whose first directory, at offset 8, claims 0xFFFF entries with no
    // bytes left to hold them.
    EXPECT_FALSE(pictures::exifDateTaken(QByteArray("MM\0*\0\0\0\x08\xFF\xFF", 10)).has_value());
    // A JPEG start and an APP1 marker whose length field is cut after its first byte.
    EXPECT_FALSE(pictures::pictureDateTaken(QByteArray("\xFF\xD8\xFF\xE1\x00", 5)).has_value());
}

} // namespace
