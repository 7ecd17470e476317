#pragma once

#include "Destination.h"

#include <QIODevice>
#include <QList>
#include <QString>

// The archive carried inside the installer's xz stream: a manifest (what the installer shows and
// every file it will write) followed by the bytes of each file in manifest order. Putting the
// manifest first lets the installer check every destination before it writes anything.
namespace setup {

struct SetupInfo {
    QString appName;
    QString appPublisher;
    QString infoAfterText;
    QString appDir;            // relative to the program files folder: where the uninstaller goes
    QString groupName;         // relative to the menu folder; empty means no menu group
    QString uninstallIconName; // menu entry that runs the uninstaller; empty means none
};

struct PayloadEntry {
    Root root = Root::System;
    QString relativePath;
    quint32 mode = 0644;
    quint64 size = 0;
};

struct Manifest {
    SetupInfo info;
    QList<PayloadEntry> entries;
};

bool writeManifest(QIODevice& out, const Manifest& manifest);
// Reads and bounds-checks a manifest; on failure returns false and sets error.
bool readManifest(QIODevice& in, Manifest& manifest, QString& error);

} // namespace setup
