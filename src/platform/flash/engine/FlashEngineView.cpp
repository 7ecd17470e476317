/*
 * Drives the player page of one Flash control. load() offers the movie bytes to the shared scheme
 * handler in exchange for a URL and keeps the settings in unsent_. sendMovie() passes both on only
 * once ready_ is set by the page's ready signal. Cursor state and the empty colour are kept and
 * replayed, while play or pause before the page is ready only changes a pending movie's autoplay.
 * When the render process dies, a new page replaces the old one and the movie is withdrawn, so the
 * fresh page is empty.
 */
#include "platform/flash/engine/FlashEngineView.h"

#include <QChildEvent>
#include <QJsonObject>
#include <QTimer>

#include "platform/flash/engine/FlashPage.h"
#include "platform/flash/engine/FlashProfile.h"
#include "platform/flash/engine/FlashSchemeHandler.h"

namespace platform {

namespace {

// A negative colour means none. For example, 0x336699 gives "#336699" and 5 gives "#000005", and
// bits above 24 are dropped.
QJsonValue colorValue(int color)
{
    if (color < 0)
        return QJsonValue::Null;
    return QStringLiteral("#%1").arg(color & 0xffffff, 6, 16, QLatin1Char('0'));
}

} // namespace

FlashEngineView::FlashEngineView(QWidget* parent) : QWebEngineView(parent)
{
    setContextMenuPolicy(Qt::NoContextMenu);
    setFocusPolicy(Qt::NoFocus);
    openPage();
}

FlashEngineView::~FlashEngineView()
{
    // The handler stops serving this movie before the view goes.
    withdrawMovie();
    delete page_; // before the view, as the web engine wants it
}

void FlashEngineView::openPage()
{
    // Commands wait, or are dropped, until the new page sends ready.
    ready_ = false;
    page_ = new FlashPage(this);
    // emptyColor_ is invalid until setEmptyColor, and each fresh page gets it again.
    if (emptyColor_.isValid())
        page_->setBackgroundColor(emptyColor_);
    setPage(page_);
    connect(page_, &FlashPage::ready, this, &FlashEngineView::onReady);
    connect(page_, &QWebEnginePage::renderProcessTerminated, this, [this] {
        // A fresh page, later: the dying one is still inside its own signal.
        QTimer::singleShot(0, this, [this] {
            // Kept so the old page is deleted only after page_ points to its replacement.
            FlashPage* dead = page_;
            withdrawMovie();
            // The pending movie is dropped too, so the fresh page stays empty.
            unsent_.reset();
            openPage();
            delete dead;
        });
    });
    page_->open();
}

void FlashEngineView::onReady()
{
    ready_ = true;
    // Replayed because the page may be a fresh one after a crash.
    page_->call(QStringLiteral("setCursorHidden"), cursorHidden_);
    sendMovie();
}

void FlashEngineView::load(const QByteArray& movie, const FlashMovieSettings& settings)
{
    withdrawMovie();
    movieUrl_ = flashSchemeHandler()->offerMovie(movie);
    unsent_ = settings;
    sendMovie();
}

void FlashEngineView::sendMovie()
{
    if (!ready_ || !unsent_)
        return;
    // Reset before the call, so a second sendMovie sends nothing twice.
    const FlashMovieSettings settings = *unsent_;
    unsent_.reset();
    page_->call(QStringLiteral("load"), QJsonObject{
                                            {QStringLiteral("url"), movieUrl_.toString()},
                                            {QStringLiteral("autoplay"), settings.autoplay},
                                            {QStringLiteral("menu"), settings.menu},
                                            {QStringLiteral("quality"), settings.quality},
                                            {QStringLiteral("backgroundColor"), colorValue(settings.backgroundColor)},
                                            {QStringLiteral("playerVersion"), settings.playerVersion},
                                        });
}

void FlashEngineView::unload()
{
    withdrawMovie();
    unsent_.reset();
    // Before ready the page has no movie yet, so clearing unsent_ is enough.
    if (ready_)
        page_->call(QStringLiteral("unload"));
}

void FlashEngineView::setPlaying(bool playing)
{
    // A pending movie will start in the requested state. With no movie and no page ready yet, the
    // command is dropped.
    if (unsent_)
        unsent_->autoplay = playing;
    else if (ready_)
        page_->call(playing ? QStringLiteral("play") : QStringLiteral("pause"));
}

void FlashEngineView::setCursorHidden(bool hidden)
{
    cursorHidden_ = hidden;
    if (ready_)
        page_->call(QStringLiteral("setCursorHidden"), hidden);
}

void FlashEngineView::setEmptyColor(const QColor& color)
{
    emptyColor_ = color;
    // Applied at once, as a page property rather than a script call, so it needs no ready page.
    page_->setBackgroundColor(color);
}

void FlashEngineView::childEvent(QChildEvent* event)
{
    // The view's inner widget must not take the keyboard from the window.
    if (event->polished() && event->child()->isWidgetType())
        static_cast<QWidget*>(event->child())->setFocusPolicy(Qt::NoFocus);
    QWebEngineView::childEvent(event);
}

void FlashEngineView::withdrawMovie()
{
    if (movieUrl_.isEmpty())
        return;
    flashSchemeHandler()->withdrawMovie(movieUrl_);
    movieUrl_.clear();
}

} // namespace platform
