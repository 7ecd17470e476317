#include "saver/players/SlideShowPlayer.h"

#include <QRandomGenerator>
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
    randomIndex = [](int n) { return int(QRandomGenerator::global()->bounded(n)); };
}

void SlideShowPlayer::setProject(const Project& project) { project_ = project; }

void SlideShowPlayer::start()
{
    slideIndex_ = 0;
    nextRandomSlide_ = -1;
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
        if (project_.SlideOrder == 0) {
            slideIndex_ = slideshow::nextInOrder(slideIndex_, count);
            picture_.setEffectSelIndex(effectPick());
        } else {
            const int previous = slideIndex_;
            const bool drawnAhead = nextRandomSlide_ >= 0 && nextRandomSlide_ < count && nextRandomSlide_ != previous;
            slideIndex_ = drawnAhead ? nextRandomSlide_ : slideshow::drawRandom(previous, count, randomIndex);
            nextRandomSlide_ = -1;
            if (window_ == Window::Test)
                picture_.setEffectSelIndex(slideshow::RandomTestSelectionIndex);
        }
        showSlide();
    }
    applyBackgroundColor();
}

// Slides are decoded for the screen the picture shows on; each screen of a run has its own size.
QSize SlideShowPlayer::slideSize() const
{
    const QScreen* screen = picture_.screen();
    return screen ? screen->size() : QSize(1920, 1080);
}

// Shows the slide at the slide index, then starts decoding the one after it.
void SlideShowPlayer::showSlide()
{
    const int count = int(project_.Slides.size());
    QString error;
    const QImage picture = prefetch_.take(project_.Slides.at(slideIndex_), slideSize(), &error);

    const int next = project_.SlideOrder == 0
                         ? slideshow::nextInOrder(slideIndex_, count)
                         : (nextRandomSlide_ = slideshow::drawRandom(slideIndex_, count, randomIndex));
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
