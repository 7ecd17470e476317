#include "saver/players/SlideShowPlayer.h"

#include <QScreen>

#include "platform/HandlerGuard.h"
#include "project/ColorRule.h"
#include "project/ValueForms.h"
#include "saver/ExitRules.h"
#include "saver/players/SlideSequence.h"
#include "transitions/EffectTable.h"
#include "transitions/TransitionPicture.h"

SlideShowPlayer::SlideShowPlayer(TransitionPicture& picture, Window window) : picture_(picture), window_(window)
{
    randomIndex = slideshow::uniformRandom;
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
        showSlide(sequence_->peek(seat_));
    }
    applyBackgroundColor();
}

// Slides are decoded for the screen the picture shows on; each screen of a run has its own size.
QSize SlideShowPlayer::slideSize() const
{
    const QScreen* screen = picture_.screen();
    return screen ? screen->size() : QSize(1920, 1080);
}

// Shows the slide at the slide index, then starts decoding the `next` one.
void SlideShowPlayer::showSlide(int next)
{
    QString error;
    const QImage picture = prefetch_.take(project_.Slides.at(slideIndex_), slideSize(), &error);
    prefetch_.prepare(project_.Slides.at(next), slideSize());

    if (picture.isNull())
        platform::fail(error);
    picture_.setPicture(picture);
}

// A background that names no colour leaves the colour as it was; the show goes on.
void SlideShowPlayer::applyBackgroundColor()
{
    if (const std::optional<colors::ColorValue> value = colors::colorFromText(project_.SlideBackground))
        picture_.setColor(colors::toQColor(*value));
}
