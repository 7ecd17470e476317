#pragma once

#include <QFuture>
#include <QImage>
#include <QSize>
#include <QString>

// Decodes the next slide in the background, at the size it will be shown, so a
// slide change never waits for decoding. Holds one picture at most.
class SlidePrefetch {
public:
    ~SlidePrefetch();

    // Starts decoding `path` for `target` unless that one is already prepared.
    void prepare(const QString& path, QSize target);

    // The picture of `path` at `target`: the prepared one when it matches,
    // otherwise decoded now. Sets `error` and returns a null image on failure.
    QImage take(const QString& path, QSize target, QString* error);

    bool holds(const QString& path, QSize target) const;
    bool decodeFinished() const { return !pending_.isValid() || pending_.isFinished(); }

private:
    struct Result {
        QImage image;
        QString error;
    };
    static Result decode(const QString& path, QSize target);

    QString path_;
    QSize target_;
    QFuture<Result> pending_;
};
