#pragma once

#include <QString>

// Lowers the letters A to Z only, as the command line and Windows paths are compared.
inline QString asciiLower(QString text)
{
    for (QChar& c : text)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return text;
}
