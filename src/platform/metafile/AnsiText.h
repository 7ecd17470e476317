#pragma once

#include <QByteArrayView>
#include <QString>

namespace metafile {

// 8-bit metafile text in the code page of the font's GDI character set.
// Western text (and any code page this system cannot decode) is read as Windows-1252.
QString decodeAnsiText(QByteArrayView bytes, quint8 charSet);

} // namespace metafile
