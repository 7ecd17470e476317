#pragma once

#include "MetafileBuilder.h"

// Records the text tests write field by field.
namespace metafiletest {

constexpr quint32 EMR_EXTCREATEFONTINDIRECTW = 82, EMR_SETWINDOWORGEX = 10, EMR_SETVIEWPORTORGEX = 12,
                  EMR_SETTEXTALIGN = 22;
constexpr quint32 TA_BASELINE = 24;

// A font with every LOGFONT field the text drawing uses.
inline EmfBuilder& font(EmfBuilder& file, quint32 handle, int height, int width, int escapement, const QString& face)
{
    Bytes record;
    record.u32(handle).i32(height).i32(width).i32(escapement).i32(escapement).i32(400)
        .u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0);
    for (int i = 0; i < 32; ++i)
        record.u16(i < face.size() ? face[i].unicode() : 0);
    return file.record(EMR_EXTCREATEFONTINDIRECTW, record);
}

} // namespace metafiletest
