#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

// The program's Flash control: plays one SWF movie, scaled whole into the control with
// its proportions kept, through Ruffle inside a web engine page that reaches nothing
// but the movie and the player's own files. The web engine is loaded with the first
// movie (FlashEngineLoader): a program that shows no movie never pays for it.
//
// Setting Movie loads the movie on the next turn of the event loop, so the settings and
// commands that follow it in the same handler apply to that load. A setting changed
// while a movie shows, and Rewind, start the movie again from its first frame (playing
// or not as before). A movie that is missing, larger than kMaxMovieLength or whose
// header cannot be read leaves the control empty; one whose body is damaged shows what
// of it can be played (its background, its whole frames), never a message of its own.
// Scripts that never end, crashes and hostile movies stay in the web engine's process.
namespace platform {

class FlashEngine;

class FlashPlayer : public QWidget {
    Q_OBJECT
public:
    // Movies larger than this, uncompressed, are not played.
    static constexpr qint64 kMaxMovieLength = 256 * 1024 * 1024;

    explicit FlashPlayer(QWidget* parent = nullptr);
    ~FlashPlayer() override;

    // Movie: the SWF file's path; empty unloads.
    void setMovie(const QString& path);
    QString movie() const { return movie_; }
    // TotalFrames: the frame count the movie's header states; 0 without a readable movie.
    int totalFrames() const { return totalFrames_; }

    // Loop: start again after the last frame (true), or stop on it.
    void setLoop(bool loop);
    bool loop() const { return loop_; }
    // Menu: the player's own right-click menu.
    void setMenu(bool menu);
    bool menu() const { return menu_; }
    // Quality2: "Low", "Medium", "High" or "Best" in any letter case; others are ignored.
    void setQuality2(const QString& quality);
    QString quality2() const { return quality_; }
    // BackgroundColor: red * 65536 + green * 256 + blue, or -1 for the movie's own.
    void setBackgroundColor(int color);
    int backgroundColor() const { return backgroundColor_; }
    // Playing: whether the control was last told to play (a new control plays).
    void setPlaying(bool playing);
    bool playing() const { return playing_; }

    void play();
    void stop();
    void stopPlay();
    // Back to the first frame.
    void rewind();
    // The Flash Player major version the player reports to movies.
    static int flashVersion();

    // Starts the web engine and opens the player's page at once, so that a movie set
    // later, once the window around the control is made and shown, reaches the screen sooner.
    void prepareEngine();

    // Hides the mouse cursor over the movie (the player would otherwise set its own).
    void setCursorHidden(bool hidden);

protected:
    void changeEvent(QEvent* event) override;

private:
    void restartMovie();
    void scheduleLoad();
    void loadNow();
    QByteArray movieBytes() const;
    bool ensureEngine();

    QString movie_;
    bool movieReadable_ = false;
    int totalFrames_ = 0;
    bool loop_ = true;
    bool menu_ = true;
    QString quality_ = QStringLiteral("High");
    int backgroundColor_ = -1;
    bool playing_ = true;
    bool cursorHidden_ = false;

    bool loadScheduled_ = false;
    bool movieLoaded_ = false; // the engine shows a movie
    FlashEngine* engine_ = nullptr;
    QPointer<QWidget> engineWidget_; // the engine itself, as the child widget it is
};

} // namespace platform
