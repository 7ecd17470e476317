/*
 * Parses the number form by hand, so hexadecimal wraps to a signed 32-bit value while decimal must
 * fit an int; wholeNumber turns a refusal into platform::fail, and clampChoiceIndex bounds choice
 * indices.
 */
#include "project/ValueForms.h"

#include <limits>

#include "platform/HandlerGuard.h"

namespace {

// Gives -1 for a character that is not a digit of base; only base 16 accepts a to f, in either
// case.
int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int v = -1;
    if (u >= u'0' && u <= u'9')
        v = u - u'0';
    else if (base == 16 && u >= u'a' && u <= u'f')
        v = u - u'a' + 10;
    else if (base == 16 && u >= u'A' && u <= u'F')
        v = u - u'A' + 10;
    return v < base ? v : -1;
}

} // namespace

std::optional<int> parseWholeNumber(QStringView text)
{
    qsizetype i = 0;
    // Only spaces are skipped, not tabs, and trailing blanks are never skipped, so "12 " fails in
    // the digit loop.
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';

    int base = 10;
    if (i < text.size() && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // Empty text, a lone sign or a lone prefix such as "-" or "$" is not a number.
    if (i == text.size())
        return std::nullopt;

    // Hexadecimal covers the full 32 bits ($FFFFFFFF is -1); decimal must fit an int.
    const quint64 limit = base == 16 ? 0xFFFFFFFFull : quint64(std::numeric_limits<int>::max()) + (negative ? 1 : 0);
    quint64 value = 0;
    for (; i < text.size(); ++i) {
        const int d = digitValue(text[i], base);
        if (d < 0)
            return std::nullopt;
        value = value * quint64(base) + quint64(d);
        // Checked after each digit, so value stays far inside 64 bits; "-2147483648" passes
        // because limit is one higher when negative.
        if (value > limit)
            return std::nullopt;
    }
    // "$FFFFFFFF" gives 4294967295, read back as -1; "-$1" gives -1.
    const qint64 signedValue = base == 16 ? qint64(qint32(quint32(value))) : qint64(value);
    return static_cast<int>(negative ? -signedValue : signedValue);
}

int clampChoiceIndex(int value, int lastIndex)
{
    if (value < -1)
        return 0;
    if (value > lastIndex)
        return lastIndex;
    return value;
}

int wholeNumber(QStringView text)
{
    const std::optional<int> value = parseWholeNumber(text);
    if (!value)
        platform::fail(QStringLiteral("'%1' is not a whole number").arg(text));
    return *value;
}
