/*
 * Pairs a MediaList of picture paths with a preview label. Clicking an entry starts a
 * PictureDecode sized to the label, and its result is drawn there and the panel shown. Emptying
 * the list cancels any decode and hides the panel.
 */
#include "editing/TextureList.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>

#include "editing/MediaList.h"
#include "editing/PictureDecode.h"
#include "platform/HandlerGuard.h"
#include "platform/Shell.h"
#include "platform/Widgets.h"

TextureList::TextureList(QListWidget& list, QFrame& previewPanel, QLabel& preview)
    : QObject(&list), list_(list), panel_(previewPanel), preview_(preview),
      entries_(new MediaList(list, isPictureFile)), decode_(new PictureDecode(this))
{
    // Drops are only forwarded; the page chooses whether to add them.
    connect(entries_, &MediaList::filesDropped, this, &TextureList::filesDropped);
}

int TextureList::count() const { return entries_->count(); }

void TextureList::add(const QStringList& paths) { entries_->add(paths); }

void TextureList::deleteSelected()
{
    entries_->deleteSelected();
    if (count() == 0)
        blankPreview();
}

void TextureList::clear()
{
    entries_->clear();
    blankPreview();
}

void TextureList::moveSelectedUp() { entries_->moveSelectedUp(); }

void TextureList::moveSelectedDown() { entries_->moveSelectedDown(); }

void TextureList::editSelected()
{
    if (const QString selected = entries_->selectedPath(); !selected.isEmpty())
        platform::editDocument(selected);
}

void TextureList::previewSelected()
{
    const QString selected = entries_->selectedPath();
    if (selected.isEmpty())
        return;
    // The label's size at the moment of the click is the target size, and a later click replaces a
    // decode that is still running.
    decode_->request(selected, preview_.size(), [this](const pictures::LoadedPicture& loaded) {
        platform::runHandler("textuClick", [&] {
            if (!loaded.ok())
                platform::fail(loaded.error);
            preview_.setPixmap(QPixmap::fromImage(loaded.image));
            platform::setPreviewShowing(&panel_, true);
        });
    });
}

bool TextureList::previewPending() const { return decode_->pending(); }

void TextureList::blankPreview()
{
    // Cancelling first keeps a decode that is still running from refilling the blanked preview.
    decode_->cancel();
    preview_.clear();
    platform::setPreviewShowing(&panel_, false);
}
