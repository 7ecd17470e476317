#include "saver/SettingsBox.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

#include "platform/Shell.h"
#include "platform/Widgets.h"

namespace {

QLabel* link(QWidget* parent, const char* name, const QRect& place)
{
    QLabel* label = platform::makeLabel(parent, QString(), place);
    label->setObjectName(QString::fromLatin1(name));
    label->setStyleSheet("color: blue; text-decoration: underline;");
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

QString flag(const QCheckBox* box) { return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); }

} // namespace

SettingsBox::SettingsBox(QWidget* parent) : QFrame(parent)
{
    setObjectName("Panel8");
    setGeometry(0, 0, 336, 303);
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
    for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3})
        box->setChecked(true);
    ElPopupButton1 = platform::makeButton(this, "ElPopupButton1", "OK", QRect(80, 262, 84, 30));
    ElPopupButton2 = platform::makeButton(this, "ElPopupButton2", "Cancel", QRect(172, 262, 84, 30));
    ElPopupButton1->setDefault(true);
}

void SettingsBox::showDescriptor(const SaverDescriptor& d)
{
    Label7->setText(d.publisher);
    Label5->setVisible(!d.webSite.isEmpty());
    AHMCommandLabel3->setText(d.webSite);
    Label6->setVisible(!d.email.isEmpty());
    AHMCommandLabel4->setText(d.email);
    LMDLabel1->setText(d.title);
    CheckBox1->setChecked(d.exitOnMouse == u"1");
    CheckBox2->setChecked(d.exitOnKey == u"1");
    CheckBox3->setChecked(d.enableMusic == u"1");
}

SaverDescriptor SettingsBox::descriptorToWrite(const QString& kindCode) const
{
    return SaverDescriptor{kindCode,          Label7->text(),   AHMCommandLabel3->text(), AHMCommandLabel4->text(),
                           LMDLabel1->text(), flag(CheckBox1), flag(CheckBox2),          flag(CheckBox3)};
}

bool SettingsBox::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == AHMCommandLabel3 && !AHMCommandLabel3->text().isEmpty()) {
            platform::openWebAddress(QUrl::fromUserInput(AHMCommandLabel3->text()));
            return true;
        }
        if (watched == AHMCommandLabel4 && !AHMCommandLabel4->text().isEmpty()) {
            platform::openWebAddress(QUrl(QStringLiteral("mailto:") + AHMCommandLabel4->text()));
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}
