// The commands of the slide list and the music list of the editor window.
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "editing/MediaList.h"
#include "editing/PictureDecode.h"
#include "platform/Dialogs.h"
#include "platform/HandlerGuard.h"
#include "platform/Shell.h"
#include "platform/Widgets.h"
#include "platform/media/MediaPlayer.h"
#include "platform/pictures/PictureFormats.h"
#include "platform/pictures/PictureLoader.h"
#include "editor/TForm1.h"
#include "transitions/TransitionPicture.h"

namespace {

// Filter in "label|patterns" form; it is passed through platform::qtFilters before it reaches the
// open dialog.
const QString kMusicFilter = QStringLiteral("Music formats (wav, mp3, mid)|*.mid;*.mp3;*.wav");

// Decodes the picture at targetSize. A failed load goes to platform::fail with the loader's own
// error text, so callers never receive a silently empty image.
QImage loadOrFail(const QString& path, QSize targetSize)
{
    pictures::LoadedPicture loaded = pictures::loadPicture(path, targetSize);
    if (!loaded.ok())
        platform::fail(loaded.error);
    return loaded.image;
}

} // namespace

// The three helpers are created before any signal is wired, because every handler below uses
// slideList_, previewDecode_ or musicList_. Each list wraps its QListWidget with a file test
// (isPictureFile, isMusicFile). Each slot is registered under a handler name so runHandler can
// report it.
void TForm1::connectListCommands()
{
    slideList_ = new MediaList(*lv, isPictureFile);
    previewDecode_ = new PictureDecode(this);
    musicList_ = new MediaList(*mu, isMusicFile);
    platform::onSignal(SeSkinButton7, &QPushButton::clicked, this, "SeSkinButton7Click", &TForm1::SeSkinButton7Click);
    platform::onSignal(SeSkinButton8, &QPushButton::clicked, this, "SeSkinButton8Click", &TForm1::SeSkinButton8Click);
    platform::onSignal(SeSkinButton9, &QPushButton::clicked, this, "SeSkinButton9Click", &TForm1::SeSkinButton9Click);
    platform::onSignal(SeSkinButton10, &QPushButton::clicked, this, "SeSkinButton10Click", &TForm1::SeSkinButton10Click);
    platform::onSignal(SeSkinButton11, &QPushButton::clicked, this, "SeSkinButton11Click", &TForm1::SeSkinButton11Click);
    platform::onSignal(SeSkinButton12, &QPushButton::clicked, this, "SeSkinButton12Click", &TForm1::SeSkinButton12Click);
    platform::onSignal(SeSkinButton33, &QPushButton::clicked, this, "SeSkinButton33Click", &TForm1::SeSkinButton33Click);
    platform::onSignal(SeSkinButton34, &QPushButton::clicked, this, "SeSkinButton34Click", &TForm1::SeSkinButton34Click);
    platform::onSignal(SeSkinButton35, &QPushButton::clicked, this, "SeSkinButton35Click", &TForm1::SeSkinButton35Click);
    platform::onSignal(SeSkinButton36, &QPushButton::clicked, this, "SeSkinButton36Click", &TForm1::SeSkinButton36Click);
    platform::onSignal(SeSkinButton39, &QPushButton::clicked, this, "SeSkinButton39Click", &TForm1::SeSkinButton39Click);
    platform::onSignal(SeSkinButton38, &QPushButton::clicked, this, "SeSkinButton38Click", &TForm1::SeSkinButton38Click);
    platform::onSignal(Timer6, &QTimer::timeout, this, "Timer6Timer", &TForm1::Timer6Timer);
    platform::onSignal(lv, &QListWidget::itemClicked, this, "lvClick", &TForm1::lvClick);
    // Dropped files go through addSlides, like the dialog's files, so the first-slide rule for the
    // saver picture applies to drops as well.
    connect(slideList_, &MediaList::filesDropped, this,
            [this](const QStringList& files) { platform::runHandler("lvDrop", [&] { addSlides(files); }); });
    connect(musicList_, &MediaList::filesDropped, this,
            [this](const QStringList& files) { platform::runHandler("muDrop", [&] { addMusic(files); }); });
}

// ---- slides --------------------------------------------------------------------------

void TForm1::SeSkinButton7Click()
{
    // A cancelled dialog gives an empty list; nothing is added and no picture is loaded.
    addSlides(platform::chooseFilesToOpen(this, QString(), pictures::pictureDialogFilters()));
}

void TForm1::addSlides(const QStringList& paths)
{
    // The emptiness is captured before adding, so only a list that goes from empty to non-empty
    // loads the saver picture. Adding three files to an empty list loads the first of them; adding
    // to a list of two loads nothing; adding only files the list rejects leaves the count at 0 and
    // loads nothing.
    const bool wasEmpty = slideList_->count() == 0;
    slideList_->add(paths);
    if (wasEmpty && slideList_->count() > 0)
        loadSaverPicture(slideList_->pathAt(0));
}

void TForm1::SeSkinButton8Click()
{
    // When nothing was deleted, the selection and both pictures stay as they were.
    if (!slideList_->deleteSelected())
        return;
    lv->setCurrentRow(-1);
    // With one slide left, the saver picture is reloaded from it. With none left, the saver
    // picture turns transparent and the preview is blanked. With two or more, the saver picture is
    // left unchanged.
    if (slideList_->count() == 1) {
        loadSaverPicture(slideList_->pathAt(0));
    } else if (slideList_->count() == 0) {
        makeSaverPictureTransparent();
        blankSlidePreview();
    }
}

void TForm1::SeSkinButton9Click()
{
    slideList_->clear();
    blankSlidePreview();
    makeSaverPictureTransparent();
}

void TForm1::SeSkinButton10Click() { slideList_->moveSelectedUp(); }

void TForm1::SeSkinButton11Click() { slideList_->moveSelectedDown(); }

void TForm1::SeSkinButton12Click()
{
    // An empty path means no row is selected, so nothing is opened.
    if (const QString selected = slideList_->selectedPath(); !selected.isEmpty())
        platform::editDocument(selected);
}

// Passes the preview's current transition index, so a newly clicked slide keeps the same
// transition.
void TForm1::lvClick() { previewSlide(effectimage->effectSelIndex()); }

// The preview box shows the selected slide, brought in with the transition
// that follows `effectSelIndex` in the list of all transitions. The picture is
// decoded at the box's size off the window's thread, so a large photo never
// holds up the editor.
void TForm1::previewSlide(int effectSelIndex)
{
    // With no selection, no decode is requested and whatever the box shows stays.
    const QString selected = slideList_->selectedPath();
    if (selected.isEmpty())
        return;
    // The callback captures effectSelIndex by value and runs after the decode, inside the handler
    // wrapper named "lvClick".
    previewDecode_->request(selected, effectimage->size(), [this, effectSelIndex](const pictures::LoadedPicture& loaded) {
        platform::runHandler("lvClick", [&] {
            if (!loaded.ok())
                platform::fail(loaded.error);
            // The old picture is cleared and the transition index and opacity are set before the
            // new picture is handed over.
            effectimage->clearPicture();
            effectimage->setEffectSelIndex(effectSelIndex);
            effectimage->setTransparent(false);
            effectimage->setPicture(loaded.image);
            platform::setPreviewShowing(slidePreviewPanel, true);
        });
    });
}

bool TForm1::slidePreviewPending() const { return previewDecode_->pending(); }

void TForm1::loadSaverPicture(const QString& path)
{
    // The saver picture is decoded at the primary screen's size; without a screen, an empty QSize
    // is passed.
    const QScreen* screen = QGuiApplication::primaryScreen();
    im->setPicture(loadOrFail(path, screen ? screen->size() : QSize()));
}

void TForm1::makeSaverPictureTransparent()
{
    im->hide();
    im->setTransparent(true);
    im->show();
}

void TForm1::blankSlidePreview()
{
    previewDecode_->cancel(); // a preview still decoding does not show
    effectimage->clearPicture();
    effectimage->setTransparent(true);
    platform::setPreviewShowing(slidePreviewPanel, false);
}

// ---- music ---------------------------------------------------------------------------

void TForm1::SeSkinButton33Click()
{
    vid->close(); // a music test or video preview playing stops
    // Any playing test or preview is closed before the file dialog opens.
    addMusic(platform::chooseFilesToOpen(this, QStringLiteral("Add music file"), platform::qtFilters(kMusicFilter)));
}

// Unlike slides, adding music triggers no further step.
void TForm1::addMusic(const QStringList& paths) { musicList_->add(paths); }

void TForm1::SeSkinButton34Click() { musicList_->deleteSelected(); }

void TForm1::SeSkinButton35Click() { musicList_->moveSelectedUp(); }

void TForm1::SeSkinButton36Click() { musicList_->moveSelectedDown(); }
