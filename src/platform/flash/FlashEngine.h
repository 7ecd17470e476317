#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

class QWidget;

// What the Flash control needs of the web engine that plays its movies. The engine lives
// in a module of its own, loaded with the first movie (see FlashEngineLoader), so that a
// program that plays no movie never loads the web engine's libraries.
namespace platform {

struct FlashMovieSettings {
    bool autoplay = true;
    bool menu = true;
    QString quality = QStringLiteral("high"); // Ruffle's names: low, medium, high, best
    int backgroundColor = -1;                 // 0xRRGGBB, or -1 for the movie's own
    int playerVersion = 0;
};

class FlashEngine {
public:
    virtual ~FlashEngine() = default;

    // The engine's widget, a child of the parent it was made for.
    virtual QWidget* widget() = 0;
    // Shows `movie` (the bytes of an SWF file) from its first frame, in place of any other.
    virtual void load(const QByteArray& movie, const FlashMovieSettings& settings) = 0;
    virtual void unload() = 0;
    virtual void setPlaying(bool playing) = 0;
    virtual void setCursorHidden(bool hidden) = 0;
    // What the engine shows where there is no movie.
    virtual void setEmptyColor(const QColor& color) = 0;
};

// The module's one entry point.
using CreateFlashEngine = FlashEngine* (*)(QWidget* parent);
inline constexpr char kCreateFlashEngineSymbol[] = "lumarqCreateFlashEngine";

} // namespace platform
