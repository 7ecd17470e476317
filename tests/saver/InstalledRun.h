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

// `Suite` names the saver: `static QString publish(const TempDir&)` publishes it (returning why
// it failed, or nothing) and `static QString title()` is its title.
template <typename Suite>
class InstalledRun : public ::testing::Test {
protected:
    static bool onX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

    // Publishing and compiling take the longest: once for all cases. Every case installs afresh.
    static void SetUpTestSuite()
    {
        if (!onX11())
            return;
        published_ = std::make_unique<TempDir>();
        publishProblem_ = Suite::publish(*published_);
    }

    static void TearDownTestSuite() { published_.reset(); }

    void SetUp() override
    {
        if (!onX11())
            GTEST_SKIP() << "needs an X server";
        probe = std::make_unique<X11Probe>();
        ASSERT_TRUE(probe->problem().isEmpty()) << probe->problem().toStdString();
        ASSERT_TRUE(publishProblem_.isEmpty()) << publishProblem_.toStdString();
        folders = std::make_unique<InstallFolders>();
        const ProgramRun installed = runInstaller(installerPath(published_->file("output"), Suite::title()), *folders);
        ASSERT_EQ(installed.exitCode, 0) << installed.errors.toStdString();

        environment = folders->environment();
        environment.insert("QT_QPA_PLATFORM", "xcb");
        // The person's own password setting must not reach the saver: off unless a case sets it.
        QDir().mkpath(scratch.file("config"));
        environment.insert("LUMARQ_CONFIG_DIR", scratch.file("config"));
    }

    void TearDown() override
    {
        for (const auto& saver : savers) {
            if (saver->state() != QProcess::NotRunning) {
                saver->kill();
                saver->waitForFinished(5000);
            }
            if (HasFailure())
                std::cerr << "saver output:\n" << saver->readAll().toStdString() << "\n";
        }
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

private:
    static inline std::unique_ptr<TempDir> published_;
    static inline QString publishProblem_;
};
