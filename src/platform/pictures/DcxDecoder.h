#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

namespace pictures {

// DCX: several PCX pages behind a table of page offsets (magic 0x3ADE68B1,
// then up to 1023 offsets ended by zero). Decodes the first page.
QImage decodeDcx(QByteArrayView bytes, QString* error);

} // namespace pictures
