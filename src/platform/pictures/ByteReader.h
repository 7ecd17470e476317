#pragma once

#include <QByteArrayView>
#include <QtGlobal>

namespace pictures {

// Little-endian reads from a byte buffer. Every read is bounds-checked: a read
// past the end returns zero and leaves the reader failed, so a decoder can read
// a whole structure and check once.
class ByteReader {
public:
    explicit ByteReader(QByteArrayView bytes, qsizetype start = 0)
        : bytes_(bytes), pos_(start)
    {
        if (start < 0 || start > bytes.size()) {
            pos_ = bytes.size();
            failed_ = true;
        }
    }

    bool failed() const { return failed_; }
    qsizetype position() const { return pos_; }
    qsizetype remaining() const { return bytes_.size() - pos_; }

    quint8 u8()
    {
        if (pos_ >= bytes_.size()) {
            failed_ = true;
            return 0;
        }
        return quint8(bytes_[pos_++]);
    }

    quint16 u16()
    {
        const quint16 low = u8();
        return quint16(low | (u8() << 8));
    }

    quint32 u32()
    {
        const quint32 low = u16();
        return low | (quint32(u16()) << 16);
    }

    void skip(qsizetype count)
    {
        if (count < 0 || count > remaining()) {
            pos_ = bytes_.size();
            failed_ = true;
            return;
        }
        pos_ += count;
    }

private:
    QByteArrayView bytes_;
    qsizetype pos_ = 0;
    bool failed_ = false;
};

} // namespace pictures
