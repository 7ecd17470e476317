#pragma once

#include <QObject>
#include <QString>

class MediaPlayer;
class QPlainTextEdit;
class QWidget;

// The commands of the video page: the memo holds the video's path on its
// first line and facts about the file below it; the page's player draws the
// preview into the preview panel. The same player plays the music test, so
// playing here closes the music and the music closes the preview.
class VideoPageCommands : public QObject {
    Q_OBJECT
public:
    VideoPageCommands(QPlainTextEdit& memo, QWidget& preview, MediaPlayer& player);

    QString videoPath() const; // the memo's first line
    bool hasVideo() const;     // the memo holds any text

    // Asks for a video with the open dialog; on a choice the memo shows its path
    // and as many facts as could be read.
    void open(QWidget* dialogParent);
    void showFacts(const QString& path);
    void close();   // no video in the project, the player closed
    void edit();    // the video in the desktop's program for it
    void play();    // opens and plays the video in the preview
    void stop();    // closes the player
    void restart(); // closes, opens again and plays

private:
    QPlainTextEdit& memo_;
    QWidget& preview_;
    MediaPlayer& player_;
};
