#pragma once

#include <cmath>
#include <numbers>
#include <vector>

#include <QByteArray>
#include <QByteArrayView>
#include <QtEndian>

// Small media files written byte by byte for the player tests.
namespace testmedia {

inline void appendLE(QByteArray& out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

inline void appendBE(QByteArray& out, quint32 value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

// Bytes without structure, the same every run.
inline QByteArray noiseBytes(int size)
{
    QByteArray out(size, '\0');
    quint32 state = 12345;
    for (char& byte : out) {
        state = state * 1103515245u + 12345u;
        byte = char(state >> 24);
    }
    return out;
}

// A mono 16-bit PCM RIFF WAVE holding a quiet 440 Hz tone.
inline QByteArray pcmWav(int milliseconds, int sampleRate = 8000)
{
    const quint32 samples = quint32(qint64(sampleRate) * milliseconds / 1000);
    const quint32 dataBytes = samples * 2;
    QByteArray out("RIFF");
    appendLE(out, 36 + dataBytes, 4);
    out.append("WAVEfmt ");
    appendLE(out, 16, 4);             // format chunk size
    appendLE(out, 1, 2);              // PCM
    appendLE(out, 1, 2);              // channels
    appendLE(out, sampleRate, 4);
    appendLE(out, sampleRate * 2, 4); // bytes per second
    appendLE(out, 2, 2);              // block align
    appendLE(out, 16, 2);             // bits per sample
    out.append("data");
    appendLE(out, dataBytes, 4);
    for (quint32 i = 0; i < samples; ++i) {
        const double wave = std::sin(2 * std::numbers::pi * 440.0 * i / sampleRate);
        appendLE(out, quint16(qint16(4000 * wave)), 2);
    }
    return out;
}

inline void appendVariableLength(QByteArray& out, quint32 value)
{
    QByteArray groups;
    groups.prepend(char(value & 0x7F));
    while ((value >>= 7) != 0)
        groups.prepend(char(0x80 | (value & 0x7F)));
    out.append(groups);
}

// A Standard MIDI File of type 0: one track playing `notes` one after the
// other on the piano, each `noteMs` long, at 120 beats a minute.
inline QByteArray midiFile(const std::vector<int>& notes, int noteMs = 125)
{
    constexpr int ticksPerQuarter = 480;
    constexpr int microsPerQuarter = 500000;
    const quint32 noteTicks = quint32(qint64(noteMs) * 1000 * ticksPerQuarter / microsPerQuarter);

    QByteArray track;
    appendVariableLength(track, 0);
    track.append("\xFF\x51\x03", 3); // tempo
    appendBE(track, microsPerQuarter, 3);
    for (const int note : notes) {
        appendVariableLength(track, 0);
        track.append(char(0x90)).append(char(note)).append(char(100));
        appendVariableLength(track, noteTicks);
        track.append(char(0x80)).append(char(note)).append(char(0));
    }
    appendVariableLength(track, 0);
    track.append("\xFF\x2F\x00", 3); // end of track

    QByteArray out("MThd");
    appendBE(out, 6, 4);
    appendBE(out, 0, 2); // format 0
    appendBE(out, 1, 2); // one track
    appendBE(out, ticksPerQuarter, 2);
    out.append("MTrk");
    appendBE(out, quint32(track.size()), 4);
    out.append(track);
    return out;
}

// `count` MPEG audio frames of silence (all-zero side information and data
// decode to nothing) behind the 4-byte `header`, each `frameBytes` long.
inline QByteArray mpegFrames(QByteArrayView header, int frameBytes, int count)
{
    QByteArray frame = header.toByteArray();
    frame.append(frameBytes - frame.size(), '\0');
    return frame.repeated(count);
}

// MPEG-1 Layer III, 44.1 kHz, 128 kbit/s, mono, no padding: 417 bytes and
// 1152 samples a frame.
inline const QByteArray mp3Header("\xFF\xFB\x90\xC0", 4);
inline constexpr int mp3FrameBytes = 417;
inline constexpr double mp3FrameMs = 1152 * 1000.0 / 44100;

// A Xing frame stating `frames` frames, as encoders put before the audio.
inline QByteArray xingFrame(quint32 frames)
{
    QByteArray xing = mp3Header;
    xing.append(17, '\0'); // side information of a mono frame
    xing.append("Xing");
    appendBE(xing, 1, 4);  // flags: frame count present
    appendBE(xing, frames, 4);
    xing.append(mp3FrameBytes - xing.size(), '\0');
    return xing;
}

// `frames` frames of silent mp3. With `claimedFrames` a leading Xing frame
// states that count, so a player takes the file for longer (or shorter) than
// it plays.
inline QByteArray silentMp3(int frames, int claimedFrames = 0)
{
    const QByteArray audio = mpegFrames(mp3Header, mp3FrameBytes, frames);
    return claimedFrames > 0 ? xingFrame(quint32(claimedFrames)) + audio : audio;
}

} // namespace testmedia
