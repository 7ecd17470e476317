#pragma once

#include <QObject>
#include <QString>

class QFrame;
class QPlainTextEdit;
class QWidget;
namespace platform {
class FlashPlayer;
}

// The commands of the Flash page on the controls it is given: the memo that holds the
// movie's path and facts, the preview control and the frame around it. The memo is the
// page's state: any text in it means the project has a movie.
class FlashPageCommands : public QObject {
    Q_OBJECT
public:
    FlashPageCommands(QPlainTextEdit& memo, platform::FlashPlayer& preview, QFrame& previewFrame, QObject* parent);

    QString moviePath() const; // the memo's first line; empty without a movie

    void open(QWidget* dialogParent); // "  Open SWF"
    void showMovie(const QString& path); // the memo built for `path`, as Open does once it is chosen
    void close();                     // " Close SWF "
    void edit();                      // " Edit SWF    "
    void play();                      // " Play movie    "
    void stop();                      // " Stop movie   "
    void restart();                   // " Restart movie"

private:
    bool hasMovie() const;

    QPlainTextEdit& memo_;
    platform::FlashPlayer& preview_;
    QFrame& previewFrame_;
};
