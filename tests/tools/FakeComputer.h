#pragma once

#include "SetupFixture.h"

#include <QMap>
#include <QProcessEnvironment>
#include <QStringList>

// A computer's package manager faked at its commands (dpkg-query, apt-get, sudo, id) in a PATH
// that otherwise holds only the base tools a shell part may use, dpkg among them.
class FakeComputer {
public:
    // Installed packages, name -> version.
    explicit FakeComputer(const QMap<QString, QString>& installed);

    QString bin() const { return dir_.file("bin"); }
    QString log() const;
    QStringList installed() const;
    void withoutApt() const;
    QProcessEnvironment environment(const InstallFolders& folders, bool root, bool aptWorks) const;

private:
    void fake(const QString& name, const QByteArray& body);

    TempDir dir_;
};
