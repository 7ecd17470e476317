#pragma once

#include <QtGlobal>

#include <optional>

namespace pictures {

// Bounds-checked reads of a TIFF structure (an EXIF block) in its byte order:
// a read past the end gives no value.
class TiffView {
public:
    TiffView(const char* data, qsizetype size, bool bigEndian) : data_(data), size_(size), bigEndian_(bigEndian) {}

    std::optional<quint32> u16(qsizetype at) const { return read(at, 2); }
    std::optional<quint32> u32(qsizetype at) const { return read(at, 4); }
    std::optional<quint32> u8(qsizetype at) const { return read(at, 1); }
    const char* data() const { return data_; }
    qsizetype size() const { return size_; }

private:
    std::optional<quint32> read(qsizetype at, int bytes) const
    {
        if (at < 0 || at > size_ - bytes)
            return std::nullopt;
        quint32 value = 0;
        for (int i = 0; i < bytes; ++i) {
            const quint32 byte = quint8(data_[at + (bigEndian_ ? i : bytes - 1 - i)]);
            value = (value << 8) | byte;
        }
        return value;
    }

    const char* data_;
    qsizetype size_;
    bool bigEndian_;
};

} // namespace pictures
