#include "platform/flash/FlashPlayer.h"

#include <QEvent>
#include <QFile>
#include <QJsonObject>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineView>

#include "platform/flash/FlashPage.h"
#include "platform/flash/FlashPlayerVersion.h"
#include "platform/flash/FlashProfile.h"
#include "platform/flash/FlashSchemeHandler.h"
#include "platform/flash/SwfHeader.h"
#include "platform/flash/SwfPlayOnce.h"

namespace platform {

namespace {

QJsonValue colorValue(int color)
{
    if (color < 0)
        return QJsonValue::Null;
    return QStringLiteral("#%1").arg(color & 0xffffff, 6, 16, QLatin1Char('0'));
}

} // namespace

FlashPlayer::FlashPlayer(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

FlashPlayer::~FlashPlayer()
{
    withdrawMovie();
}

void FlashPlayer::setMovie(const QString& path)
{
    movie_ = path;
    const SwfHeaderRead read = path.isEmpty() ? SwfHeaderRead{} : readSwfHeaderFile(path);
    movieReadable_ = read.header.has_value();
    totalFrames_ = movieReadable_ ? read.header->frameCount : 0;
    playing_ = true;
    scheduleLoad();
}

void FlashPlayer::setLoop(bool loop)
{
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
        if (quality.compare(name, Qt::CaseInsensitive) != 0 || name == quality_)
            continue;
        quality_ = name;
        restartMovie();
    }
}

void FlashPlayer::setBackgroundColor(int color)
{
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
    sendPlaying();
}

void FlashPlayer::stop()
{
    stopPlay();
}

void FlashPlayer::stopPlay()
{
    playing_ = false;
    sendPlaying();
}

void FlashPlayer::rewind()
{
    restartMovie();
}

int FlashPlayer::flashVersion()
{
    return kFlashPlayerVersion;
}

void FlashPlayer::setCursorHidden(bool hidden)
{
    cursorHidden_ = hidden;
    hidden ? setCursor(Qt::BlankCursor) : unsetCursor();
    if (pageReady_)
        page_->call(QStringLiteral("setCursorHidden"), hidden);
}

void FlashPlayer::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange && page_)
        page_->setBackgroundColor(palette().color(QPalette::Window));
    QWidget::changeEvent(event);
}

void FlashPlayer::restartMovie()
{
    if (!movie_.isEmpty())
        scheduleLoad();
}

void FlashPlayer::scheduleLoad()
{
    if (loadScheduled_)
        return;
    loadScheduled_ = true;
    QTimer::singleShot(0, this, &FlashPlayer::loadNow);
}

void FlashPlayer::loadNow()
{
    loadScheduled_ = false;
    withdrawMovie();
    const QByteArray bytes = movieReadable_ ? movieBytes() : QByteArray();
    if (bytes.isEmpty()) {
        if (pageReady_)
            page_->call(QStringLiteral("unload"));
        return;
    }
    offeredMovie_ = flashSchemeHandler()->offerMovie(bytes);
    ensurePage();
    sendMovie();
}

QByteArray FlashPlayer::movieBytes() const
{
    QFile file(movie_);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxMovieLength)
        return {};
    const QByteArray bytes = file.readAll();
    if (loop_)
        return bytes;
    return playOnceMovie(bytes, kMaxMovieLength).value_or(bytes);
}

void FlashPlayer::ensurePage()
{
    if (view_)
        return;
    view_ = new QWebEngineView(this);
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    view_->setFocusPolicy(Qt::NoFocus);
    view_->installEventFilter(this);
    page_ = new FlashPage(view_);
    page_->setBackgroundColor(palette().color(QPalette::Window));
    view_->setPage(page_);
    connect(page_, &FlashPage::ready, this, [this] {
        pageReady_ = true;
        page_->call(QStringLiteral("setCursorHidden"), cursorHidden_);
        sendMovie();
    });
    connect(page_, &QWebEnginePage::renderProcessTerminated, this, [this] {
        QTimer::singleShot(0, this, &FlashPlayer::dropPage);
    });
    layout()->addWidget(view_);
    page_->open();
}

void FlashPlayer::dropPage()
{
    pageReady_ = false;
    withdrawMovie();
    delete view_;
}

bool FlashPlayer::eventFilter(QObject* watched, QEvent* event)
{
    // The web view's inner widget must not take the keyboard from the window.
    if (watched == view_ && event->type() == QEvent::ChildPolished)
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
            child->setFocusPolicy(Qt::NoFocus);
    return QWidget::eventFilter(watched, event);
}

void FlashPlayer::sendMovie()
{
    if (!pageReady_ || offeredMovie_.isEmpty())
        return;
    page_->call(QStringLiteral("load"), QJsonObject{
                                            {QStringLiteral("url"), offeredMovie_.toString()},
                                            {QStringLiteral("autoplay"), playing_},
                                            {QStringLiteral("menu"), menu_},
                                            {QStringLiteral("quality"), quality_.toLower()},
                                            {QStringLiteral("backgroundColor"), colorValue(backgroundColor_)},
                                            {QStringLiteral("playerVersion"), kFlashPlayerVersion},
                                        });
}

void FlashPlayer::sendPlaying()
{
    // A load on its way carries the playing state itself.
    if (pageReady_ && !loadScheduled_ && !offeredMovie_.isEmpty())
        page_->call(playing_ ? QStringLiteral("play") : QStringLiteral("pause"));
}

void FlashPlayer::withdrawMovie()
{
    if (offeredMovie_.isEmpty())
        return;
    flashSchemeHandler()->withdrawMovie(offeredMovie_);
    offeredMovie_.clear();
}

} // namespace platform
