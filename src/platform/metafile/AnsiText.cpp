/*
 * Turns 8-bit metafile text into a QString in the code page of a GDI character set. Symbol fonts
 * are read byte-for-byte as Latin-1. Sets that codePageName names go to a QStringDecoder. The
 * rest, including any codec this Qt build lacks, fall back to a built-in Windows-1252 decoder.
 */
#include "platform/metafile/AnsiText.h"

#include <QStringDecoder>

namespace metafile {

namespace {

enum CharSet : quint8 {
    ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2, MAC_CHARSET = 77, SHIFTJIS_CHARSET = 128,
    HANGUL_CHARSET = 129, GB2312_CHARSET = 134, CHINESEBIG5_CHARSET = 136, GREEK_CHARSET = 161,
    TURKISH_CHARSET = 162, VIETNAMESE_CHARSET = 163, HEBREW_CHARSET = 177, ARABIC_CHARSET = 178,
    BALTIC_CHARSET = 186, RUSSIAN_CHARSET = 204, THAI_CHARSET = 222, EASTEUROPE_CHARSET = 238, OEM_CHARSET = 255,
};

// Returns null for ANSI, DEFAULT, SYMBOL and unlisted values, and the caller then uses
// Windows-1252.
const char* codePageName(quint8 charSet)
{
    switch (charSet) {
    case MAC_CHARSET: return "macintosh";
    case SHIFTJIS_CHARSET: return "Shift_JIS";
    case HANGUL_CHARSET: return "windows-949";
    case GB2312_CHARSET: return "GBK";
    case CHINESEBIG5_CHARSET: return "Big5";
    case GREEK_CHARSET: return "windows-1253";
    case TURKISH_CHARSET: return "windows-1254";
    case VIETNAMESE_CHARSET: return "windows-1258";
    case HEBREW_CHARSET: return "windows-1255";
    case ARABIC_CHARSET: return "windows-1256";
    case BALTIC_CHARSET: return "windows-1257";
    case RUSSIAN_CHARSET: return "windows-1251";
    case THAI_CHARSET: return "windows-874";
    case EASTEUROPE_CHARSET: return "windows-1250";
    case OEM_CHARSET: return "IBM437";
    default: return nullptr;
    }
}

// Windows-1252 differs from Latin-1 only in 0x80..0x9F.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString decodeWindows1252(QByteArrayView bytes)
{
    // One character per byte, and the loop writes every slot.
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = quint8(bytes[i]);
        // Bytes outside 0x80..0x9F keep their value as the code point, e.g. 0x41 gives 'A'; 0x85
        // instead reads Windows1252High[5].
        text[i] = (byte >= 0x80 && byte < 0xA0) ? QChar(Windows1252High[byte - 0x80]) : QChar(byte);
    }
    return text;
}

} // namespace

QString decodeAnsiText(QByteArrayView bytes, quint8 charSet)
{
    if (charSet == SYMBOL_CHARSET)
        return QString::fromLatin1(bytes);
    if (const char* name = codePageName(charSet)) {
        QStringDecoder decoder(name);
        // The decoder is invalid when Qt has no codec by that name; the text then still decodes as
        // Windows-1252 below.
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    return decodeWindows1252(bytes);
}

} // namespace metafile
