/*
 * Runs the 3D test window. runModal shows it modally, and its first activation, or a zero-delay
 * timer, calls FormActivate, which the started_ flag lets run once per showing. FormActivate fills
 * the engine folder and prepares the textures one entry at a time: each entry is drawn and saved
 * on a worker thread, and the watcher's finished signal calls entryPrepared, which advances the
 * progress and starts the next entry. After the last entry, startEngine writes the run settings,
 * launches the engine and starts Timer1. Timer1 closes the window once the engine's window is gone
 * and steps the music until then.
 */
#include "scene3d/TResForm.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

#include "platform/HandlerGuard.h"
#include "platform/SystemFolders.h"
#include "platform/Tvi.h"
#include "platform/media/MediaPlayer.h"
#include "music/MusicPlaylist.h"
#include "music/TestWindowRun.h"
#include "scene3d/EngineFiles.h"
#include "scene3d/EngineLaunch.h"
#include "scene3d/PictureQueue.h"
#include "scene3d/ProjectRunSettings.h"
#include "scene3d/RunSettings.h"
#include "scene3d/TexturePreparation.h"

TResForm::TResForm(const RunContext& context)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      context_(context), engine_(new EngineLaunch(this))
{
    setObjectName("TResForm");
    setWindowTitle(QStringLiteral("Prepare textures..."));
    setFixedSize(324, 70);
    auto* wait = new QLabel(QStringLiteral("Please wait a few seconds..."), this);
    wait->setGeometry(8, 4, 308, 18);
    Label2 = new QLabel(QStringLiteral("None"), this);
    Label2->setObjectName("Label2");
    Label2->setGeometry(8, 24, 308, 18);
    progress = new QProgressBar(this);
    progress->setObjectName("progress");
    progress->setRange(0, 100);
    progress->setGeometry(8, 46, 308, 16);
    // Image2 is the one canvas every worker task draws on, so no two preparations may run at once.
    Image2 = textures::freshCanvas();
    // The timer also watches the engine, so the music only switches its step on and off.
    run_ = std::make_unique<TestWindowRun>(*this, nullptr);
    mp = run_->mp();
    Timer1 = new QTimer(this);
    // Every 20 ms the timer checks the engine and steps the music.
    Timer1->setInterval(20);
    platform::onSignal(Timer1, &QTimer::timeout, this, "Timer1Timer", &TResForm::Timer1Timer);
    connect(&preparation_, &QFutureWatcher<QString>::finished, this,
            [this] { platform::runHandler("textureSaved", [&] { entryPrepared(); }); });
}

TResForm::~TResForm()
{
    // The worker task reads pictures_ and Image2, so it must finish before the queue is released.
    preparation_.waitForFinished();
    pictures_.reset();
}

MusicPlaylist& TResForm::music() { return run_->music(); }

QString TResForm::engineFolder() const { return platform::engineFolder(); }

QString TResForm::enginePath() const
{
    return context_.paths.programFolder + u'/' + QLatin1String(enginefiles::kEngineProgram);
}

void TResForm::runModal(const Project& project, QWidget* editor)
{
    project_ = project;
    Timer1->stop();
    if (editor)
        move(editor->frameGeometry().center() - rect().center());
    // started_ is cleared so the coming activation runs the test again; problem_ is cleared so
    // lastProblem reports only this run.
    started_ = false;
    problem_.clear();
    // Activation starts the test; a window that is never activated (no window manager) starts it at once.
    QTimer::singleShot(0, this, [this] { platform::runHandler("FormActivate", [&] { FormActivate(); }); });
    // Whichever path calls FormActivate second finds started_ set and returns.
    exec();
}

void TResForm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        platform::runHandler("FormActivate", [&] { FormActivate(); });
}

void TResForm::FormActivate()
{
    if (started_ || !isVisible())
        return;
    started_ = true;
    progress->setValue(0);
    Label2->setText(QStringLiteral("None"));
    // The folder-filling call lists what it could not fill; only the first item is shown.
    const QStringList unfilled = enginefiles::fillEngineFolder(engineFolder(), context_.paths.programFolder);
    if (!unfilled.isEmpty())
        return stopRun(QStringLiteral("The 3D engine folder could not be made: %1").arg(unfilled.first()));
    nextEntry_ = 0;
    pictures_ = std::make_unique<textures::PictureQueue>(project_.Textures);
    prepareNext();
}

// 100 divided by the entry count, halves to the even neighbour (3 entries: 33, 8 entries: 12).
int TResForm::progressStep() const
{
    // Only called after an entry has finished, so an empty list never divides by zero here. With 3
    // entries the bar ends at 99, not 100.
    return int(std::lrint(100.0 / double(project_.Textures.size())));
}

void TResForm::prepareNext()
{
    // With no textures at all, the engine starts at once; the queue is released before it does.
    if (nextEntry_ >= project_.Textures.size()) {
        pictures_.reset();
        return startEngine();
    }
    const QString source = project_.Textures[nextEntry_];
    Label2->setText(source);
    const QString target = engineFolder() + u'/' + QLatin1String(textures::kPreparedFolderName) + u'/' +
                           textures::preparedFileName(nextEntry_ + 1);
    const int scene = project_.SceneIndex;
    const int entry = nextEntry_;
    // The pictures decode ahead on the queue's workers; drawing and saving run beside the
    // window, one entry at a time on the one canvas, so the progress follows the list.
    preparation_.setFuture(QtConcurrent::run([this, entry, scene, target] {
        return textures::finishEntry(Image2, pictures_->take(entry), scene, target);
    }));
}

void TResForm::entryPrepared()
{
    if (!started_ || !isVisible())
        return; // closed during the preparation: the test is over
    // An error text from the task ends the run; an empty text means the entry was saved.
    if (const QString error = preparation_.result(); !error.isEmpty()) {
        pictures_.reset();
        return stopRun(error);
    }
    progress->setValue(progress->value() + progressStep());
    ++nextEntry_;
    prepareNext();
}

void TResForm::startEngine()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen an empty size is passed on.
    const RunSettings settings = runSettingsOf(project_, screen ? screen->size() : QSize());
    const QString settingsPath = engineFolder() + u'/' + QLatin1String(kRunSettingsFileName);
    if (!writeRunSettings(settingsPath, settings))
        return stopRun(QStringLiteral("The 3D run settings %1 could not be written.").arg(settingsPath));
    // startAndWait returns a warning text when the engine could not be started; the window then
    // closes, and the warning stays in lastProblem.
    if (const QString warning = engine_->startAndWait(enginePath(), {QLatin1String(enginefiles::kLauncherArgument)},
                                                      engineFolder());
        !warning.isEmpty()) {
        problem_ = warning;
        Tvi::SeSkinMessage1(warning, platform::MessageType::Warning, platform::MessageButtons::Ok);
        close();
        return;
    }
    // The window goes behind the engine and stays open. From now on the timer watches for the
    // engine's window to go.
    lower();
    Timer1->start();
    run_->startMusic(project_);
}

// A failed step ends the test's progress where it is; the window names the failure and stays
// open until it is closed, so nothing is left half-started.
void TResForm::stopRun(const QString& problem)
{
    problem_ = problem;
    Label2->setText(problem);
    Label2->setToolTip(problem);
}

void TResForm::Timer1Timer()
{
    // isVisible keeps a tick that arrives after the window has closed from closing it again.
    if (!engine_->engineShown() && isVisible()) {
        Timer1->stop();
        close();
        return;
    }
    music().tick();
}

void TResForm::closeEvent(QCloseEvent* event)
{
    Timer1->stop();
    music().stop();
    // By the time the finished signal of a waited task is delivered, started_ is already false, so
    // entryPrepared ignores its result.
    preparation_.waitForFinished();
    pictures_.reset();
    started_ = false;
    QDialog::closeEvent(event);
}
