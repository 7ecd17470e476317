#pragma once

#include "setupcommon/SaverNeeds.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The shell part at the start of a self-installing file: it runs on any Linux with a POSIX shell,
// refuses a saver whose libraries this computer has only in older versions, checks and (with
// consent) installs the Debian packages the saver needs, then unpacks the installer program of
// `stubSize` bytes that follows it and runs it on the whole file.
struct SetupHeaderInput {
    QString title;
    QString fileName;
    QList<setup::PackageNeed> needs;
    QString upgradeTo; // the oldest system the saver runs on, for the refusal's advice
    qint64 stubSize = 0;
};

QByteArray setupHeader(const SetupHeaderInput& in);
