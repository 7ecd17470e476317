#pragma once

#include <cstring>

#include <QByteArray>
#include <QtGlobal>

namespace metafile {

// A window on metafile bytes with little-endian reads that never leave it.
// Callers check `fits` for the fields they need; a read outside the window
// still gives 0 instead of touching memory it does not own.
class ByteView {
public:
    ByteView() = default;
    ByteView(const char* data, qint64 size) : data_(data), size_(data ? size : 0) {}
    explicit ByteView(const QByteArray& bytes) : ByteView(bytes.constData(), bytes.size()) {}

    qint64 size() const { return size_; }
    const char* data() const { return data_; }

    bool fits(qint64 offset, qint64 length) const
    {
        return offset >= 0 && length >= 0 && offset <= size_ && length <= size_ - offset;
    }

    // The bytes [offset, offset + length), or an empty view when they are not all inside.
    ByteView sub(qint64 offset, qint64 length) const
    {
        return fits(offset, length) ? ByteView(data_ + offset, length) : ByteView();
    }
    ByteView from(qint64 offset) const { return fits(offset, 0) ? sub(offset, size_ - offset) : ByteView(); }

    quint8 u8(qint64 offset) const { return fits(offset, 1) ? quint8(data_[offset]) : 0; }
    quint16 u16(qint64 offset) const
    {
        return fits(offset, 2) ? quint16(u8(offset) | (u8(offset + 1) << 8)) : 0;
    }
    qint16 i16(qint64 offset) const { return qint16(u16(offset)); }
    quint32 u32(qint64 offset) const
    {
        return fits(offset, 4) ? quint32(u16(offset)) | (quint32(u16(offset + 2)) << 16) : 0;
    }
    qint32 i32(qint64 offset) const { return qint32(u32(offset)); }
    float f32(qint64 offset) const
    {
        const quint32 bits = u32(offset);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

private:
    const char* data_ = nullptr;
    qint64 size_ = 0;
};

} // namespace metafile
