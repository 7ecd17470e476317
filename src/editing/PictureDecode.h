#pragma once

#include <functional>

#include <QFutureWatcher>
#include <QObject>
#include <QSize>
#include <QString>

#include "platform/pictures/PictureLoader.h"

// Decodes one picture at a time off the user-interface thread and hands it
// back on that thread. A newer request replaces one still running: only the
// newest is delivered.
class PictureDecode : public QObject {
    Q_OBJECT
public:
    using Delivery = std::function<void(const pictures::LoadedPicture&)>;

    explicit PictureDecode(QObject* parent = nullptr);
    ~PictureDecode() override;

    void request(const QString& path, QSize targetSize, Delivery deliver);
    void cancel() { deliver_ = nullptr; pending_ = false; } // what is still decoding is not delivered
    bool pending() const { return pending_; }

private:
    void finished();

    QFutureWatcher<pictures::LoadedPicture> watcher_;
    Delivery deliver_;
    bool pending_ = false;
};
