#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QSize>
#include <QTimer>

#include "saver/players/SaverPlayer.h"
#include "saver/players/SlidePrefetch.h"
#include "saver/players/SlideSequence.h"
#include "transitions/TransitionPicture.h"

// The slide show of a saver window or of the full-screen test window: it owns
// the effect pick list, the slide index and the decoding of the next slide,
// and shows the slides of its project on one transition picture.
class SlideShowPlayer : public SaverPlayer {
public:
    enum class Window { Saver, Test };

    SlideShowPlayer(TransitionPicture& picture, Window window);

    // The project to play, with an order of its own; the order is dealt afresh from the start.
    void setProject(const Project& project);
    // Plays the slides of an order that the other screens of the run share (after setProject).
    void shareSequence(std::shared_ptr<slideshow::SlideSequence> sequence);

    void start() override;
    void tick() override;
    int tickInterval() const override; // the slide interval; raises platform::Failure when it is no number
    void stop() override {}
    void resize(const QSize& size) override;
    int mouseMoveLimit() const override;

    int slideIndex() const { return slideIndex_; }
    const std::vector<int>& effectPickList() const { return pickList_; }

    // A number in 0..n-1; uniform and seeded from the clock unless a test replaces it.
    std::function<int(int)> randomIndex;

private:
    int effectPick();
    void showSlide();
    void applyBackgroundColor();
    QSize slideSize() const;
    SlideLook slideLook() const;
    int partnerAhead(int ahead) const;
    QString slidePath(int index) const;
    SlideLayers layersOf(const PreparedSlide& slide, const QString& path) const;
    void showClock();

    TransitionPicture& picture_;
    Window window_;
    Project project_;
    std::vector<int> pickList_;
    int slideIndex_ = 0;
    std::shared_ptr<slideshow::SlideSequence> sequence_;
    int seat_ = 0; // this screen's seat in the sequence
    SlidePrefetch prefetch_;
    int slidesShown_ = 0; // pan and zoom moves alternate their direction
    QTimer clock_;        // looks at the time now and then while a clock shows
    QStringList clockShown_;
    Qt::Corner clockCorner_ = Qt::TopRightCorner;
};
