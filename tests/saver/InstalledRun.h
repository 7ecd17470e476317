#pragma once

// What the end-to-end tests of an installed saver share: the package published once for all
// cases of a suite, and for every case the X probe, a fresh install, the environment a saver
// starts in, and the saver processes, ended after the case.

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <iostream>
#include <memory>
#include <vector>

#include "X11Probe.h"
#include "support/TempDir.h"
#include "tools/SetupFixture.h"

// A package published for the tests and why publishing failed, if it did.
struct PublishedSaverPackage {
    TempDir dir;
    QString problem;
};

// What `publish` made, published the first time any case of the test program asks for it:
// publishing and compiling take the longest.
template <QString (*publish)(const TempDir&)>
const PublishedSaverPackage& publishedOnce()
{
    static const std::unique_ptr<PublishedSaverPackage> once = [] {
        auto made = std::make_unique<PublishedSaverPackage>();
        made->problem = publish(made->dir);
        return made;
    }();
    return *once;
}

// A fresh install of the saver `title` from `published` into `folders`; fails the case if it fails.
inline void installFresh(const PublishedSaverPackage& published, const QString& title, InstallFolders& folders)
{
    ASSERT_TRUE(published.problem.isEmpty()) << published.problem.toStdString();
    const ProgramRun installed = runInstaller(installerPath(published.dir.file("output"), title), folders);
    ASSERT_EQ(installed.exitCode, 0) << installed.errors.toStdString();
}

// The environment an installed saver starts in: the install's folders, X11, and a settings folder
// of the case's own, so that the person's own password setting never reaches the saver.
inline QProcessEnvironment saverEnvironment(const InstallFolders& folders, const QString& configFolder)
{
    QProcessEnvironment environment = folders.environment();
    environment.insert("QT_QPA_PLATFORM", "xcb");
    QDir().mkpath(configFolder);
    environment.insert("LUMARQ_CONFIG_DIR", configFolder);
    return environment;
}

// Ends a saver still running after a case, and shows what it said when the case failed.
inline void endSaverProcess(QProcess& saver, bool caseFailed)
{
    if (saver.state() != QProcess::NotRunning) {
        saver.kill();
        saver.waitForFinished(5000);
    }
    if (caseFailed)
        std::cerr << "saver output:\n" << saver.readAll().toStdString() << "\n";
}

// `Suite` names the saver: `static QString publish(const TempDir&)` publishes it (returning why
// it failed, or nothing) and `static QString title()` is its title.
template <typename Suite>
class InstalledRun : public ::testing::Test {
protected:
    static bool onX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

    void SetUp() override
    {
        if (!onX11())
            GTEST_SKIP() << "needs an X server";
        probe = std::make_unique<X11Probe>();
        ASSERT_TRUE(probe->problem().isEmpty()) << probe->problem().toStdString();
        folders = std::make_unique<InstallFolders>();
        installFresh(publishedOnce<&Suite::publish>(), Suite::title(), *folders);
        ASSERT_FALSE(HasFatalFailure());
        environment = saverEnvironment(*folders, scratch.file("config"));
    }

    void TearDown() override
    {
        for (const auto& saver : savers)
            endSaverProcess(*saver, HasFailure());
    }

    QString saverFolder() const { return folders->system() + '/' + Suite::title(); }
    QString saverPath() const { return saverFolder() + QStringLiteral(".scr"); }

    QProcess& startSaver(const QStringList& arguments)
    {
        auto& saver = savers.emplace_back(std::make_unique<QProcess>());
        saver->setProcessEnvironment(environment);
        saver->setProcessChannelMode(QProcess::MergedChannels);
        saver->setWorkingDirectory(scratch.path());
        saver->start(saverPath(), arguments);
        EXPECT_TRUE(saver->waitForStarted()) << saver->errorString().toStdString();
        return *saver;
    }

    std::unique_ptr<X11Probe> probe;
    std::unique_ptr<InstallFolders> folders;
    QProcessEnvironment environment;
    TempDir scratch;
    std::vector<std::unique_ptr<QProcess>> savers;
};
