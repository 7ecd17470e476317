/*
 * Orders Debian versions as dpkg does. partsOf splits a version into epoch, upstream and revision,
 * compareParts walks alternating runs of non-digits and digits, and compareDebianVersions compares
 * the epochs numerically, then the upstream parts, then the revisions.
 */
#include "DebianVersion.h"

namespace setup {

namespace {

struct Parts {
    int epoch = 0;
    QByteArray upstream;
    QByteArray revision;
};

Parts partsOf(const QString& version)
{
    Parts parts;
    // "1:2.36-9" splits into epoch 1, upstream "2.36" and revision "9". A non-numeric epoch reads
    // as 0, and a version without a dash has an empty revision.
    QByteArray text = version.trimmed().toLatin1();
    if (const qsizetype colon = text.indexOf(':'); colon >= 0) {
        parts.epoch = text.left(colon).toInt();
        text = text.mid(colon + 1);
    }
    if (const qsizetype dash = text.lastIndexOf('-'); dash >= 0) {
        parts.revision = text.mid(dash + 1);
        text = text.left(dash);
    }
    parts.upstream = text;
    return parts;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Letters sort before other characters, '~' before everything, even the end of the part.
int order(char c)
{
    if (isDigit(c))
        return 0;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        return c;
    if (c == '~')
        return -1;
    // Other characters are pushed after every letter by adding 256. The end of the text gives 0,
    // so "1.0~rc1" sorts before "1.0" because -1 is less than 0.
    return c ? c + 256 : 0;
}

// dpkg's comparison of one part: runs of non-digits by `order`, runs of digits as numbers.
int compareParts(const QByteArray& left, const QByteArray& right)
{
    const char* a = left.constData();
    const char* b = right.constData();
    while (*a || *b) {
        while ((*a && !isDigit(*a)) || (*b && !isDigit(*b))) {
            const int difference = order(*a) - order(*b);
            if (difference)
                return difference;
            if (*a)
                ++a;
            if (*b)
                ++b;
        }
        // Leading zeros are skipped, so "007" equals "7".
        while (*a == '0')
            ++a;
        while (*b == '0')
            ++b;
        int firstDifference = 0;
        // In runs of equal length the first differing digit decides, but a longer run wins: for
        // "10" against "9", a still has a digit, so the result is 1.
        while (isDigit(*a) && isDigit(*b)) {
            if (!firstDifference)
                firstDifference = *a - *b;
            ++a;
            ++b;
        }
        if (isDigit(*a))
            return 1;
        if (isDigit(*b))
            return -1;
        if (firstDifference)
            return firstDifference;
    }
    return 0;
}

} // namespace

int compareDebianVersions(const QString& a, const QString& b)
{
    const Parts left = partsOf(a);
    const Parts right = partsOf(b);
    if (left.epoch != right.epoch)
        return left.epoch < right.epoch ? -1 : 1;
    if (const int upstream = compareParts(left.upstream, right.upstream))
        return upstream;
    return compareParts(left.revision, right.revision);
}

QString upstreamVersion(const QString& version)
{
    return QString::fromLatin1(partsOf(version).upstream);
}

} // namespace setup
