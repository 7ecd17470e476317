// The settings box of an installed saver: the descriptor's author data and
// the three options the person who installed it may change.
#include <cmath>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

#include "platform/HandlerGuard.h"
#include "platform/Shell.h"
#include "transitions/TransitionPicture.h"
#include "platform/Widgets.h"
#include "project/editor/TForm1.h"
#include "project/SaverDescriptor.h"

namespace {

// Half of a length, rounded to the nearest whole number, exact halves to the even neighbour.
int halfRoundedToEven(int length) { return int(std::nearbyint(length / 2.0)); }

// A blue underlined label with a pointing cursor; clicks are not connected here but caught in
// settingsLinkEvent once the event filter is installed.
QLabel* link(QWidget* parent, const char* name, const QRect& place)
{
    QLabel* label = platform::makeLabel(parent, QString(), place);
    label->setObjectName(QString::fromLatin1(name));
    label->setStyleSheet("color: blue; text-decoration: underline;");
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

// The descriptor stores each option as the text "1" or "0", matching the == u"1" reads in
// prepareSettingsBox.
const char* flag(const QCheckBox* box) { return box->isChecked() ? "1" : "0"; }

} // namespace

// Turns the editor window into a fixed-size settings dialog: the editor layout and the saver
// picture are hidden, and a new panel is built over them.
void TForm1::prepareSettingsBox()
{
    hideEditorLayout();
    im->hide();
    // The selector names TForm1, so only the form's own background is set, not its children's.
    setStyleSheet("QWidget#TForm1 { background-color: palette(window); }");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    Panel8 = new QFrame(this);
    Panel8->setObjectName("Panel8");
    Panel8->setGeometry(0, 0, 336, 303);
    LMDLabel1 = platform::makeLabel(Panel8, "Screensaver", QRect(0, 0, 336, 41));
    LMDLabel1->setObjectName("LMDLabel1");
    LMDLabel1->setAlignment(Qt::AlignCenter);
    LMDLabel1->setStyleSheet("font-weight: bold; font-size: 16px;");

    QGroupBox* about = platform::makeGroup(Panel8, "ElGroupBox1", "About", QRect(8, 46, 320, 104));
    platform::makeLabel(about, "Publisher:", QRect(10, 22, 70, 20));
    Label7 = platform::makeLabel(about, "Your or your company name", QRect(84, 22, 228, 20));
    Label7->setObjectName("Label7");
    Label5 = platform::makeLabel(about, "Web-site:", QRect(10, 48, 70, 20));
    AHMCommandLabel3 = link(about, "AHMCommandLabel3", QRect(84, 48, 228, 20));
    AHMCommandLabel3->setText("http://www.yoursite.com");
    Label6 = platform::makeLabel(about, "E-mail:", QRect(10, 74, 70, 20));
    AHMCommandLabel4 = link(about, "AHMCommandLabel4", QRect(84, 74, 228, 20));
    AHMCommandLabel4->setText("you@yoursite.com");
    // Opened as a web address and as a new mail, never as a command.
    AHMCommandLabel3->installEventFilter(this);
    AHMCommandLabel4->installEventFilter(this);

    QGroupBox* settings = platform::makeGroup(Panel8, "ElGroupBox2", "Settings", QRect(8, 156, 320, 96));
    CheckBox1 = platform::makeCheckBox(settings, "CheckBox1", "Exit on mouse move and click", QRect(10, 20, 300, 22));
    CheckBox2 = platform::makeCheckBox(settings, "CheckBox2", "Exit on keypress", QRect(10, 44, 300, 22));
    CheckBox3 = platform::makeCheckBox(settings, "CheckBox3", "Enable music", QRect(10, 68, 300, 22));
    // All three start checked; the descriptor's values below replace them once it is read.
    for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3})
        box->setChecked(true);
    ElPopupButton1 = platform::makeButton(Panel8, "ElPopupButton1", "OK", QRect(80, 262, 84, 30));
    ElPopupButton2 = platform::makeButton(Panel8, "ElPopupButton2", "Cancel", QRect(172, 262, 84, 30));
    // OK is the default button, so Enter saves.
    ElPopupButton1->setDefault(true);
    connect(ElPopupButton1, &QPushButton::clicked, this,
            [this] { platform::runHandler("LMDSpeedButton5Click", [&] { LMDSpeedButton5Click(); }); });
    connect(ElPopupButton2, &QPushButton::clicked, this,
            [this] { platform::runHandler("LMDSpeedButton6Click", [&] { LMDSpeedButton6Click(); }); });

    // The size limits are reset before setFixedSize, which adds 30 pixels to the panel's height;
    // the panel is then stretched over the whole client area.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setFixedSize(Panel8->width(), Panel8->height() + 30);
    Panel8->setGeometry(rect());
    setWindowTitle(QStringLiteral(" Settings"));

    // The descriptor's texts replace the placeholders; the web and mail captions are hidden when
    // their values are empty, and the title also becomes the application's display name.
    platform::runHandler("readDescriptor", [&] {
        const SaverDescriptor d = readDescriptor(context_.paths.saverFolder + QDir::separator() + "info2.dat");
        Label7->setText(d.publisher);
        Label5->setVisible(!d.webSite.isEmpty());
        AHMCommandLabel3->setText(d.webSite);
        Label6->setVisible(!d.email.isEmpty());
        AHMCommandLabel4->setText(d.email);
        LMDLabel1->setText(d.title);
        QApplication::setApplicationDisplayName(d.title);
        // Any value other than exactly "1" leaves the box unchecked.
        CheckBox1->setChecked(d.exitOnMouse == u"1");
        CheckBox2->setChecked(d.exitOnKey == u"1");
        CheckBox3->setChecked(d.enableMusic == u"1");
    });

    // Centres the dialog on the primary screen using halved sizes; without a screen the window
    // stays where it is. A 1920-wide screen and the 336-wide box give x = 960 - 168 = 792.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + halfRoundedToEven(area.width()) - halfRoundedToEven(width()),
             area.y() + halfRoundedToEven(area.height()) - halfRoundedToEven(height()));
    }
}

void TForm1::LMDSpeedButton5Click()
{
    // Does nothing unless the settings panel exists and is shown, so the button acts only in
    // settings mode.
    if (!Panel8 || !Panel8->isVisible())
        return;
    const QString path = context_.paths.saverFolder + QDir::separator() + "info2.dat";
    // Read again only for kindCode, which the box does not show; every other field comes from the
    // widgets, the title label included.
    const SaverDescriptor read = readDescriptor(path);
    writeDescriptor(path, SaverDescriptor{read.kindCode, Label7->text(), AHMCommandLabel3->text(),
                                          AHMCommandLabel4->text(), LMDLabel1->text(), flag(CheckBox1),
                                          flag(CheckBox2), flag(CheckBox3)});
    // The window closes only after writeDescriptor has returned.
    close();
}

void TForm1::LMDSpeedButton6Click() { close(); }

bool TForm1::settingsLinkEvent(QObject* watched, QEvent* event)
{
    // Acts only on a mouse release and only once prepareSettingsBox has made Panel8; anything else
    // goes on unhandled.
    if (event->type() != QEvent::MouseButtonRelease || !Panel8)
        return false;
    if (watched == AHMCommandLabel3 && !AHMCommandLabel3->text().isEmpty()) {
        // fromUserInput gives a site written without a scheme one, so it still opens as a web
        // address.
        platform::openWebAddress(QUrl::fromUserInput(AHMCommandLabel3->text()));
        return true;
    }
    if (watched == AHMCommandLabel4 && !AHMCommandLabel4->text().isEmpty()) {
        platform::openWebAddress(QUrl(QStringLiteral("mailto:") + AHMCommandLabel4->text()));
        return true;
    }
    return false;
}
