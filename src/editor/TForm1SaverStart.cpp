// The main window as a saver's screen: the descriptor, the project copy, the
// surface of the saver's kind and the start of its player and music.
#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "platform/HandlerGuard.h"
#include "platform/media/MediaPlayer.h"
#include "editor/TForm1.h"
#include "saver/MusicPlaylist.h"
#include "saver/OtherScreenShow.h"
#include "saver/SaverFolder.h"
#include "saver/TScreenSaver.h"
#include "saver/players/SaverPlayer.h"
#include "saver/players/VideoPlayer.h"
#include "transitions/TransitionPicture.h"

void TForm1::prepareSaverWindow()
{
    hideEditorLayout();
    mp2 = new MediaPlayer(this);
    mp2->setObjectName("mp2");
    SaverMusic = std::make_unique<MusicPlaylist>(*mp2, Timer2);
    connect(Timer2, &QTimer::timeout, this, [this] { platform::runHandler("Timer2Timer", [&] { SaverMusic->tick(); }); });

    // A missing descriptor leaves the slide-show page and no exit flags; such a
    // saver still ends on any input (see the exit handlers).
    DescriptorRead = platform::runHandler("readDescriptor", [&] {
        Descriptor = readDescriptor(context_.paths.saverFolder + QDir::separator() + QStringLiteral("info2.dat"));
    });
    showPage(pageOfKind(Descriptor.kind()));

    // The slide show's surface fills the window; the other kinds show a black panel until their players run.
    Panel3->setParent(this);
    Panel3->show();
    Panel3->raise();
    im->setEnabled(activePage() != Scene3DPage);
    im->show();
    im->setMouseTracking(true);
    im->installEventFilter(this);
    setMouseTracking(true);
    if (context_.launch.mode == RunMode::Preview)
        im->setCursor(Qt::ArrowCursor);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setStyleSheet("QWidget#TForm1 { background-color: black; }");
    if (activePage() == VideoPage)
        prepareVideoSurface();
}

void TForm1::loadSaverProject()
{
    platform::runHandler("mopenClick", [&] { mopenClick(); });
    Project copy = project();
    saverfolder::repoint(copy.Slides, context_.paths.saverFolder);
    saverfolder::repoint(copy.Music, context_.paths.saverFolder);
    applyProject(copy);
    player_ = makeSaverPlayer(Descriptor.kind(), saverStage(), copy);
    // A full-screen run plays on every screen, each driven by this window's slide timer.
    ScreenSaver1->otherScreenShow = [this, kind = Descriptor.kind(), copy]() -> std::unique_ptr<QWidget> {
        return OtherScreenShow::make(kind, copy, *Timer1);
    };
    Timer1->start();
}

// Where the players draw.
SaverStage TForm1::saverStage() const
{
    SaverStage stage{im};
    stage.window = const_cast<TForm1*>(this);
    stage.saverFolder = context_.paths.saverFolder;
    stage.preview = context_.launch.mode == RunMode::Preview;
    stage.confirmEnd = [this] { return ScreenSaver1->passwordAccepts(); };
    stage.videoPanel = videopanel;
    const QScreen* screen = QGuiApplication::primaryScreen();
    stage.videoRect = saverVideoRect(context_.launch.mode == RunMode::Preview, screen ? screen->size() : size());
    return stage;
}

void TForm1::saverFormShow()
{
    if (Descriptor.exitOnMouse == u"1")
        LastMousePosition = QCursor::pos();
    platform::runHandler("musicStart", [&] {
        const QStringList music = project().Music;
        if (!music.isEmpty() && context_.launch.mode == RunMode::FullScreen && Descriptor.enableMusic == u"1")
            SaverMusic->start(music, bsSkinCheckRadioBox2->isChecked());
    });
    if (player_)
        platform::runHandler("playerStart", [&] {
            player_->start();
            if (activePage() == VideoPage)
                videoStarted();
        });
    if (player_ && Descriptor.kind() == SaverKind::Flash)
        startFlashWatch();
}
