#include "editing/VideoPageCommands.h"

#include <QPlainTextEdit>

#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/VideoFormats.h"
#include "project/MediaFacts.h"

VideoPageCommands::VideoPageCommands(QPlainTextEdit& memo, QWidget& preview, MediaPlayer& player)
    : QObject(&memo), memo_(memo), preview_(preview), player_(player)
{
}

QString VideoPageCommands::videoPath() const { return mediafacts::firstLine(memo_.toPlainText()); }

bool VideoPageCommands::hasVideo() const { return !memo_.toPlainText().isEmpty(); }

void VideoPageCommands::open(QWidget* dialogParent)
{
    player_.close();
    const QString chosen =
        platform::chooseFileToOpen(dialogParent, media::videoDialogTitle(), media::videoDialogFilters());
    if (chosen.isEmpty())
        return;
    showFacts(chosen);
}

// The path shows at once, the facts once the probe has read them; a file the
// probe cannot open leaves the path and its size. The path keeps its letter
// case: file names that differ only by case are different files here.
void VideoPageCommands::showFacts(const QString& path)
{
    memo_.clear();
    memo_.setPlainText(path);
    QString text = mediafacts::videoMemoText(path);
    memo_.setPlainText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void VideoPageCommands::close()
{
    memo_.clear();
    player_.close();
}

void VideoPageCommands::edit()
{
    if (hasVideo())
        platform::openDocument(videoPath());
}

void VideoPageCommands::play()
{
    if (!hasVideo())
        return;
    player_.setDisplay(&preview_);
    player_.open(videoPath());
    player_.play();
}

void VideoPageCommands::stop()
{
    if (hasVideo())
        player_.close();
}

void VideoPageCommands::restart()
{
    if (!hasVideo())
        return;
    player_.close();
    play();
}
