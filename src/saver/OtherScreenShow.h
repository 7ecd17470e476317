#pragma once

#include <memory>

#include <QWidget>

#include "project/Project.h"
#include "project/SaverKind.h"

class QTimer;
class SaverPlayer;
class TransitionPicture;
namespace slideshow {
class SlideSequence;
}

// A full-screen window on one more screen of a full-screen run that plays the show itself:
// its own slide surface and player, the same project as the saver window, at the size of its
// own screen. The saver window's slide timer drives it, so every screen changes at the same tick.
class OtherScreenShow : public QWidget {
    Q_OBJECT
public:
    // None when the kind's player cannot play on another screen. A slide show takes its slides
    // from `slides`, the order the run's screens share, when given.
    static std::unique_ptr<OtherScreenShow> make(SaverKind kind, const Project& project, QTimer& slideTimer,
                                                 std::shared_ptr<slideshow::SlideSequence> slides = nullptr);
    ~OtherScreenShow() override;

    TransitionPicture* picture() const { return picture_; }
    SaverPlayer* player() const { return player_.get(); }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    OtherScreenShow();
    void tick();

    TransitionPicture* picture_ = nullptr;
    std::unique_ptr<SaverPlayer> player_;
    bool started_ = false;
};
