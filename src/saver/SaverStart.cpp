// The main window as a saver's screen: the descriptor, the project copy, the
// surface of the saver's kind and the start of slides and music.
#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QFrame>
#include <QListWidget>
#include <QTimer>

#include "platform/HandlerGuard.h"
#include "platform/TransitionPicture.h"
#include "platform/media/MediaPlayer.h"
#include "project/TForm1.h"
#include "publish/SaverPackage.h"
#include "saver/MusicPlaylist.h"

namespace {

int pageOfKind(const QString& kindCode)
{
    if (kindCode == u"2")
        return TForm1::Scene3DPage;
    if (kindCode == u"3")
        return TForm1::FlashPage;
    if (kindCode == u"4")
        return TForm1::VideoPage;
    return TForm1::SlideShowPage;
}

void repoint(QListWidget* list, const QString& saverFolder)
{
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setText(saverFolder + QDir::separator() + fileNameOf(list->item(i)->text()));
}

} // namespace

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
    showPage(pageOfKind(Descriptor.kindCode));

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
}

void TForm1::loadSaverProject()
{
    platform::runHandler("mopenClick", [&] { mopenClick(); });
    repoint(lv, context_.paths.saverFolder);
    repoint(mu, context_.paths.saverFolder);
    Timer1->start();
}

void TForm1::saverFormShow()
{
    SlideIndex = 0;
    if (Descriptor.exitOnMouse == u"1")
        LastMousePosition = QCursor::pos();
    platform::runHandler("musicStart", [&] {
        const QStringList music = project().Music;
        if (!music.isEmpty() && context_.launch.mode == RunMode::FullScreen && Descriptor.enableMusic == u"1")
            SaverMusic->start(music, bsSkinCheckRadioBox2->isChecked());
    });
    platform::runHandler("effectSetUp", [&] {
        im->setEffectSpeed(effectDurationMilliseconds());
        buildEffectPickList();
        im->setEffectSelIndex(effectPick());
    });
}
