#include "saver/players/SlideShowPlayer.h"

#include <QScreen>

#include "platform/HandlerGuard.h"
#include "project/ColorRule.h"
#include "project/ValueForms.h"
#include "saver/ExitRules.h"
#include "saver/players/SlideSequence.h"
#include "saver/players/SlideCaption.h"
#include "transitions/EffectTable.h"
#include "transitions/OverlayLabel.h"
#include "transitions/TransitionPicture.h"

namespace {
constexpr int ClockCheckMs = 5000;       // the clock's minute changes within this of the real one
constexpr int CaptionLinesPerScreen = 30; // text heights, as shares of the screen's shorter side
constexpr int ClockLinesPerScreen = 16;
} // namespace

SlideShowPlayer::SlideShowPlayer(TransitionPicture& picture, Window window) : picture_(picture), window_(window)
{
    randomIndex = slideshow::uniformRandom;
    clock_.setInterval(ClockCheckMs);
    QObject::connect(&clock_, &QTimer::timeout, [this] { showClock(); });
}

void SlideShowPlayer::setProject(const Project& project)
{
    project_ = project;
    // Draws through `randomIndex` as it is at the draw, so a test may replace it afterwards.
    shareSequence(std::make_shared<slideshow::SlideSequence>(
        slideshow::SlideSequence::forProject(project, [this](int n) { return randomIndex(n); })));
}

void SlideShowPlayer::shareSequence(std::shared_ptr<slideshow::SlideSequence> sequence)
{
    sequence_ = std::move(sequence);
    seat_ = sequence_->addSeat();
}

void SlideShowPlayer::start()
{
    slideIndex_ = 0;
    // The background shows from the start, also while no slide can be loaded.
    picture_.setTransparent(false);
    applyBackgroundColor();
    picture_.setEffectSpeed(wholeNumber(project_.EffectDuration));
    pickList_ = effects::pickList(project_.EffectSelection);
    picture_.setEffectSelIndex(effectPick());
    showClock();
    if (project_.Show.clock != ClockFace::None)
        clock_.start();
}

int SlideShowPlayer::effectPick() { return effects::pickSelectionIndex(pickList_, randomIndex); }

int SlideShowPlayer::tickInterval() const { return std::max(0, wholeNumber(project_.SlideInterval)) * 10; }

int SlideShowPlayer::mouseMoveLimit() const { return exitrules::SlideShowMoveLimit; }

void SlideShowPlayer::resize(const QSize& size) { picture_.setGeometry(QRect(QPoint(), size)); }

void SlideShowPlayer::tick()
{
    const int count = int(project_.Slides.size());
    if (count == 0)
        picture_.clearPicture();
    if (slideIndex_ >= count)
        slideIndex_ = 0;

    if (count >= 2) {
        slideIndex_ = sequence_->next(seat_);
        if (sequence_->rule() != slideshow::SlideSequence::Rule::Random)
            picture_.setEffectSelIndex(effectPick());
        else if (window_ == Window::Test)
            picture_.setEffectSelIndex(slideshow::RandomTestSelectionIndex);
        showSlide();
    }
    applyBackgroundColor();
}

// Slides are decoded for the screen the picture shows on, in its device pixels; each screen
// of a run has its own size.
QSize SlideShowPlayer::slideSize() const
{
    if (!picture_.deviceSize().isEmpty())
        return picture_.deviceSize();
    const QScreen* screen = picture_.screen();
    return screen ? (QSizeF(screen->size()) * screen->devicePixelRatio()).toSize() : QSize(1920, 1080);
}

// How the next slides are prepared. A move spans the time between the end of the
// transition that brings its slide and the next change.
SlideLook SlideShowPlayer::slideLook() const
{
    SlideLook look{slideSize(), picture_.pictureSize() == TransitionPicture::apsStretch, project_.Show.portraitFill};
    if (project_.Show.panZoom) {
        look.panZoomPercent = project_.Show.panZoomAmount;
        look.moveMs = std::max(0, tickInterval() - std::max(0, picture_.effectSpeed()));
        look.backwards = slidesShown_ % 2 == 1;
    }
    return look;
}

// Where two portraits pair up, the slide that may share the screen with a slide of the
// sequence: the one the sequence brings after it. `ahead` counts the changes still to come
// before that slide shows (0: the slide due now). -1: no pairing.
int SlideShowPlayer::partnerAhead(int ahead) const
{
    const bool pairing = project_.Show.portraitFill == PortraitFill::Pair && project_.Slides.size() > 2;
    return pairing ? sequence_->peek(seat_, ahead) : -1;
}

QString SlideShowPlayer::slidePath(int index) const { return index >= 0 ? project_.Slides.at(index) : QString(); }

SlideLayers SlideShowPlayer::layersOf(const PreparedSlide& slide, const QString& path) const
{
    SlideLayers layers;
    layers.backdrop = slide.backdrop;
    layers.enlarged = slide.enlarged;
    layers.move = slide.move;
    const QStringList caption = slideshow::captionLines(project_.Show.caption, path, slide.taken, QLocale());
    layers.caption = slides::outlinedLabel(caption, slides::labelPixelHeight(slideSize(), CaptionLinesPerScreen), false);
    layers.captionCorner = slideshow::CaptionCorner;
    return layers;
}

// Shows the slide at the slide index (with its partner where two portraits pair up), then
// starts preparing the one after it.
void SlideShowPlayer::showSlide()
{
    const QString path = project_.Slides.at(slideIndex_);
    const SlideLook look = slideLook();
    const PreparedSlide slide = prefetch_.take(path, look, slidePath(partnerAhead(0)));
    if (slide.paired)
        slideIndex_ = sequence_->next(seat_); // the partner shows now, beside this one
    ++slidesShown_;

    const int next = sequence_->peek(seat_);
    prefetch_.prepare(project_.Slides.at(next), slideLook(), slidePath(partnerAhead(1)));

    if (slide.picture.isNull())
        platform::fail(slide.error);
    picture_.setPicture(slide.picture, layersOf(slide, path));
}

// The clock over the show: its text and corner when either has changed.
void SlideShowPlayer::showClock()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QStringList lines = slideshow::clockLines(project_.Show.clock, now, QLocale());
    const Qt::Corner corner = slideshow::clockCorner(now);
    if (lines == clockShown_ && corner == clockCorner_)
        return;
    clockShown_ = lines;
    clockCorner_ = corner;
    const bool right = corner == Qt::TopRightCorner || corner == Qt::BottomRightCorner;
    picture_.setOverlay(slides::outlinedLabel(lines, slides::labelPixelHeight(slideSize(), ClockLinesPerScreen), right),
                        corner);
}

// A background that names no colour leaves the colour as it was; the show goes on.
void SlideShowPlayer::applyBackgroundColor()
{
    if (const std::optional<colors::ColorValue> value = colors::colorFromText(project_.SlideBackground))
        picture_.setColor(colors::toQColor(*value));
}
