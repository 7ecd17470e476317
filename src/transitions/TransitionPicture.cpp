#include "transitions/TransitionPicture.h"

#include <algorithm>

#include <QElapsedTimer>
#include <QFrame>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QThread>

#include "transitions/EffectTable.h"
#include "transitions/Frame.h"
#include "transitions/OverlayLabel.h"
#include "transitions/SlideFrame.h"
#include "transitions/TransitionRenderer.h"

namespace {

// A label's distance from the frame's edges, as a share of the frame's shorter side.
constexpr int LabelMarginDivisor = 40;

int labelMargin(QSize frame) { return std::max(8, std::min(frame.width(), frame.height()) / LabelMarginDivisor); }

// `view` cut to at most `size`, from its top left.
transitions::FrameView cut(transitions::FrameView view, QSize size)
{
    return {view.pixels, std::min(view.width, size.width()), std::min(view.height, size.height()), view.stride};
}

// Copies `from` into `out` from their top lefts, as far as both reach.
void copyFrame(const QImage& from, QImage& out)
{
    const transitions::FrameView source = transitions::viewOf(from);
    const transitions::Frame target = transitions::frameOf(out);
    if (!source.pixels || !target.pixels)
        return;
    const int width = std::min(source.width, target.width);
    for (int y = 0; y < std::min(source.height, target.height); ++y)
        std::copy_n(source.pixels + qsizetype(y) * source.stride, width, target.pixels + qsizetype(y) * target.stride);
}

} // namespace

TransitionPicture::TransitionPicture(QWidget* parent)
    : QWidget(parent), renderer_(new transitions::TransitionRenderer)
{
    for (const effects::EffectRow& row : effects::rows())
        effectSelections_.push_back(row.effectNumber);
    setAttribute(Qt::WA_OpaquePaintEvent);
    animation_.setTimerType(Qt::PreciseTimer);
    animation_.setSingleShot(true); // set afresh for each frame, at the moment it falls due
    renderer_->setRowThreads(QThread::idealThreadCount()); // only frames larger than 1440p are split
    connect(&animation_, &QTimer::timeout, this, &TransitionPicture::advance);
    moving_.setTimerType(Qt::PreciseTimer);
    connect(&moving_, &QTimer::timeout, this, [this] {
        if (!panning() || moveElapsed() >= layers_.move.durationMs())
            moving_.stop();
        update();
    });
    now_ = [] {
        static QElapsedTimer monotonic = [] { QElapsedTimer t; t.start(); return t; }();
        return monotonic.elapsed();
    };
}

TransitionPicture::~TransitionPicture() { delete renderer_; }

void TransitionPicture::setEffectSelIndex(int index)
{
    effectSelIndex_ = (index < -1 || index >= effects::RowCount) ? -1 : index;
}

void TransitionPicture::setPictureSize(PictureSizeMode mode)
{
    pictureSize_ = mode;
    invalidate();
}

void TransitionPicture::setColor(const QColor& color)
{
    color_ = color;
    invalidate();
}

void TransitionPicture::invalidate()
{
    composed_ = QImage();
    update();
}

void TransitionPicture::setTransparent(bool transparent)
{
    transparent_ = transparent;
    setAttribute(Qt::WA_OpaquePaintEvent, !transparent);
    update();
}

int TransitionPicture::setPicture(const QImage& picture, SlideLayers layers)
{
    effectSelIndex_ = effects::nextSelectionIndex(effectSelIndex_);
    const auto index = static_cast<size_t>(effectSelIndex_);
    lastEffectNumber_ = index < effectSelections_.size() ? effectSelections_[index] : effects::NoneEffectNumber;

    from_ = currentFrame();
    picture_ = picture;
    layers_ = std::move(layers);
    moving_.stop();
    moveStartedAt_ = -1;
    composed_ = QImage();
    setTransparent(false);
    to_ = composedFrame();
    if (effectSpeed_ > 0 && lastEffectNumber_ != effects::NoneEffectNumber && !to_.isNull()) {
        startedAt_ = now_();
        pacer_ = transitions::FramePacer(effectSpeed_, refreshRate());
        frameShown_ = 0;
        running_ = true;
        scheduleNextFrame();
    } else {
        finishTransition();
    }
    update();
    return lastEffectNumber_;
}

void TransitionPicture::assignPicture(const QImage& picture)
{
    layers_ = {};
    finishTransition();
    picture_ = picture;
    invalidate();
}

void TransitionPicture::clearPicture()
{
    layers_ = {};
    finishTransition();
    picture_ = QImage();
    invalidate();
}

void TransitionPicture::finishTransition()
{
    animation_.stop();
    running_ = false;
    from_ = to_ = mixed_ = QImage();
    startMove();
    update();
}

void TransitionPicture::setOverlay(const QImage& label, Qt::Corner corner)
{
    overlay_ = label;
    overlayCorner_ = corner;
    update();
}

// The slide's move begins once nothing else moves on the control.
void TransitionPicture::startMove()
{
    if (!panning() || moveStartedAt_ >= 0)
        return;
    moveStartedAt_ = now_();
    moving_.start(std::max(1, int(1000.0 / refreshRate())));
}

qint64 TransitionPicture::moveElapsed() const
{
    return moveStartedAt_ < 0 ? 0 : std::clamp<qint64>(now_() - moveStartedAt_, 0, layers_.move.durationMs());
}

double TransitionPicture::refreshRate() const
{
    if (refreshRate_ > 0)
        return refreshRate_;
    const QScreen* shownOn = screen();
    return shownOn && shownOn->refreshRate() > 0 ? shownOn->refreshRate() : transitions::UnknownRefreshRate;
}

// The frame due on the effect's clock, if it is not shown yet; a frame that
// comes late skips to where the clock stands.
void TransitionPicture::advance()
{
    const int due = pacer_.frameDueAt(elapsed());
    if (due >= pacer_.frameCount() || from_.size() != to_.size()) {
        finishTransition(); // the last frame is the new picture itself
        return;
    }
    if (due > frameShown_) {
        frameShown_ = due;
        update(); // the frame is drawn by the paint that shows it
    }
    scheduleNextFrame();
}

void TransitionPicture::scheduleNextFrame()
{
    const qint64 wait = pacer_.dueTimeOf(frameShown_ + 1) - elapsed();
    animation_.start(static_cast<int>(std::clamp<qint64>(wait, 0, effectSpeed_)));
}

QSize TransitionPicture::deviceSize() const { return (QSizeF(size()) * devicePixelRatioF()).toSize(); }

QRect TransitionPicture::pictureRect(const QSize& size) const
{
    return slides::shownRect(size, deviceSize(), pictureSize_ == apsStretch);
}

QImage TransitionPicture::composedFrame() const
{
    const QSize pixels = deviceSize();
    if (pixels.isEmpty())
        return {};
    if (composed_.size() == pixels)
        return composed_;
    QImage frame(pixels, QImage::Format_RGB32);
    if (slideMoves()) {
        drawMovingFrame(frame); // the move's first frame: the transition brings it in
    } else {
        QPainter painter(&frame);
        painter.fillRect(frame.rect(), color_.alpha() == 0 ? QColor(Qt::black) : color_);
        if (!layers_.backdrop.isNull())
            painter.drawImage(0, 0, layers_.backdrop);
        if (!picture_.isNull()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(pictureRect(picture_.size()), picture_);
        }
        painter.end();
        drawCaption(frame);
    }
    frame.setDevicePixelRatio(devicePixelRatioF());
    composed_ = frame;
    return frame;
}

void TransitionPicture::drawCaption(QImage& out) const
{
    if (layers_.caption.isNull())
        return;
    const QSize pixels = deviceSize();
    QPainter painter(&out);
    painter.drawImage(slides::labelPlace(pixels, layers_.caption.size(), layers_.captionCorner, labelMargin(pixels)).topLeft(),
                      layers_.caption);
}

// The moving picture where its move stands now (at its start before the move begins).
void TransitionPicture::drawMovingFrame(QImage& out) const
{
    const QColor fill = color_.alpha() == 0 ? QColor(Qt::black) : color_;
    const QRect at = pictureRect(layers_.move.view());
    slides::composeMovingSlide(cut(transitions::viewOf(layers_.backdrop), out.size()), fill.rgb(),
                               transitions::viewOf(layers_.enlarged), layers_.move.topLeftAt(moveElapsed()), at,
                               transitions::frameOf(out));
    drawCaption(out);
}

// Draws what the control shows now into `out`, from its top left, as far as `out` reaches.
void TransitionPicture::drawFrame(QImage& out) const
{
    if (running_) {
        const QSize common = out.size().boundedTo(from_.size()).boundedTo(to_.size());
        if (frameShown_ == 0
            || !renderer_->render(lastEffectNumber_, cut(transitions::viewOf(from_), common),
                                  cut(transitions::viewOf(to_), common), pacer_.progressOf(frameShown_),
                                  effectSize_, transitions::frameOf(out)))
            copyFrame(from_, out);
        return;
    }
    if (panning())
        drawMovingFrame(out);
    else
        copyFrame(composedFrame(), out);
}

// What is on screen now, as the start of the next transition.
QImage TransitionPicture::currentFrame() const
{
    if (transparent_) {
        QImage black(deviceSize(), QImage::Format_RGB32);
        black.fill(Qt::black);
        return black;
    }
    if (!running_ && !panning())
        return composedFrame();
    QImage shown(deviceSize(), QImage::Format_RGB32);
    if (shown.isNull())
        return {};
    drawFrame(shown);
    return shown;
}

// The whole frame to show, with the device pixel ratio, where it cannot be drawn in place.
QImage TransitionPicture::wholeFrame()
{
    if (!running_ && !panning())
        return composedFrame();
    if (mixed_.size() != deviceSize() || mixed_.format() != QImage::Format_RGB32)
        mixed_ = QImage(deviceSize(), QImage::Format_RGB32);
    mixed_.setDevicePixelRatio(1.0);
    drawFrame(mixed_);
    mixed_.setDevicePixelRatio(devicePixelRatioF());
    return mixed_;
}

void TransitionPicture::resizeEvent(QResizeEvent*)
{
    finishTransition();
    composed_ = QImage();
}

// The pixels of the window's backing store under the control, when that is a plain 32-bit
// image, the paint covers the whole control and nothing covers it: a frame drawn there is a
// full frame copied once less, which is most of a frame's cost. A null image otherwise.
QImage TransitionPicture::backingStoreArea(const QPaintEvent& event, QPainter& painter) const
{
    QPaintDevice* device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    const QTransform toDevice = painter.deviceTransform();
    if (!device || device->devType() != QInternal::Image || toDevice.type() > QTransform::TxScale
        || !(QRegion(rect()) - event.region()).isEmpty() || visibleRegion() != QRegion(rect()))
        return {}; // (at fractional scales the region asked for may reach a pixel past the control)
    auto* target = static_cast<QImage*>(device);
    const QImage::Format format = target->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied)
        return {};
    const QPointF origin = toDevice.map(QPointF(0, 0));
    const QPoint corner(qRound(origin.x()), qRound(origin.y()));
    const QRect area = QRect(corner, deviceSize()).intersected(target->rect());
    if (qAbs(origin.x() - corner.x()) > 0.01 || qAbs(origin.y() - corner.y()) > 0.01 || area.topLeft() != corner
        || area.isEmpty())
        return {};
    return QImage(target->bits() + qsizetype(area.y()) * target->bytesPerLine() + qsizetype(area.x()) * 4,
                  area.width(), area.height(), target->bytesPerLine(), format);
}

void TransitionPicture::paintEvent(QPaintEvent* event)
{
    if (transparent_)
        return;
    QPainter painter(this);
    QImage inPlace = backingStoreArea(*event, painter);
    if (!inPlace.isNull())
        drawFrame(inPlace);
    else
        painter.drawImage(QPointF(0, 0), wholeFrame());
    if (!overlay_.isNull()) {
        const QSize pixels = deviceSize();
        const QRect place = slides::labelPlace(pixels, overlay_.size(), overlayCorner_, labelMargin(pixels));
        QImage label = overlay_;
        label.setDevicePixelRatio(devicePixelRatioF());
        painter.drawImage(QPointF(place.topLeft()) / devicePixelRatioF(), label);
    }
}

SlideSurface makeSlideSurface(QWidget* parent)
{
    SlideSurface surface;
    surface.panel = new QFrame(parent);
    surface.panel->setObjectName("Panel3");
    surface.panel->setStyleSheet("QFrame#Panel3 { background-color: black; }");
    surface.picture = new TransitionPicture(surface.panel);
    surface.picture->setObjectName("im");
    surface.picture->setEffectSpeed(1500);
    surface.picture->setTransparent(true);
    return surface;
}
