// The full-screen saver on two screens side by side: the second screen plays the show itself
// or shows a copy of the first, and input on it counts as input on the show.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QWidget>

#include "saver/OtherScreenShow.h"
#include "saver/TScreenSaver.h"
#include "saver/players/SaverPlayer.h"
#include "transitions/TransitionPicture.h"
#include "support/EventWait.h"
#include "support/TempDir.h"

namespace {

// The widget that fills the saver window, as the slide picture does: it shows one colour and
// records the mouse.
class Surface : public QWidget {
public:
    using QWidget::QWidget;
    QList<QPointF> moves;
    int presses = 0;
    QColor colour = Qt::red;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour); }
    void mouseMoveEvent(QMouseEvent* event) override { moves << event->globalPosition(); }
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

class OtherScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::screens().size() < 2)
            GTEST_SKIP() << "needs two screens";
        qputenv("LUMARQ_CONFIG_DIR", dir.file("config").toLocal8Bit()); // no password asked
        surface = new Surface(&owner);
        surface->setMouseTracking(true);
        owner.resize(800, 600);
        surface->setGeometry(owner.rect());
        owner.show();
    }
    void TearDown() override { qunsetenv("LUMARQ_CONFIG_DIR"); }

    QWidget* coverOf(const QScreen* screen) const
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &owner && w->isVisible() && w->geometry() == screen->geometry())
                return w;
        return nullptr;
    }

    TempDir dir;
    QWidget owner;
    Surface* surface = nullptr;
};

TEST_F(OtherScreens, AKeyOnTheSecondScreenEndsTheShow)
{
    TScreenSaver saver(&owner);
    saver.Options = TScreenSaver::ssoAutoAdjustFormProperties | TScreenSaver::ssoAutoHookKeyboardEvents;
    saver.RunSaver();
    QWidget* cover = coverOf(QGuiApplication::screens().at(1));
    ASSERT_NE(cover, nullptr) << "the second screen is not covered";

    QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(cover, &key);
    EXPECT_FALSE(owner.isVisible()) << "the key on the second screen did not end the show";
    EXPECT_FALSE(cover->isVisible());
}

TEST_F(OtherScreens, TheMouseOnTheSecondScreenReachesTheShowWithItsPlace)
{
    TScreenSaver saver(&owner);
    saver.RunSaver();
    QWidget* cover = coverOf(QGuiApplication::screens().at(1));
    ASSERT_NE(cover, nullptr);

    QMouseEvent move(QEvent::MouseMove, QPointF(20, 30), QPointF(820, 30), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(cover, &move);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 30), QPointF(820, 30), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(cover, &press);
    EXPECT_EQ(surface->moves, QList<QPointF>{QPointF(820, 30)});
    EXPECT_EQ(surface->presses, 1);
    EXPECT_TRUE(owner.isVisible()) << "the mouse alone ends nothing without its hooks";
}

// The second screen (640 x 480) shows the show (800 x 600) as it is now, scaled to its size.
TEST_F(OtherScreens, TheSecondScreenShowsTheShowAtItsOwnSize)
{
    TScreenSaver saver(&owner);
    saver.RunSaver();
    QWidget* cover = coverOf(QGuiApplication::screens().at(1));
    ASSERT_NE(cover, nullptr);
    const auto centreColour = [&] { return cover->grab().toImage().pixelColor(cover->rect().center()); };
    EXPECT_EQ(centreColour(), QColor(Qt::red));

    surface->colour = Qt::green;
    surface->update();
    EXPECT_TRUE(waitFor([&] { return centreColour() == QColor(Qt::green); }, 2000));
    const QImage shown = cover->grab().toImage();
    EXPECT_EQ(shown.size(), QSize(640, 480));
    EXPECT_EQ(shown.pixelColor(2, 2), QColor(Qt::green)) << "800 x 600 fills 640 x 480 exactly";
}

// A display split into monitors by hand can also report a monitor spanning them: a window there
// would hide the show on the first screen. (Runs with the three screens of spanning-screens.json.)
TEST_F(OtherScreens, AScreenOverlappingACoveredOneGetsNoWindow)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() < 3)
        GTEST_SKIP() << "needs a screen spanning the others";
    TScreenSaver saver(&owner);
    saver.RunSaver();
    EXPECT_NE(coverOf(screens.at(1)), nullptr) << "the second screen is not covered";
    EXPECT_EQ(coverOf(screens.at(2)), nullptr) << "the spanning screen got a window over the show";
    int windows = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        windows += (w != &owner && w->isVisible()) ? 1 : 0;
    EXPECT_EQ(windows, 1);
}

// ---- the second screen playing the show itself ----------------------------------------

// A show of two one-colour slides, larger than either screen, changing at once.
Project twoSlideProject(const TempDir& dir)
{
    Project project;
    const QColor colours[] = {Qt::red, Qt::blue};
    for (int i = 0; i < 2; ++i) {
        QImage slide(1600, 1200, QImage::Format_RGB32);
        slide.fill(colours[i]);
        const QString path = dir.file(QStringLiteral("slide%1.png").arg(i));
        slide.save(path);
        project.Slides << path;
    }
    project.EffectDuration = QStringLiteral("0");
    project.EffectSelection = effects::Selection(); // nothing ticked: no transition
    return project;
}

class OtherScreenPlaying : public OtherScreens {
protected:
    void SetUp() override
    {
        OtherScreens::SetUp();
        if (IsSkipped())
            return;
        project = twoSlideProject(dir);
        slideTimer.setInterval(20);
    }

    // The saver made to play `kind` on the second screen, driven by the test's slide timer.
    void run(TScreenSaver& saver, SaverKind kind)
    {
        saver.otherScreenShow = [this, kind]() -> std::unique_ptr<QWidget> {
            return OtherScreenShow::make(kind, project, slideTimer);
        };
        saver.RunSaver();
        slideTimer.start();
    }

    Project project;
    QTimer slideTimer;
};

TEST_F(OtherScreenPlaying, TheSecondScreenPlaysTheSlidesAtItsOwnSize)
{
    TScreenSaver saver(&owner);
    run(saver, SaverKind::SlideShow);
    auto* show = qobject_cast<OtherScreenShow*>(coverOf(QGuiApplication::screens().at(1)));
    ASSERT_NE(show, nullptr) << "the second screen does not play the show";

    TransitionPicture* picture = show->picture();
    ASSERT_TRUE(waitFor([&] { return !picture->picture().isNull() && !picture->transitionRunning(); }, 5000));
    EXPECT_EQ(picture->geometry(), show->rect());
    EXPECT_EQ(picture->size(), QSize(640, 480));
    EXPECT_EQ(picture->picture().size(), QSize(640, 480)) << "the slide is decoded for the second screen";
    const QImage shown = picture->composedFrame();
    for (const QPoint corner : {QPoint(1, 1), QPoint(638, 478)})
        EXPECT_TRUE(shown.pixelColor(corner) == QColor(Qt::red) || shown.pixelColor(corner) == QColor(Qt::blue))
            << "the slide does not fill the second screen";
}

TEST_F(OtherScreenPlaying, InputOnThePlayingSecondScreenEndsTheShow)
{
    TScreenSaver saver(&owner);
    saver.Options = TScreenSaver::ssoAutoAdjustFormProperties | TScreenSaver::ssoAutoHookKeyboardEvents;
    run(saver, SaverKind::SlideShow);
    auto* show = qobject_cast<OtherScreenShow*>(coverOf(QGuiApplication::screens().at(1)));
    ASSERT_NE(show, nullptr);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 30), QPointF(820, 30), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(show, &press);
    EXPECT_EQ(surface->presses, 1) << "a click on the second screen reaches the show";

    QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(show, &key);
    EXPECT_FALSE(owner.isVisible());
    EXPECT_FALSE(show->isVisible());
}

// Kinds whose players cannot play twice yet keep the scaled copy of the first screen; the 3D
// saver shows nothing of its own on the other screens, where its engine shows the scene itself.
TEST_F(OtherScreenPlaying, KindsWithoutASecondPlayerMirrorTheFirstScreen)
{
    {
        TScreenSaver saver(&owner);
        run(saver, SaverKind::Scene3D);
        QWidget* cover = coverOf(QGuiApplication::screens().at(1));
        ASSERT_NE(cover, nullptr);
        EXPECT_NE(qobject_cast<OtherScreenShow*>(cover), nullptr);
        runEventsFor(100);
        EXPECT_TRUE(!cover->windowHandle() || !cover->windowHandle()->isVisible()) << "a window over the engine's scene";
        saver.CloseSaver();
        owner.show();
    }
    for (const SaverKind kind : {SaverKind::Flash, SaverKind::Video}) {
        TScreenSaver saver(&owner);
        run(saver, kind);
        QWidget* cover = coverOf(QGuiApplication::screens().at(1));
        ASSERT_NE(cover, nullptr);
        EXPECT_EQ(qobject_cast<OtherScreenShow*>(cover), nullptr);
        const auto centreColour = [&] { return cover->grab().toImage().pixelColor(cover->rect().center()); };
        EXPECT_TRUE(waitFor([&] { return centreColour() == QColor(Qt::red); }, 2000)) << "no copy of the first screen";
        saver.CloseSaver();
        owner.show();
    }
}

} // namespace
