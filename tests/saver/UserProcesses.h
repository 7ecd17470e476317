#pragma once

#include <QDir>
#include <QFile>
#include <QList>

#include <sys/stat.h>
#include <sys/types.h>

// The processes of the test user `uid`; never anyone else's (uid 0 means no test user yet).
inline QList<qint64> processesOfUser(uid_t uid)
{
    QList<qint64> found;
    if (uid == 0)
        return found;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        struct stat info {};
        if (isPid && ::stat(QFile::encodeName("/proc/" + entry).constData(), &info) == 0 && info.st_uid == uid)
            found << pid;
    }
    return found;
}
