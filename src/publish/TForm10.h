#pragma once

#include <QDateTime>
#include <QDialog>

#include "startup/RunContext.h"
#include "publish/SaverPackage.h"

class QProcess;
class QProgressBar;
class QPushButton;
class QTimer;

// The installer-making window: stages the package, writes the installer
// script, runs the installer compiler and waits for the installer.
class TForm10 : public QDialog {
    Q_OBJECT
public:
    explicit TForm10(const RunContext& context);

    // Shows the window, runs the publishing run of `input` and returns when it has closed.
    void runModal(const PackageInput& input);
    void setPackageInput(const PackageInput& input) { input_ = input; }

    void FormShow();           // the publishing run up to the compiler's start
    void Timer1Timer();        // waits for the installer
    void abcPicBtn3vvClick();  // " OK": offers to install
    void FormCloseQuery();

    QString installerPath() const;
    // The Debian package this run made beside the installer; empty when there is none.
    QString debianPackagePath() const;
    QString compilerPath() const;

    QProgressBar* LMDProgress1 = nullptr;
    QPushButton* abcPicBtn3 = nullptr;
    QTimer* Timer1 = nullptr;

signals:
    void closedRun(); // the window closed: the distribute dialog closes with it

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void reset();
    void failRun(const QString& text);
    void cleanUp();

    const RunContext& context_;
    PackageInput input_;
    StagedPackage package_;
    QString scriptPath_;
    QString scene3DFolder_; // the 3D files of this run, removed with the package
    QProcess* compiler_ = nullptr;
    int ticksWaited_ = 0;
    QDateTime compilerStarted_;
    QString runsOn_; // the systems the saver runs on, as the compiler named them
};
