/*
 * Wraps a list widget whose rows are file paths and gives it adding, deleting, clearing and
 * one-place moves. An event filter on the list's viewport handles drag and drop: it keeps the
 * local regular files that the page's accepts function allows and reports them through
 * filesDropped, leaving the page to decide what to do with them.
 */
#include "editing/MediaList.h"

#include <optional>

#include <QDropEvent>
#include <QFileInfo>
#include <QListWidget>
#include <QMimeData>

#include "editing/ListMoves.h"
#include "platform/pictures/PictureFormats.h"

namespace {

// Keeps, in the drop's order, the URLs that are local, name an existing regular file and pass
// accepts; no data or no URLs gives an empty list.
QStringList droppedFiles(const QMimeData* data, MediaList::Accepts accepts)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile() && accepts(url.toLocalFile()))
            files << url.toLocalFile();
    return files;
}

} // namespace

bool isPictureFile(const QString& path) { return pictures::findPictureFormat(path) != nullptr; }

bool isMusicFile(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    // The suffix after the last dot is lower-cased, so "Song.MP3" counts and "song.mp3.txt" does
    // not.
    return suffix == u"mid" || suffix == u"mp3" || suffix == u"wav";
}

MediaList::MediaList(QListWidget& list, Accepts accepts) : QObject(&list), list_(list), accepts_(accepts)
{
    list_.setAcceptDrops(true);
    // Drag events arrive at the viewport, so the viewport must accept drops as well as the list.
    list_.viewport()->setAcceptDrops(true);
    list_.viewport()->installEventFilter(this);
}

int MediaList::count() const { return list_.count(); }

QString MediaList::selectedPath() const { return list_.currentRow() >= 0 ? list_.currentItem()->text() : QString(); }

QString MediaList::pathAt(int row) const { return list_.item(row)->text(); }

void MediaList::add(const QStringList& paths) { list_.addItems(paths); }

bool MediaList::deleteSelected()
{
    const int selected = list_.currentRow();
    if (selected < 0)
        return false;
    delete list_.takeItem(selected);
    return true;
}

void MediaList::clear() { list_.clear(); }

void MediaList::moveSelectedUp() { moveSelectedTo(listmoves::upTarget(list_.currentRow())); }

void MediaList::moveSelectedDown() { moveSelectedTo(listmoves::downTarget(list_.currentRow(), list_.count())); }

void MediaList::moveSelectedTo(std::optional<int> target)
{
    if (!target)
        return;
    // A target exists only when the current row is valid and not already at the end it moves
    // toward, so takeItem always finds a row. For example, row 2 of 3 moved up is taken out, put
    // back at 1 and selected.
    QListWidgetItem* item = list_.takeItem(list_.currentRow());
    list_.insertItem(*target, item);
    list_.setCurrentRow(*target);
}

bool MediaList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != list_.viewport())
        return false;
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        auto* drag = static_cast<QDropEvent*>(event);
        // A drag is accepted only while at least one file qualifies; otherwise false leaves the
        // event to the list's own handling.
        if (!droppedFiles(drag->mimeData(), accepts_).isEmpty()) {
            drag->acceptProposedAction();
            return true;
        }
    } else if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList files = droppedFiles(drop->mimeData(), accepts_);
        drop->acceptProposedAction();
        emit filesDropped(files);
        return true;
    }
    return false;
}
