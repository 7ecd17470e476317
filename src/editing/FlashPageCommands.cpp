/*
 * Carries out the Flash page's commands on a memo and a FlashPlayer preview. The memo holds the
 * movie's facts with its path as the first line, and play and edit use that line. open and
 * showMovie fill the memo, and close empties it and stops the preview. edit, play, stop and
 * restart act only while the memo holds text.
 */
#include "editing/FlashPageCommands.h"

#include <QFrame>
#include <QPlainTextEdit>

#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "platform/Widgets.h"
#include "platform/flash/FlashPlayer.h"
#include "project/MediaFacts.h"

namespace {

const QString kOpenTitle = QStringLiteral("Open Shockwave File");
const QString kMovieFilter = QStringLiteral("Flash Shockwave File (*.swf) |*.swf");

// Where file names ignore letter case, paths are shown and kept with the letters A to Z
// lowered; elsewhere lowering would name another file, so they stay as chosen.
QString shownPath(QString text)
{
#ifdef Q_OS_WIN
    for (QChar& c : text)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
#endif
    return text;
}

// The memo shows its CR LF lines as lines.
void setMemoLines(QPlainTextEdit& memo, QString text)
{
    // Line endings are changed from CR LF to LF before setPlainText replaces the memo's whole
    // text.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    memo.setPlainText(text);
}

} // namespace

FlashPageCommands::FlashPageCommands(QPlainTextEdit& memo, platform::FlashPlayer& preview, QFrame& previewFrame,
                                     QObject* parent)
    : QObject(parent), memo_(memo), preview_(preview), previewFrame_(previewFrame)
{
}

QString FlashPageCommands::moviePath() const { return mediafacts::firstLine(memo_.toPlainText()); }

// Any text counts, even when its first line, the path, is empty.
bool FlashPageCommands::hasMovie() const { return !memo_.toPlainText().isEmpty(); }

void FlashPageCommands::open(QWidget* dialogParent)
{
    const QString chosen = platform::chooseFileToOpen(dialogParent, kOpenTitle, platform::qtFilters(kMovieFilter));
    if (chosen.isEmpty())
        return;
    showMovie(chosen);
}

void FlashPageCommands::showMovie(const QString& path)
{
    memo_.clear();
    const QString shown = shownPath(path);
    setMemoLines(memo_, shown);
    // The second call replaces the first, so the memo ends with flashMemoText's lines, whose first
    // line moviePath then reads.
    setMemoLines(memo_, mediafacts::flashMemoText(shown));
}

void FlashPageCommands::close()
{
    memo_.clear();
    // The memo is always cleared; the player steps run only when the preview has a movie loaded.
    if (preview_.movie().isEmpty())
        return;
    preview_.stopPlay();
    preview_.stop();
    preview_.setPlaying(false);
    preview_.repaint();
}

void FlashPageCommands::edit()
{
    // Hands the memo's first line to platform::openDocument.
    if (hasMovie())
        platform::openDocument(moviePath());
}

void FlashPageCommands::play()
{
    if (!hasMovie())
        return;
    preview_.setBackgroundColor(-1);
    platform::setPreviewShowing(&previewFrame_, true); // the frame takes colour 14150122
    preview_.setMovie(moviePath());
    preview_.play();
}

void FlashPageCommands::stop()
{
    if (hasMovie())
        preview_.stopPlay();
}

void FlashPageCommands::restart()
{
    if (!hasMovie())
        return;
    // Rewinding before play makes the movie run again from its start.
    preview_.rewind();
    preview_.play();
}
