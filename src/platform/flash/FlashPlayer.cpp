/*
 * Keeps the control's settings and drives a FlashEngine that is made only when first needed.
 * setMovie reads the header for the frame count. Every change that needs a reload goes through
 * scheduleLoad, which posts a single loadNow for the next event-loop turn. loadNow reads the file,
 * rewrites it to stop on its last frame when loop is off, makes the engine if needed and hands it
 * the bytes with the current settings. play and stop reach the engine directly only while a movie
 * is loaded and no reload is pending.
 */
#include "platform/flash/FlashPlayer.h"

#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/flash/FlashEngine.h"
#include "platform/flash/FlashEngineLoader.h"
#include "platform/flash/FlashPlayerVersion.h"
#include "platform/flash/SwfHeader.h"
#include "platform/flash/SwfPlayOnce.h"

namespace platform {

FlashPlayer::FlashPlayer(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

FlashPlayer::~FlashPlayer() = default; // the engine goes with its widget, a child

void FlashPlayer::setMovie(const QString& path)
{
    movie_ = path;
    // An empty path skips reading and gives no header, so movieReadable_ is false and the
    // scheduled load unloads.
    const SwfHeaderRead read = path.isEmpty() ? SwfHeaderRead{} : readSwfHeaderFile(path);
    movieReadable_ = read.header.has_value();
    totalFrames_ = movieReadable_ ? read.header->frameCount : 0;
    // A new movie plays even after an earlier stop.
    playing_ = true;
    scheduleLoad();
}

void FlashPlayer::setLoop(bool loop)
{
    // An unchanged value returns early, so a redundant setter does not restart the movie from its
    // first frame.
    if (loop == loop_)
        return;
    loop_ = loop;
    restartMovie();
}

void FlashPlayer::setMenu(bool menu)
{
    if (menu == menu_)
        return;
    menu_ = menu;
    restartMovie();
}

void FlashPlayer::setQuality2(const QString& quality)
{
    static const QStringList known{QStringLiteral("Low"), QStringLiteral("Medium"), QStringLiteral("High"),
                                   QStringLiteral("Best")};
    for (const QString& name : known) {
        // Matching ignores case, but the stored name keeps the list's case, so "best" stores
        // "Best". An unknown name, or one equal to the current quality, changes nothing.
        if (quality.compare(name, Qt::CaseInsensitive) != 0 || name == quality_)
            continue;
        quality_ = name;
        restartMovie();
    }
}

void FlashPlayer::setBackgroundColor(int color)
{
    // Any negative value means the movie's own colour; other values keep only their low 24 bits,
    // so 0x1ff0000 becomes 0xff0000.
    color = color < 0 ? -1 : color & 0xffffff;
    if (color == backgroundColor_)
        return;
    backgroundColor_ = color;
    restartMovie();
}

void FlashPlayer::setPlaying(bool playing)
{
    playing ? play() : stopPlay();
}

void FlashPlayer::play()
{
    playing_ = true;
    // A load on its way carries the playing state itself.
    if (movieLoaded_ && !loadScheduled_)
        engine_->setPlaying(true);
}

void FlashPlayer::stop()
{
    stopPlay();
}

void FlashPlayer::stopPlay()
{
    playing_ = false;
    if (movieLoaded_ && !loadScheduled_)
        engine_->setPlaying(false);
}

void FlashPlayer::rewind()
{
    restartMovie();
}

int FlashPlayer::flashVersion()
{
    return kFlashPlayerVersion;
}

void FlashPlayer::prepareEngine()
{
    ensureEngine();
}

void FlashPlayer::setCursorHidden(bool hidden)
{
    cursorHidden_ = hidden;
    hidden ? setCursor(Qt::BlankCursor) : unsetCursor();
    if (engine_)
        engine_->setCursorHidden(hidden);
}

void FlashPlayer::changeEvent(QEvent* event)
{
    // Keeps the engine's empty colour in step with the control's window colour.
    if (event->type() == QEvent::PaletteChange && engine_)
        engine_->setEmptyColor(palette().color(QPalette::Window));
    QWidget::changeEvent(event);
}

void FlashPlayer::restartMovie()
{
    // With no movie there is nothing to restart; the new setting applies to the next load.
    if (!movie_.isEmpty())
        scheduleLoad();
}

void FlashPlayer::scheduleLoad()
{
    // Several changes in one handler collapse into one load; loadNow clears the flag first thing.
    if (loadScheduled_)
        return;
    loadScheduled_ = true;
    QTimer::singleShot(0, this, &FlashPlayer::loadNow);
}

void FlashPlayer::loadNow()
{
    loadScheduled_ = false;
    // No readable header, a file that cannot be opened or one that is too large all end here: the
    // engine, if one exists, unloads, and the control stays empty.
    const QByteArray bytes = movieReadable_ ? movieBytes() : QByteArray();
    if (bytes.isEmpty()) {
        if (engine_)
            engine_->unload();
        movieLoaded_ = false;
        return;
    }
    // When the module cannot be loaded, nothing is shown and no engine exists.
    if (!ensureEngine())
        return;
    FlashMovieSettings settings;
    settings.autoplay = playing_;
    settings.menu = menu_;
    // The engine takes lower-case names, so "High" becomes "high".
    settings.quality = quality_.toLower();
    settings.backgroundColor = backgroundColor_;
    settings.playerVersion = kFlashPlayerVersion;
    engine_->load(bytes, settings);
    movieLoaded_ = true;
}

QByteArray FlashPlayer::movieBytes() const
{
    QFile file(movie_);
    // The size is checked before reading, so a file that is too large is never read into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxMovieLength)
        return {};
    const QByteArray bytes = file.readAll();
    if (loop_)
        return bytes;
    // With loop off, the movie is rewritten to stop on its last frame; when the rewrite gives
    // nothing, the bytes play unchanged.
    return playOnceMovie(bytes, kMaxMovieLength).value_or(bytes);
}

bool FlashPlayer::ensureEngine()
{
    // engineWidget_ is a QPointer, so it reads null once the child widget has been deleted, and a
    // new engine is then made.
    if (engineWidget_)
        return true;
    engine_ = createFlashEngine(this);
    if (!engine_)
        return false;
    engineWidget_ = engine_->widget();
    // A new engine gets the current empty colour and cursor state at once, because changeEvent and
    // setCursorHidden pass them on only to an engine that already exists.
    engine_->setEmptyColor(palette().color(QPalette::Window));
    engine_->setCursorHidden(cursorHidden_);
    layout()->addWidget(engineWidget_);
    return true;
}

} // namespace platform
