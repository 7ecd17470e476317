/*
 * A fixed-layout settings panel shows a saver descriptor's about fields and its exit and music
 * options, and turns the widgets back into a descriptor to write. showDescriptor fills the
 * widgets; descriptorToWrite reads them back, with each checkbox as "1" or "0". The web and e-mail
 * labels act as links through the panel's event filter. A Wayland group shows the chosen saver and
 * the idle delay, which showWaylandChoice fills and the two getters read back.
 */
#include "saver/SettingsBox.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QUrl>

#include "platform/Shell.h"
#include "platform/Widgets.h"
#include "platform/wayland/WaylandSaverSettings.h"

namespace {

// Makes a blue, underlined label with a hand cursor; its text comes later, and clicks on it are
// handled by SettingsBox::eventFilter, not by the label.
QLabel* link(QWidget* parent, const char* name, const QRect& place)
{
    QLabel* label = platform::makeLabel(parent, QString(), place);
    label->setObjectName(QString::fromLatin1(name));
    label->setStyleSheet("color: blue; text-decoration: underline;");
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

// Gives the checkbox state in the descriptor's flag form; showDescriptor ticks a box only for
// exactly "1".
QString flag(const QCheckBox* box) { return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); }

} // namespace

SettingsBox::SettingsBox(QWidget* parent) : QFrame(parent)
{
    setObjectName("Panel8");
    // All children sit at absolute positions inside this 336x453 frame, so resizing the panel
    // means moving them by hand.
    setGeometry(0, 0, 336, 453);
    LMDLabel1 = platform::makeLabel(this, "Screensaver", QRect(0, 0, 336, 41));
    LMDLabel1->setObjectName("LMDLabel1");
    LMDLabel1->setAlignment(Qt::AlignCenter);
    LMDLabel1->setStyleSheet("font-weight: bold; font-size: 16px;");

    QGroupBox* about = platform::makeGroup(this, "ElGroupBox1", "About", QRect(8, 46, 320, 104));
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

    QGroupBox* settings = platform::makeGroup(this, "ElGroupBox2", "Settings", QRect(8, 156, 320, 96));
    CheckBox1 = platform::makeCheckBox(settings, "CheckBox1", "Exit on mouse move and click", QRect(10, 20, 300, 22));
    CheckBox2 = platform::makeCheckBox(settings, "CheckBox2", "Exit on keypress", QRect(10, 44, 300, 22));
    CheckBox3 = platform::makeCheckBox(settings, "CheckBox3", "Enable music", QRect(10, 68, 300, 22));
    // All three options start checked, so a panel never given a descriptor writes every flag as
    // "1".
    for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3})
        box->setChecked(true);
    ElPopupButton1 = platform::makeButton(this, "ElPopupButton1", "OK", QRect(80, 412, 84, 30));
    ElPopupButton2 = platform::makeButton(this, "ElPopupButton2", "Cancel", QRect(172, 412, 84, 30));
    ElPopupButton1->setDefault(true);
    // Made after the buttons, so Tab goes from the three options to OK as it always has.
    makeWaylandGroup();
}

void SettingsBox::makeWaylandGroup()
{
    QGroupBox* wayland = platform::makeGroup(this, "ElGroupBox3", "On Wayland", QRect(8, 258, 320, 146));
    // Label8 stays empty until showWaylandChoice sets it.
    Label8 = platform::makeLabel(wayland, QString(), QRect(10, 20, 300, 20));
    Label8->setObjectName("Label8");
    CheckBox4 = platform::makeCheckBox(wayland, "CheckBox4", "Use this screensaver on Wayland", QRect(10, 42, 300, 22));
    platform::makeLabel(wayland, "Start after idle (seconds):", QRect(10, 68, 180, 22));
    SpinEdit1 = new QSpinBox(wayland);
    SpinEdit1->setObjectName("SpinEdit1");
    SpinEdit1->setGeometry(196, 68, 90, 22);
    // QSpinBox clamps any later setValue to this range, so an out-of-range idleSeconds from
    // showWaylandChoice is pulled to 1 or to the longest allowed.
    SpinEdit1->setRange(1, platform::LongestWaylandIdleSeconds);
    SpinEdit1->setValue(platform::DefaultWaylandIdleSeconds);
    Label9 = platform::makeLabel(wayland,
                                 "With the password option on, the desktop's own lock screen takes over when "
                                 "the show ends (loginctl lock-session).",
                                 QRect(10, 94, 300, 46));
    Label9->setObjectName("Label9");
    Label9->setWordWrap(true);
}

void SettingsBox::showWaylandChoice(const WaylandChoice& choice)
{
    Label8->setText(choice.chosenTitle.isEmpty() ? QStringLiteral("Your screensaver: none chosen yet")
                                                 : QStringLiteral("Your screensaver: ") + choice.chosenTitle);
    // Ticked when this saver is the chosen one or when none is chosen yet, so a first visit
    // proposes this saver.
    CheckBox4->setChecked(choice.thisOne || choice.chosenTitle.isEmpty());
    SpinEdit1->setValue(choice.idleSeconds);
}

bool SettingsBox::useOnWayland() const { return CheckBox4->isChecked(); }

int SettingsBox::waylandIdleSeconds() const { return SpinEdit1->value(); }

void SettingsBox::showDescriptor(const SaverDescriptor& d)
{
    Label7->setText(d.publisher);
    // A caption hides when its field is empty; the link label still takes the empty text, and the
    // event filter then ignores clicks on it.
    Label5->setVisible(!d.webSite.isEmpty());
    AHMCommandLabel3->setText(d.webSite);
    Label6->setVisible(!d.email.isEmpty());
    AHMCommandLabel4->setText(d.email);
    LMDLabel1->setText(d.title);
    // Only the exact text "1" ticks a box; "0", an empty string or any other value leaves it
    // clear.
    CheckBox1->setChecked(d.exitOnMouse == u"1");
    CheckBox2->setChecked(d.exitOnKey == u"1");
    CheckBox3->setChecked(d.enableMusic == u"1");
}

SaverDescriptor SettingsBox::descriptorToWrite(const QString& kindCode) const
{
    // Aggregate initialisation follows the struct's member order, so this list must stay in step
    // with SaverDescriptor's declaration; the kind comes from the caller, everything else from the
    // widgets.
    return SaverDescriptor{kindCode,          Label7->text(),   AHMCommandLabel3->text(), AHMCommandLabel4->text(),
                           LMDLabel1->text(), flag(CheckBox1), flag(CheckBox2),          flag(CheckBox3)};
}

bool SettingsBox::eventFilter(QObject* watched, QEvent* event)
{
    // Acts on release, not press, and consumes the event only when the label has text; other
    // events and clicks on an empty label go on to QFrame.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == AHMCommandLabel3 && !AHMCommandLabel3->text().isEmpty()) {
            // fromUserInput turns a bare host name without a scheme into an http address.
            platform::openWebAddress(QUrl::fromUserInput(AHMCommandLabel3->text()));
            return true;
        }
        if (watched == AHMCommandLabel4 && !AHMCommandLabel4->text().isEmpty()) {
            // The e-mail text is prefixed with mailto: and passed on unchanged, so the mail
            // program opens a new message to it.
            platform::openWebAddress(QUrl(QStringLiteral("mailto:") + AHMCommandLabel4->text()));
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}
