#pragma once

#include <QObject>
#include <QStringList>

class QFrame;
class QLabel;
class QListWidget;
class MediaList;
class PictureDecode;

// The commands of the 3D page's texture list and its preview: the list's pictures are
// the textures the 3D engine dresses its scene with; the preview shows the one clicked,
// stretched over the preview box.
class TextureList : public QObject {
    Q_OBJECT
public:
    TextureList(QListWidget& list, QFrame& previewPanel, QLabel& preview);

    MediaList& entries() { return *entries_; }
    int count() const;

    void add(const QStringList& paths);  // appended as given; selection and preview stay
    void deleteSelected();               // an emptied list blanks the preview
    void clear();                        // blanks the preview
    void moveSelectedUp();
    void moveSelectedDown();
    void editSelected();                 // the desktop's editor for the picture's type
    void previewSelected();              // decoded beside the window; an unreadable file changes nothing
    bool previewPending() const;
    void blankPreview();

signals:
    void filesDropped(const QStringList& paths);

private:
    QListWidget& list_;
    QFrame& panel_;
    QLabel& preview_;
    MediaList* entries_;
    PictureDecode* decode_;
};
