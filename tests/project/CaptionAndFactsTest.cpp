/*
 * Checks two small text helpers. SetTitleFromPath builds the window caption from the last path
 * part after the given separator, and untitledCaption gives the caption with no file. The
 * mediafacts helpers round a byte count to kilobytes and take the first line of a fact text.
 */
#include <gtest/gtest.h>

#include "project/MediaFacts.h"
#include "project/WindowTitle.h"

TEST(Caption, IsTheFileNameFollowedByTheProgramName)
{
    struct Case {
        const char* path;
        QChar separator;
        const char* caption;
    };
    // Only the given separator splits the path. A backslash in a path split on '/' stays part of
    // the file name, and a dot in a folder name does not shorten the file name.
    const Case cases[] = {{"C:\\Shows\\holiday.lmq", u'\\', "holiday.lmq- Lumarq"},
                          {"C:\\a\\b.c\\show.lmq", u'\\', "show.lmq- Lumarq"},
                          {"show.lmq", u'\\', "show.lmq- Lumarq"},
                          {"/home/ann/b.c/show.lmq", u'/', "show.lmq- Lumarq"},
                          {"/home/ann/Back\\slash.lmq", u'/', "Back\\slash.lmq- Lumarq"}};
    for (const Case& c : cases)
        EXPECT_EQ(SetTitleFromPath(QString::fromUtf8(c.path), c.separator), c.caption) << c.path;
    // The untitled caption has its own spacing: a leading space and " - ", unlike the "name- "
    // form above.
    EXPECT_EQ(untitledCaption(), " Untitled - Lumarq");
}

TEST(MediaFacts, KilobytesRoundHalvesToEven)
{
    struct Case {
        qint64 bytes, kilobytes;
    };
    // Bytes are divided by 1024 and ties round to even: 512 is 0.5 and gives 0, 1536 is 1.5 and
    // gives 2, 2560 is 2.5 and gives 2, 3584 is 3.5 and gives 4. 1500000 is about 1464.8 and gives
    // 1465.
    for (const Case& c : {Case{0, 0}, Case{511, 0}, Case{512, 0}, Case{513, 1}, Case{1536, 2}, Case{2560, 2},
                          Case{3584, 4}, Case{1500000, 1465}})
        EXPECT_EQ(mediafacts::kilobytes(c.bytes), c.kilobytes) << c.bytes;
}

TEST(MediaFacts, FirstLineIsTheProjectsPart)
{
    // Both CRLF and LF endings end the first line, and empty text gives empty text.
    EXPECT_EQ(mediafacts::firstLine("/m/a.swf\r\nFile size: 2 Kb."), "/m/a.swf");
    EXPECT_EQ(mediafacts::firstLine("/m/a.swf\nFile size: 2 Kb."), "/m/a.swf");
    EXPECT_EQ(mediafacts::firstLine(""), "");
}
