// The commands of the slide list and the music list of the editor window.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "editing/ListMoves.h"
#include "editing/Tlistform.h"
#include "platform/Dialogs.h"
#include "platform/HandlerGuard.h"
#include "platform/Shell.h"
#include "transitions/TransitionPicture.h"
#include "platform/Widgets.h"
#include "platform/media/MediaPlayer.h"
#include "platform/pictures/PictureFormats.h"
#include "platform/pictures/PictureLoader.h"
#include "project/editor/TForm1.h"

namespace {

// Written as description|patterns and turned into a dialog filter by platform::qtFilters.
const QString kMusicFilter = QStringLiteral("Music formats (wav, mp3, mid)|*.mid;*.mp3;*.wav");

bool isMusicFile(const QString& path)
{
    // Judged by the suffix alone, without case, so "Song.MP3" counts; the contents are not
    // checked.
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == u"mid" || suffix == u"mp3" || suffix == u"wav";
}

bool isPictureFile(const QString& path) { return pictures::findPictureFormat(path) != nullptr; }

// A picture that fails to load becomes platform::fail with the loader's message, so the caller
// stops at this point.
QImage loadOrFail(const QString& path, QSize targetSize)
{
    pictures::LoadedPicture loaded = pictures::loadPicture(path, targetSize);
    if (!loaded.ok())
        platform::fail(loaded.error);
    return loaded.image;
}

// An empty target from the listmoves rules leaves the list as is; otherwise the item is taken out,
// put back at target and selected again, so repeated clicks keep moving it.
void moveSelected(QListWidget* list, std::optional<int> target)
{
    const int selected = list->currentRow();
    if (!target)
        return;
    QListWidgetItem* item = list->takeItem(selected);
    list->insertItem(*target, item);
    list->setCurrentRow(*target);
}

// Local files of a drop, in the order given, that `accepted` takes.
QStringList droppedFiles(const QMimeData* data, bool (*accepted)(const QString&))
{
    QStringList files;
    // Without mime data or URLs the list is empty, which listDropEvent treats as a refusal.
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile() && accepted(url.toLocalFile()))
            files << url.toLocalFile();
    return files;
}

} // namespace

void TForm1::connectListCommands()
{
    // The string beside each slot names it for platform::onSignal, in the same way the names below
    // are given to runHandler.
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
    connect(Timer6, &QTimer::timeout, this, [this] { platform::runHandler("Timer6Timer", [&] { Timer6Timer(); }); });
    connect(lv, &QListWidget::itemClicked, this, [this] { platform::runHandler("lvClick", [&] { lvClick(); }); });

    // Drops arrive at the viewport, not at the list widget, so the viewport must accept drops too,
    // and its events are filtered by this form.
    for (QListWidget* list : {lv, mu}) {
        list->setAcceptDrops(true);
        list->viewport()->setAcceptDrops(true);
        list->viewport()->installEventFilter(this);
    }
}

// Files dragged from the file manager onto the slide or the music list.
bool TForm1::listDropEvent(QObject* watched, QEvent* event)
{
    // The list is found by its viewport, where connectListCommands installed the filter; events of
    // any other object are left alone.
    const bool onSlides = watched == lv->viewport();
    const bool onMusic = watched == mu->viewport();
    if (!onSlides && !onMusic)
        return false;

    const auto accepted = onSlides ? isPictureFile : isMusicFile;
    // Enter and move are accepted only when at least one file passes, so dragging unsuitable files
    // shows a refusal.
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        auto* drag = static_cast<QDropEvent*>(event);
        if (!droppedFiles(drag->mimeData(), accepted).isEmpty()) {
            drag->acceptProposedAction();
            return true;
        }
    } else if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList files = droppedFiles(drop->mimeData(), accepted);
        // The files go to the same adders the buttons use; the drop is accepted even when none of
        // its files passed.
        platform::runHandler(onSlides ? "lvDrop" : "muDrop", [&] { onSlides ? addSlides(files) : addMusic(files); });
        drop->acceptProposedAction();
        return true;
    }
    return false;
}

// ---- slides --------------------------------------------------------------------------

void TForm1::SeSkinButton7Click()
{
    addSlides(platform::chooseFilesToOpen(this, QString(), pictures::pictureDialogFilters()));
}

void TForm1::addSlides(const QStringList& paths)
{
    for (const QString& path : paths) {
        lv->addItem(path); // the selection stays where it was
        // Only the first slide added to an empty list becomes the saver picture; later slides
        // leave it as it is.
        if (lv->count() == 1)
            loadSaverPicture(path);
    }
}

void TForm1::SeSkinButton8Click()
{
    const int selected = lv->currentRow();
    if (selected < 0)
        return;
    // takeItem only unlinks the row, so it is deleted here.
    delete lv->takeItem(selected);
    lv->setCurrentRow(-1);
    // With one slide left, that slide becomes the saver picture; with none, both pictures are
    // blanked; with more, the saver picture is not changed.
    if (lv->count() == 1) {
        loadSaverPicture(lv->item(0)->text());
    } else if (lv->count() == 0) {
        makeSaverPictureTransparent();
        blankSlidePreview();
    }
}

void TForm1::SeSkinButton9Click()
{
    lv->clear();
    blankSlidePreview();
    makeSaverPictureTransparent();
}

void TForm1::SeSkinButton10Click() { moveSelected(lv, listmoves::upTarget(lv->currentRow())); }

void TForm1::SeSkinButton11Click() { moveSelected(lv, listmoves::downTarget(lv->currentRow(), lv->count())); }

void TForm1::SeSkinButton12Click()
{
    if (lv->count() == 0 || lv->currentRow() < 0)
        return;
    platform::editDocument(lv->currentItem()->text());
}

// Keeps the transition already chosen in the preview box.
void TForm1::lvClick() { previewSlide(effectimage->effectSelIndex()); }

// The preview box shows the selected slide, brought in with the transition
// that follows `effectSelIndex` in the list of all transitions.
void TForm1::previewSlide(int effectSelIndex)
{
    if (lv->count() == 0 || lv->currentRow() < 0)
        return;
    effectimage->clearPicture();
    effectimage->setEffectSelIndex(effectSelIndex);
    // Loaded at the preview box's size; a failed load stops here through platform::fail, after the
    // box has already been cleared.
    const QImage picture = loadOrFail(lv->currentItem()->text(), effectimage->size());
    effectimage->setTransparent(false);
    effectimage->setPicture(picture);
    platform::setPreviewShowing(slidePreviewPanel, true);
}

void TForm1::loadSaverPicture(const QString& path)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Loaded at the primary screen's size, or with an empty size when there is no screen.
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
    effectimage->clearPicture();
    effectimage->setTransparent(true);
    platform::setPreviewShowing(slidePreviewPanel, false);
}

// ---- music ---------------------------------------------------------------------------

void TForm1::SeSkinButton33Click()
{
    vid->close(); // a music test or video preview playing stops
    addMusic(platform::chooseFilesToOpen(this, QStringLiteral("Add music file"), platform::qtFilters(kMusicFilter)));
}

// Added in the given order, with no check for duplicates or file type; only drops are filtered by
// isMusicFile.
void TForm1::addMusic(const QStringList& paths) { mu->addItems(paths); }

void TForm1::SeSkinButton34Click()
{
    // Unlike removing a slide, this changes no picture and does not set the current row.
    if (mu->currentRow() >= 0)
        delete mu->takeItem(mu->currentRow());
}

void TForm1::SeSkinButton35Click() { moveSelected(mu, listmoves::upTarget(mu->currentRow())); }

void TForm1::SeSkinButton36Click() { moveSelected(mu, listmoves::downTarget(mu->currentRow(), mu->count())); }
