#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <memory>
#include <optional>

#include "../saver/X11Probe.h"
#include "scene3d/RunSettings.h"
#include "support/TempDir.h"

// Runs the 3D engine as a program of its own on a small virtual X screen of the test's own,
// in a working folder the test lays out.
class EngineFixture : public ::testing::Test {
protected:
    static constexpr QSize kScreen{640, 480};

    void SetUp() override;
    void TearDown() override;

    // The working folder's input: 3dtemp.dat and `count` pictures of one colour.
    void writeSettings(const RunSettings& settings);
    void writePictures(int count, const QColor& colour);

    // Starts the engine in the working folder; `frozenAt` holds its clock at that moment.
    void start(const QStringList& arguments = {}, std::optional<double> frozenAt = std::nullopt,
               const QProcessEnvironment& extra = {});
    // The engine's "Started" window once it is shown, within `boundMs`.
    std::optional<X11Probe::TopLevel> waitForStartedWindow(int boundMs = 20000);
    bool startedWindowShown();
    // Waits until two captures a moment apart are alike and not black: a still frame.
    QImage stillFrame(int boundMs = 20000);
    QImage capture() const;
    // Whether the pointer shows as nothing at all (empty when the server cannot tell).
    std::optional<bool> cursorHidden() const;
    // Whether the engine ends within `boundMs`; its exit code then.
    bool endsWithin(int boundMs);
    int exitCode() const { return engine_->exitCode(); }
    QByteArray standardError();
    QByteArray standardOutput() { return engine_->readAllStandardOutput(); }
    QProcess& engine() { return *engine_; }
    X11Probe& probe() { return *probe_; }
    QString display() const { return QString::fromLatin1(display_); }

    RunSettings settings{640, 480, 0, false, "30", 0, 3};
    TempDir folder;
    bool skipped = false;

private:
    QProcess server_;
    std::unique_ptr<X11Probe> probe_;
    std::unique_ptr<QProcess> engine_;
    QByteArray display_;
    QByteArray errors_;
};

// Pixels of a strong magenta, the test pictures' colour, however lit or tinted.
int magentaPixels(const QImage& image);
// The share of pixels of two frames of one size that differ clearly.
double differingShare(const QImage& a, const QImage& b);
// The number of different colours in a frame, in coarse steps.
int coarseColourCount(const QImage& image);
