#pragma once

#include <QDialog>

#include "app/RunContext.h"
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
    TForm10(const RunContext& context, const ProgramWindows& windows);

    // Shows the window, runs the publishing run and returns when it has closed.
    void runModal();

    void FormShow();           // the publishing run up to the compiler's start
    void Timer1Timer();        // waits for the installer
    void abcPicBtn3vvClick();  // " OK": offers to install
    void FormCloseQuery();

    QString installerPath() const;
    QString compilerPath() const;

    QProgressBar* LMDProgress1 = nullptr;
    QPushButton* abcPicBtn3 = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void reset();
    void failRun(const QString& text);
    PackageInput packageInput() const;

    const RunContext& context_;
    const ProgramWindows& windows_;
    StagedPackage package_;
    QString scriptPath_;
    QProcess* compiler_ = nullptr;
    int ticksWaited_ = 0;
};
