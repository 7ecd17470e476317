// The video page of the editor window: its buttons run the page's commands.
#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>

#include "editing/VideoPageCommands.h"
#include "platform/HandlerGuard.h"
#include "editor/TForm1.h"

void TForm1::connectVideoPage()
{
    // videoPage_ is built before any button is connected, so no handler below can run while it is
    // null; the commands work on the memo, panel and player given here by reference.
    videoPage_ = new VideoPageCommands(*LMDMemo2, *SeSkinPanel8, *vid);
    // Each click runs through the handler guard under its method's name, so a failing command ends
    // only that click.
    platform::onSignal(SeSkinButton32, &QPushButton::clicked, this, "SeSkinButton32Click", &TForm1::SeSkinButton32Click);
    platform::onSignal(SeSkinButton31, &QPushButton::clicked, this, "SeSkinButton31Click", &TForm1::SeSkinButton31Click);
    platform::onSignal(SeSkinButton30, &QPushButton::clicked, this, "SeSkinButton30Click", &TForm1::SeSkinButton30Click);
    platform::onSignal(SeSkinButton29, &QPushButton::clicked, this, "SeSkinButton29Click", &TForm1::SeSkinButton29Click);
    platform::onSignal(SeSkinButton28, &QPushButton::clicked, this, "SeSkinButton28Click", &TForm1::SeSkinButton28Click);
    platform::onSignal(SeSkinButton27, &QPushButton::clicked, this, "SeSkinButton27Click", &TForm1::SeSkinButton27Click);
}

void TForm1::SeSkinButton32Click() { videoPage_->open(this); }

void TForm1::SeSkinButton31Click() { videoPage_->close(); }

void TForm1::SeSkinButton30Click() { videoPage_->edit(); }

// The page's player also plays the music test: the music and its progress display stop first.
void TForm1::SeSkinButton29Click()
{
    // The music test is stopped only when the page has a video loaded; without one, play() runs
    // without touching the music.
    if (videoPage_->hasVideo())
        stopMusicTest();
    videoPage_->play();
}

void TForm1::SeSkinButton28Click() { videoPage_->stop(); }

void TForm1::SeSkinButton27Click()
{
    // As with play, the music test is stopped only when there is a video to restart.
    if (videoPage_->hasVideo())
        stopMusicTest();
    videoPage_->restart();
}
