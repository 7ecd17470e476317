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
#include "transitions/TransitionRenderer.h"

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

int TransitionPicture::setPicture(const QImage& picture)
{
    effectSelIndex_ = effects::nextSelectionIndex(effectSelIndex_);
    const auto index = static_cast<size_t>(effectSelIndex_);
    lastEffectNumber_ = index < effectSelections_.size() ? effectSelections_[index] : effects::NoneEffectNumber;

    from_ = currentFrame();
    picture_ = picture;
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
    finishTransition();
    picture_ = picture;
    invalidate();
}

void TransitionPicture::clearPicture()
{
    finishTransition();
    picture_ = QImage();
    invalidate();
}

void TransitionPicture::finishTransition()
{
    animation_.stop();
    running_ = false;
    from_ = to_ = mixed_ = QImage();
    update();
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

QRect TransitionPicture::pictureRect(const QSize& size) const
{
    if (pictureSize_ == apsStretch || size.isEmpty())
        return rect();
    QSize fitted = size;
    if (fitted.width() > width() || fitted.height() > height())
        fitted.scale(this->size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

QImage TransitionPicture::composedFrame() const
{
    if (width() <= 0 || height() <= 0)
        return {};
    if (composed_.size() == size())
        return composed_;
    QImage frame(size(), QImage::Format_RGB32);
    {
        QPainter painter(&frame);
        painter.fillRect(frame.rect(), color_.alpha() == 0 ? QColor(Qt::black) : color_);
        if (!picture_.isNull()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(pictureRect(picture_.size()), picture_);
        }
    }
    composed_ = frame;
    return frame;
}

// What is on screen now, as the start of the next transition.
QImage TransitionPicture::currentFrame() const
{
    if (running_) {
        QImage shown;
        if (frameShown_ > 0 && renderer_->render(lastEffectNumber_, from_, to_, pacer_.progressOf(frameShown_),
                                                 effectSize_, shown))
            return shown;
        return from_;
    }
    if (transparent_) {
        QImage black(size(), QImage::Format_RGB32);
        black.fill(Qt::black);
        return black;
    }
    return composedFrame();
}

void TransitionPicture::resizeEvent(QResizeEvent*)
{
    finishTransition();
    composed_ = QImage();
}

// A transition frame painted over the whole control goes straight into the
// window's backing store when that is a plain 32-bit image and nothing covers
// the control: a full frame copied once less, which is most of a frame's cost.
bool TransitionPicture::drawFrameInPlace(const QPaintEvent& event, QPainter& painter)
{
    QPaintDevice* device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    const QTransform toDevice = painter.deviceTransform();
    if (!device || device->devType() != QInternal::Image || toDevice.type() > QTransform::TxTranslate
        || event.region() != QRegion(rect()) || visibleRegion() != QRegion(rect()))
        return false;
    auto* target = static_cast<QImage*>(device);
    const QPointF origin = toDevice.map(QPointF(0, 0));
    const QRect area(QPoint(qRound(origin.x()), qRound(origin.y())), size());
    if (target->devicePixelRatio() != 1.0 || QPointF(area.topLeft()) != origin || !target->rect().contains(area))
        return false;
    const transitions::Frame whole = transitions::frameOf(*target);
    if (!whole.pixels)
        return false;
    const transitions::Frame out{whole.pixels + static_cast<qsizetype>(area.y()) * whole.stride + area.x(),
                                 area.width(), area.height(), whole.stride};
    return renderer_->render(lastEffectNumber_, transitions::viewOf(from_), transitions::viewOf(to_),
                             pacer_.progressOf(frameShown_), effectSize_, out);
}

void TransitionPicture::paintEvent(QPaintEvent* event)
{
    if (transparent_)
        return;
    QPainter painter(this);
    if (running_ && frameShown_ > 0) {
        if (drawFrameInPlace(*event, painter))
            return;
        if (renderer_->render(lastEffectNumber_, from_, to_, pacer_.progressOf(frameShown_), effectSize_, mixed_)) {
            painter.drawImage(0, 0, mixed_);
            return;
        }
    }
    painter.drawImage(0, 0, running_ ? from_ : composedFrame());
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
