#pragma once

#include <memory>

#include <QDialog>
#include <QFutureWatcher>
#include <QImage>

#include "startup/RunContext.h"
#include "project/Project.h"

class QLabel;
class QProgressBar;
class QTimer;
class EngineLaunch;
class MediaPlayer;
class MusicPlaylist;
class TestWindowRun;
namespace textures {
class PictureQueue;
}

// The 3D test: prepares the project's textures with progress, writes the run settings, starts
// the 3D engine in the engine folder and stays (out of sight behind the engine) until the
// engine's "Started" window has gone, playing the project's music meanwhile.
class TResForm : public QDialog {
    Q_OBJECT
public:
    explicit TResForm(const RunContext& context);
    ~TResForm() override;

    // Shows the window over `editor`, runs the test of `project` and returns when it has closed.
    void runModal(const Project& project, QWidget* editor = nullptr);
    void setProject(const Project& project) { project_ = project; }

    void FormActivate(); // the test: preparation, run settings, engine, music
    void Timer1Timer();  // watches the engine and steps the music

    QString engineFolder() const;
    QString enginePath() const;
    EngineLaunch& engine() { return *engine_; }
    MusicPlaylist& music();
    // What stopped the last test before the engine ran (empty when nothing did).
    QString lastProblem() const { return problem_; }

    QLabel* Label2 = nullptr;
    QProgressBar* progress = nullptr;
    QImage Image2; // the canvas every texture is drawn on; never cleared
    MediaPlayer* mp = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void prepareNext();
    void entryPrepared();
    void startEngine();
    void stopRun(const QString& problem);
    int progressStep() const;

    const RunContext& context_;
    Project project_;
    EngineLaunch* engine_;
    std::unique_ptr<TestWindowRun> run_;
    QFutureWatcher<QString> preparation_;
    std::unique_ptr<textures::PictureQueue> pictures_; // the run's textures, decoded ahead
    int nextEntry_ = 0;
    bool started_ = false;
    QString problem_;
};
