#include "saver/TScreenSaver.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegion>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/SessionLock.h"
#include "platform/Shell.h"
#include "platform/password/PasswordCheck.h"
#include "platform/password/PasswordSetting.h"
#include "platform/x11/HostWindow.h"
#include "saver/PasswordPrompt.h"
#include "saver/ScreenMirror.h"

TScreenSaver::TScreenSaver(QWidget* owner)
    : QObject(owner), askPassword(askSaverPassword),
      passwordChecker(std::make_unique<platform::PamPasswordChecker>()), owner_(owner)
{
    setObjectName("ScreenSaver1");
    pollTimer_.setInterval(500);
    connect(&pollTimer_, &QTimer::timeout, this, &TScreenSaver::PollCursor);
}

TScreenSaver::~TScreenSaver()
{
    for (QWidget* cover : otherScreens_)
        delete cover;
}

void TScreenSaver::dispatch(const LaunchRequest& request)
{
    switch (request.mode) {
    case RunMode::FullScreen:
        return request.managerWindow != 0 ? RunInManagerWindow(request.managerWindow) : RunSaver();
    case RunMode::Preview: return RunPreview(request.hostWindow);
    case RunMode::ChangePassword:
        ChangePassword();
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        return;
    case RunMode::SettingsBox:
    case RunMode::Editor: return;
    }
}

void TScreenSaver::RunSaver()
{
    if (Options & ssoAutoAdjustFormProperties) {
        owner_->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        // Full screen is a request to the window manager; where none runs, the window keeps
        // the size it is given.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            owner_->setGeometry(screen->geometry());
        owner_->showFullScreen();
        coverOtherScreens();
        owner_->activateWindow();
    }
    owner_->installEventFilter(this); // input, and the close that may hand over to the desktop's locker
    fullScreenRun_ = true;
    if (Options & ssoAutoHookMouseEvents)
        owner_->setMouseTracking(true);
    if (Options & ssoEnhancedMouseMoveDetection) {
        lastPolledCursor_ = QCursor::pos();
        pollTimer_.start();
    }
    owner_->setCursor(Qt::BlankCursor);
}

// The preview draws inside the screen-saver manager's window and ends when that
// window goes. Without a host it shows as an ordinary window that can be closed.
void TScreenSaver::RunPreview(quintptr hostWindow)
{
    if ((Options & ssoAutoAdjustFormProperties) && hostWindow != 0 && embedInHost(hostWindow, Qt::ArrowCursor))
        return;
    owner_->setWindowFlags(Qt::Window);
    owner_->resize(320, 240);
    owner_->show();
}

// The manager's window covers the screen already and takes the input for its own unblanking
// and lock; without that window there is nothing to draw in, and the run ends.
void TScreenSaver::RunInManagerWindow(quintptr managerWindow)
{
    if (!embedInHost(managerWindow, Qt::BlankCursor))
        endProgram();
}

bool TScreenSaver::embedInHost(quintptr hostWindow, Qt::CursorShape cursor)
{
    host_ = std::make_unique<platform::HostWindow>(WId(hostWindow));
    owner_->setWindowFlags(Qt::Widget | Qt::FramelessWindowHint);
    if (!host_->embed(owner_)) {
        host_.reset();
        return false;
    }
    // The saver window lives inside the host, so it is no top-level window whose close
    // would end the program: the program ends here itself.
    connect(host_.get(), &platform::HostWindow::hostGone, owner_, [this] { endProgram(); });
    owner_->setCursor(cursor);
    owner_->show();
    return true;
}

void TScreenSaver::endProgram()
{
    owner_->close();
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void TScreenSaver::ChangePassword() { platform::openPasswordChangeTool(); }

// The owner plays on the primary screen; every other screen shows the show too, at its own size.
// A screen that overlaps one covered already (a monitor spanning others, as RandR reports when a
// display is split into monitors by hand) gets no window: it would hide the show beneath it.
void TScreenSaver::coverOtherScreens()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return;
    QRegion covered(primary->geometry());
    for (QScreen* screen : QGuiApplication::screens()) {
        if (covered.intersects(screen->geometry()))
            continue;
        covered += screen->geometry();
        QWidget* cover = otherScreenShow ? otherScreenShow().release() : nullptr;
        if (!cover)
            cover = new ScreenMirror(owner_);
        cover->setScreen(screen);
        cover->setGeometry(screen->geometry());
        cover->setMouseTracking(true);
        cover->installEventFilter(this); // input here counts as input on the show
        cover->showFullScreen();
        otherScreens_.emplace_back(cover);
    }
}

bool TScreenSaver::passwordAccepts()
{
    if (promptOpen_)
        return false; // one prompt at a time
    if (!platform::screenSaveUsePassword())
        return true;
    if (platform::desktopLocksTheSession())
        return true; // the desktop's locker asks, once the show has closed
    promptOpen_ = true;
    owner_->unsetCursor();
    std::optional<QString> typed = askPassword(owner_);
    const bool accepted = typed && passwordChecker->check(*typed);
    if (typed)
        typed->fill(QChar(0));
    promptOpen_ = false;
    if (!accepted)
        owner_->setCursor(Qt::BlankCursor);
    return accepted;
}

bool TScreenSaver::CloseSaver()
{
    if (!passwordAccepts())
        return false;
    pollTimer_.stop();
    owner_->unsetCursor();
    owner_->close();
    for (QWidget* cover : otherScreens_)
        if (cover)
            cover->close();
    return true;
}

// A key, click or mouse move on another screen goes where the same input on the show would
// go: the owner for keys, the widget that fills the owner for the mouse, which measures moves by
// their global position.
bool TScreenSaver::forwardToOwner(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        QCoreApplication::sendEvent(owner_, event);
        return true;
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint centre = owner_->rect().center();
        QWidget* target = owner_->childAt(centre);
        if (!target)
            target = owner_;
        const QPointF local = target->mapFrom(owner_, centre);
        QMouseEvent forwarded(mouse->type(), local, mouse->globalPosition(), mouse->button(), mouse->buttons(),
                              mouse->modifiers());
        QCoreApplication::sendEvent(target, &forwarded);
        return true;
    }
    default:
        return false;
    }
}

bool TScreenSaver::eventFilter(QObject* watched, QEvent* event)
{
    for (const QPointer<QWidget>& cover : otherScreens_)
        if (watched == cover && owner_->isVisible())
            return forwardToOwner(event);
    if (watched == owner_) {
        if (event->type() == QEvent::Close)
            handOverToLocker();
        if ((Options & ssoAutoHookKeyboardEvents) && event->type() == QEvent::KeyPress) {
            CloseSaver();
            return true;
        }
        if ((Options & ssoAutoHookMouseEvents) && event->type() == QEvent::MouseMove) {
            if (mouseMoveCountdown_ > 0)
                --mouseMoveCountdown_;
            else
                CloseSaver();
        }
    }
    return QObject::eventFilter(watched, event);
}

// However a full-screen show ends (input, the close request, a signal from the idle watcher), a
// session whose user asked for a password is never left unlocked where the desktop locks it.
void TScreenSaver::handOverToLocker()
{
    if (!fullScreenRun_ || lockRequested_ || !platform::screenSaveUsePassword() || !platform::desktopLocksTheSession())
        return;
    lockRequested_ = platform::lockSession();
}

void TScreenSaver::PollCursor()
{
    const QPoint now = QCursor::pos();
    if (now != lastPolledCursor_ && CloseSaver())
        return;
    lastPolledCursor_ = now;
}
