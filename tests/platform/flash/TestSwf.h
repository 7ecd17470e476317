#pragma once

#include <vector>

#include <QByteArray>
#include <QColor>
#include <QString>

// Small SWF movies that the tests write themselves: one full-stage rectangle of its own
// colour per frame, with optional frame actions.
namespace testswf {

struct Movie {
    int version = 10;
    int widthPixels = 200;
    int heightPixels = 150;
    double framesPerSecond = 8;
    QColor background = QColor(10, 20, 30);
    std::vector<QColor> frames;
    int stopOnFrame = 0;            // 1-based frame whose action is stop(); 0 for none
    // Frame 1: go to frame 2 and stop when $version names this Flash Player major
    // version ("LNX 32,0,0,0"), else to frame 3.
    int versionCheck = 0;
    QString openUrlOnFirstFrame;    // frame 1: getURL(url, "_self")
    QString loadMovieOnFirstFrame;  // frame 1: loadMovieNum(url, 1)
    bool endlessScript = false;     // frame 1: a jump to itself, forever
    bool actionScript3 = false;     // a FileAttributes tag that declares ActionScript 3
    QByteArray paddingBytes;        // a tag of this data that no player knows, before the frames
};

QByteArray plain(const Movie& movie);             // "FWS"
QByteArray zlibCompressed(const QByteArray& fws); // "CWS"
QByteArray lzmaCompressed(const QByteArray& fws); // "ZWS"

// The movie's stage rectangle, frame rate and count, as bytes after the eight plain ones.
QByteArray headerFields(int xMin, int xMax, int yMin, int yMax, quint16 frameRate, quint16 frameCount);

void writeFile(const QString& path, const QByteArray& bytes);

} // namespace testswf
