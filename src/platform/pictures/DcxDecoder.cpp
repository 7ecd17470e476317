#include "platform/pictures/DcxDecoder.h"

#include "platform/pictures/ByteReader.h"
#include "platform/pictures/PcxDecoder.h"

namespace pictures {
namespace {

constexpr quint32 kDcxMagic = 0x3ADE68B1;
// The magic and at least the first offset come before any page.
constexpr quint32 kSmallestPageOffset = 8;

} // namespace

QImage decodeDcx(QByteArrayView bytes, QString* error)
{
    ByteReader in(bytes);
    const quint32 magic = in.u32();
    const quint32 first = in.u32();
    if (in.failed() || magic != kDcxMagic) {
        *error = QStringLiteral("the file is not a DCX picture");
        return {};
    }
    if (first == 0) {
        *error = QStringLiteral("the DCX file holds no page");
        return {};
    }
    if (first < kSmallestPageOffset || first >= quint64(bytes.size())) {
        *error = QStringLiteral("the first DCX page lies outside the file");
        return {};
    }
    // The page ends where the next one starts (its 256-colour palette, if
    // any, sits at its end); a missing or odd next offset means the end of file.
    const quint32 next = in.u32();
    const qsizetype end = !in.failed() && next > first && next <= quint64(bytes.size()) ? qsizetype(next)
                                                                                          : bytes.size();
    QImage page = decodePcx(bytes.sliced(first, end - first), error);
    if (page.isNull())
        error->prepend(QStringLiteral("first DCX page: "));
    return page;
}

} // namespace pictures
