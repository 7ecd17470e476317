#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QListWidget;

// A page's list of media paths (slides, music, textures) and its commands:
// adding, deleting, clearing, moving the selected entry one place, and files
// dropped from the file manager. The list widget holds the paths.
class MediaList : public QObject {
    Q_OBJECT
public:
    using Accepts = bool (*)(const QString& path);

    // `accepts` decides which dropped files the list takes.
    MediaList(QListWidget& list, Accepts accepts);

    int count() const;
    QString selectedPath() const; // empty without a selection
    QString pathAt(int row) const;

    void add(const QStringList& paths); // appended in the order given; the selection stays
    bool deleteSelected();              // false without a selection
    void clear();
    void moveSelectedUp();
    void moveSelectedDown();

signals:
    // Local files of a drop that the list takes, in the order given.
    void filesDropped(const QStringList& paths);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void moveSelectedTo(std::optional<int> target);

    QListWidget& list_;
    Accepts accepts_;
};

// The kinds of file the media lists take.
bool isPictureFile(const QString& path);
bool isMusicFile(const QString& path);
