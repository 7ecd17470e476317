// The full-screen saver on two screens side by side: input on the second screen counts as input
// on the show.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include "saver/TScreenSaver.h"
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

} // namespace
