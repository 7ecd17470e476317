#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The fixed-size record at the very end of an installer (or uninstaller) file. It says where the
// compressed payload lies in the file and what its SHA-256 is, so the installer can check its
// own file before it writes anything.
namespace setup {

enum class ImageKind : quint32 { Installer = 1, Uninstaller = 2 };

struct Trailer {
    static constexpr int Size = 64;

    ImageKind kind = ImageKind::Installer;
    quint64 payloadOffset = 0;
    quint64 payloadSize = 0;
    QByteArray payloadSha256; // 32 bytes

    QByteArray serialize() const;
    // Reads the trailer of the file at path and checks that it describes the file's own layout.
    // On failure returns false and sets error.
    static bool readFromFile(const QString& path, Trailer& trailer, QString& error);
};

} // namespace setup
