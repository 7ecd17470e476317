#pragma once

#include <QFuture>
#include <QString>

#include "saver/players/SlidePreparation.h"

// Prepares the next slide in the background, at the size it will be shown, so a
// slide change never waits for decoding. Holds one slide at most.
class SlidePrefetch {
public:
    ~SlidePrefetch();

    // Starts preparing `path` (with its `partner` for a pair) for `look` unless that one is already prepared.
    void prepare(const QString& path, const SlideLook& look, const QString& partner = {});

    // The slide of `path` for `look`: the prepared one when it matches,
    // otherwise prepared now. Its picture is null and its error set on failure.
    PreparedSlide take(const QString& path, const SlideLook& look, const QString& partner = {});

    bool holds(const QString& path, const SlideLook& look, const QString& partner = {}) const;
    bool decodeFinished() const { return !pending_.isValid() || pending_.isFinished(); }

private:
    QString path_, partner_;
    SlideLook look_;
    QFuture<PreparedSlide> pending_;
};
