#pragma once

#include <vector>

#include <QColor>
#include <QImage>
#include <QWidget>

// A picture that brings each new picture in with a transition. Which
// transition plays is chosen by the selection sequence: loading a picture moves
// EffectSelIndex on by one (wrapping) and plays EffectSelections at that index.
class TransitionPicture : public QWidget {
    Q_OBJECT
public:
    enum PictureSizeMode { apsStretch, apsCenterBestFit };

    explicit TransitionPicture(QWidget* parent = nullptr);

    // effect number for every row, in row order
    void setEffectSelections(std::vector<int> effectNumbers) { effectSelections_ = std::move(effectNumbers); }
    const std::vector<int>& effectSelections() const { return effectSelections_; }
    void setEffectSelIndex(int index);
    int effectSelIndex() const { return effectSelIndex_; }
    void setEffectSpeed(int milliseconds) { effectSpeed_ = milliseconds; }
    int effectSpeed() const { return effectSpeed_; }
    void setEffectSize(int size) { effectSize_ = size; }
    int effectSize() const { return effectSize_; }
    void setPictureSize(PictureSizeMode mode);
    PictureSizeMode pictureSize() const { return pictureSize_; }
    void setColor(const QColor& color);
    QColor color() const { return color_; }
    void setTransparent(bool transparent);
    bool transparent() const { return transparent_; }

    // Shows `picture`, moving the selection index on; returns the effect number played.
    int setPicture(const QImage& picture);
    void clearPicture();
    const QImage& picture() const { return picture_; }
    int lastEffectNumber() const { return lastEffectNumber_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect pictureRect(const QSize& pictureSize) const;

    std::vector<int> effectSelections_;
    int effectSelIndex_ = -1;
    int effectSpeed_ = 1500;
    int effectSize_ = 8;
    PictureSizeMode pictureSize_ = apsStretch;
    QColor color_ = Qt::black;
    bool transparent_ = false;
    QImage picture_;
    int lastEffectNumber_ = -1;
};
