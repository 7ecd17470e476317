// The slide tick of the main window: it advances the slide show of the saver
// window and of the full-screen test window.
#include <QGuiApplication>
#include <QListWidget>
#include <QRandomGenerator>
#include <QScreen>
#include <QTimer>

#include "editing/Tlistform.h"
#include "platform/ColorComboBox.h"
#include "platform/HandlerGuard.h"
#include "platform/SpinEdit.h"
#include "platform/TransitionPicture.h"
#include "project/ColorRule.h"
#include "project/TForm1.h"
#include "project/ValueForms.h"
#include "saver/SlidePrefetch.h"
#include "saver/SlideSequence.h"
#include "saver/TForm2.h"

// Without a list form, the pick list is built from a default Selection.
void TForm1::buildEffectPickList()
{
    EffectPickList = effects::pickList(windows_.listform ? windows_.listform->selection() : effects::Selection());
}

// The list position is drawn with the shared randomIndex generator.
int TForm1::effectPick() { return effects::pickSelectionIndex(EffectPickList, randomIndex); }

int TForm1::effectDurationMilliseconds() const
{
    // A text that is not a whole number is reported through platform::fail before the value is
    // used.
    const std::optional<int> value = parseWholeNumber(SeSkinEdit1->text());
    if (!value)
        platform::fail(QStringLiteral("'%1' is not a whole number").arg(SeSkinEdit1->text()));
    return *value;
}

void TForm1::applyBackgroundColor(TransitionPicture* picture) const
{
    const std::optional<colors::ColorValue> value = colors::colorFromText(bsSkinColorComboBox1->text());
    if (!value)
        platform::fail(QStringLiteral("'%1' is no colour").arg(bsSkinColorComboBox1->text()));
    picture->setColor(colors::toQColor(*value));
}

// The picture that shows the slides now: the test window's while it is open,
// the saver window's in a saver, none in the editor alone.
TransitionPicture* TForm1::slideTarget() const
{
    // A visible test window takes the slides even inside a saver run.
    if (windows_.Form2 && windows_.Form2->isVisible())
        return windows_.Form2->im2;
    if (context_.launch.saverWindow())
        return im;
    return nullptr;
}

QSize TForm1::slideSize() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, slides are decoded at 1920 by 1080.
    return screen ? screen->size() : QSize(1920, 1080);
}

void TForm1::Timer1Timer()
{
    // While the 3D scene page is shown, the tick does nothing at all.
    if (activePage() == Scene3DPage)
        return;
    const int count = lv->count();
    if (count == 0)
        im->clearPicture();
    // This resets an index left past the end after the list shrank; with an empty list it also
    // resets to 0.
    if (SlideIndex >= count)
        SlideIndex = 0;

    // With fewer than two slides the show does not advance, but the two change handlers below
    // still run.
    if (count >= 2) {
        TransitionPicture* target = slideTarget();
        // A value of 0 shows the slides in list order; any other value draws them at random.
        if (RadioGroup1 == 0) {
            SlideIndex = slideshow::nextInOrder(SlideIndex, count);
            if (target) {
                target->setEffectSelIndex(effectPick());
                showSlide(target);
            }
        } else {
            PreviousSlideIndex = SlideIndex;
            // The slide that showSlide drew ahead and is already decoding is reused only while it
            // is still in range and differs from the current one; otherwise a fresh draw is made.
            const bool drawnAhead = nextRandomSlide_ >= 0 && nextRandomSlide_ < count && nextRandomSlide_ != SlideIndex;
            SlideIndex = drawnAhead ? nextRandomSlide_ : slideshow::drawRandom(PreviousSlideIndex, count, randomIndex);
            // Clearing the slide drawn ahead keeps a stale draw from being reused on a later tick.
            nextRandomSlide_ = -1;
            const bool inTestWindow = windows_.Form2 && target == windows_.Form2->im2;
            // Only the test window gets the fixed random-test selection; the saver window keeps
            // its current effect selection.
            if (inTestWindow)
                target->setEffectSelIndex(slideshow::RandomTestSelectionIndex);
            if (target)
                showSlide(target);
        }
    }

    SeSkinComboBox1Change();
    Edit1Change();
}

// Shows the slide at the slide index, then starts decoding the one after it.
void TForm1::showSlide(TransitionPicture* target)
{
    const int count = lv->count();
    QString error;
    // The picture is taken at screen size, and error receives the reason when decoding fails.
    const QImage picture = prefetch_->take(lv->item(SlideIndex)->text(), slideSize(), &error);

    const int next = RadioGroup1 == 0 ? slideshow::nextInOrder(SlideIndex, count)
                                      : (nextRandomSlide_ = slideshow::drawRandom(SlideIndex, count, randomIndex));
    prefetch_->prepare(lv->item(next)->text(), slideSize());

    // The failure is reported only after the next decode has been queued.
    if (picture.isNull())
        platform::fail(error);
    target->setPicture(picture);
}
