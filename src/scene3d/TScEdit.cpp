/*
 * Builds the 3D scene editor: two group boxes with one control per scene profile field, a hidden
 * line edit, open and save buttons, and a button for the wall picture. profile() collects the
 * controls into a SceneProfile and showProfile writes one back. Reading runs from a file into a
 * profile seeded with the controls' values and then into the controls; writing runs from the
 * controls through a profile into a file. showModal fills the engine folder and loads the user's
 * scene before showing the dialog. Saving closes it and emits customSceneTestRequested.
 */
#include "scene3d/TScEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include "platform/Dialogs.h"
#include "platform/HandlerGuard.h"
#include "platform/SystemFolders.h"
#include "platform/Tvi.h"
#include "platform/pictures/PictureLoader.h"
#include "scene3d/EngineFiles.h"
#include "scene3d/TexturePreparation.h"

namespace {

// The wall texture is square, 256 pixels on a side.
constexpr int kWallSide = 256;
// Written as "description|patterns", the form platform::qtFilters converts.
const char kWallFilter[] =
    "All (*.gif;*.png;*.jpeg;*.jpg;*.afi;*.vst;*.tga;*.dcx;*.pcc;*.pcx;*.tiff;*.tif;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf;*.heic;*.heif;*.avif;*.webp)"
    "|*.gif;*.png;*.jpeg;*.jpg;*.afi;*.vst;*.tga;*.dcx;*.pcc;*.pcx;*.tiff;*.tif;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf;*.heic;*.heif;*.avif;*.webp";

// Returns the same widget, so creating, naming and placing fit in one expression.
template <typename T>
T* placed(T* widget, const char* name, const QRect& place)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(place);
    return widget;
}

QDoubleSpinBox* decimalBox(QWidget* parent, const char* name, const QRect& place)
{
    auto* box = placed(new QDoubleSpinBox(parent), name, place);
    box->setRange(0, 100);
    box->setSingleStep(0.1);
    box->setDecimals(6);
    return box;
}

QSpinBox* integerBox(QWidget* parent, const char* name, const QRect& place)
{
    auto* box = placed(new QSpinBox(parent), name, place);
    box->setRange(0, 100);
    box->setSingleStep(1);
    return box;
}

// The page step is a tenth of the range: 1000 gives 100, 255 gives 25, 10 gives 1; qMax keeps it
// at least 1.
QSlider* slider(QWidget* parent, const char* name, int maximum, const QRect& place)
{
    auto* bar = placed(new QSlider(Qt::Horizontal, parent), name, place);
    bar->setRange(0, maximum);
    bar->setPageStep(qMax(1, maximum / 10));
    return bar;
}

void label(QWidget* parent, const QString& text, const QRect& place) { (new QLabel(text, parent))->setGeometry(place); }

// Rows are 26 pixels apart from y 20, so row(3) sits at y 98; caption gives the label to the left
// of the same row.
QRect row(int index, int left = 100, int width = 90) { return QRect(left, 20 + index * 26, width, 22); }
QRect caption(int index) { return QRect(10, 20 + index * 26, 88, 22); }

} // namespace

TScEdit::TScEdit(const RunContext& context)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), context_(context)
{
    setObjectName("TScEdit");
    setWindowTitle(QStringLiteral("3D Scene Editor"));
    setFixedSize(384, 465);
    setStyleSheet("QDialog#TScEdit { background-color: rgb(234, 233, 215); }");
    buildMainSettings();
    buildWeatherSettings();
    SeSkinButton6 = placed(new QPushButton(QStringLiteral("Open Existing 3D Scene"), this), "SeSkinButton6",
                           QRect(8, 428, 180, 30));
    SeSkinButton1 = placed(new QPushButton(QStringLiteral("Save as My 3D Scene && Test"), this), "SeSkinButton1",
                           QRect(196, 428, 180, 30));
    platform::onSignal(SeSkinButton6, &QPushButton::clicked, this, "SeSkinButton6Click", &TScEdit::SeSkinButton6Click);
    platform::onSignal(SeSkinButton1, &QPushButton::clicked, this, "SeSkinButton1Click", &TScEdit::SeSkinButton1Click);
    platform::onSignal(SpeedButton1, &QToolButton::clicked, this, "SpeedButton1Click", &TScEdit::SpeedButton1Click);
}

void TScEdit::buildMainSettings()
{
    auto* group = placed(new QGroupBox(QStringLiteral("Main Settings"), this), "mainSettings", QRect(8, 6, 368, 212));
    label(group, QStringLiteral("Zoom Factor"), caption(0));
    ElFloatSpinEdit1 = decimalBox(group, "ElFloatSpinEdit1", row(0));
    // The check box shares row 0, in the right half of the group.
    SeSkinCheckBox1 = placed(new QCheckBox(QStringLiteral("Zoom Panning"), group), "SeSkinCheckBox1", row(0, 200, 150));
    label(group, QStringLiteral("ZoomPan. Spd."), caption(1));
    ElFloatSpinEdit3 = decimalBox(group, "ElFloatSpinEdit3", row(1));
    label(group, QStringLiteral("Top Speed"), caption(2));
    ElFloatSpinEdit2 = decimalBox(group, "ElFloatSpinEdit2", row(2));
    label(group, QStringLiteral("Spheres"), caption(3));
    ElSpinEdit1 = integerBox(group, "ElSpinEdit1", row(3));
    label(group, QStringLiteral("Segments"), caption(4));
    ElSpinEdit2 = integerBox(group, "ElSpinEdit2", row(4));
    label(group, QStringLiteral("Wall Texture"), QRect(200, 46, 80, 22));
    SpeedButton1 = placed(new QToolButton(group), "SpeedButton1", QRect(284, 46, 60, 48));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    label(group, QStringLiteral("Texture Flag"), caption(5));
    ElComboBox1 = placed(new QComboBox(group), "ElComboBox1", row(5, 100, 160));
    ElComboBox1->addItems({"Standard", "Color", "Alpha", "Masked", "Mipmapped", "Spherical Reflection"});
    label(group, QStringLiteral("Max.Blocks"), caption(6));
    ElSpinEdit4 = integerBox(group, "ElSpinEdit4", row(6));
    label(group, QStringLiteral("Back Seg."), QRect(200, 176, 70, 22));
    // y 176 is the level of row 6, so Back Seg. sits beside Max.Blocks.
    ElSpinEdit3 = integerBox(group, "ElSpinEdit3", QRect(272, 176, 80, 22));
    // The hidden line edit carries the entity texture text unchanged from reading to writing.
    ElFileNameEdit1 = placed(new QLineEdit(group), "ElFileNameEdit1", row(7));
    ElFileNameEdit1->hide();
}

void TScEdit::buildWeatherSettings()
{
    auto* group = placed(new QGroupBox(QStringLiteral("Weather Settings"), this), "weatherSettings", QRect(8, 224, 368, 196));
    label(group, QStringLiteral("Brightness"), caption(0));
    SeSkinTrackBar1 = slider(group, "SeSkinTrackBar1", 1000, row(0, 100, 250));
    label(group, QStringLiteral("Shiny"), caption(1));
    SeSkinTrackBar2 = slider(group, "SeSkinTrackBar2", 100, row(1, 100, 250));
    label(group, QStringLiteral("Fog Mode"), caption(2));
    SeSkinComboBox1 = placed(new QComboBox(group), "SeSkinComboBox1", row(2, 100, 160));
    SeSkinComboBox1->addItems({"No fog", "Linear fog"});
    label(group, QStringLiteral("Fog Range"), caption(3));
    SeSkinTrackBar6 = slider(group, "SeSkinTrackBar6", 10, row(3, 100, 250));
    label(group, QStringLiteral("For Color (RGB)"), caption(4));
    const char* names[] = {"Red", "Green", "Blue"};
    QSlider** bars[] = {&SeSkinTrackBar3, &SeSkinTrackBar4, &SeSkinTrackBar5};
    const char* objectNames[] = {"SeSkinTrackBar3", "SeSkinTrackBar4", "SeSkinTrackBar5"};
    for (int i = 0; i < 3; ++i) {
        // The colour labels sit 2 pixels above their sliders, on rows 4 to 6.
        label(group, QString::fromLatin1(names[i]), QRect(100, 20 + (4 + i) * 26 - 2, 40, 22));
        *bars[i] = slider(group, objectNames[i], 255, QRect(144, 20 + (4 + i) * 26, 206, 22));
    }
}

QString TScEdit::profilesFolder() const
{
    return platform::engineFolder() + u'/' + QLatin1String(enginefiles::kProfilesFolder);
}

QString TScEdit::userScenePath() const { return profilesFolder() + u'/' + QLatin1String(enginefiles::kUserProfile); }

QString TScEdit::wallPicturePath() const
{
    return platform::engineFolder() + u'/' + QLatin1String(enginefiles::kTexturesFolder) + u'/' +
           QLatin1String(enginefiles::kUserTexture);
}

// Values come straight from the controls, already inside the profile's ranges. A combo index of -1
// (no entry) is taken as 0. Both lists are in enum order, so an index maps directly to FogMode and
// TextureFlag.
SceneProfile TScEdit::profile() const
{
    SceneProfile p;
    p.zoomFactor = ElFloatSpinEdit1->value();
    p.zoomPanning = SeSkinCheckBox1->isChecked();
    p.zoomPanSpeed = ElFloatSpinEdit3->value();
    p.topSpeed = ElFloatSpinEdit2->value();
    p.brightness = SeSkinTrackBar1->value();
    p.spheres = ElSpinEdit1->value();
    p.segments = ElSpinEdit2->value();
    p.shiny = SeSkinTrackBar2->value();
    p.entityTexture = ElFileNameEdit1->text();
    p.fogMode = FogMode(qMax(0, SeSkinComboBox1->currentIndex()));
    p.fogRed = SeSkinTrackBar3->value();
    p.fogGreen = SeSkinTrackBar4->value();
    p.fogBlue = SeSkinTrackBar5->value();
    p.fogRange = SeSkinTrackBar6->value();
    p.textureFlag = TextureFlag(qMax(0, ElComboBox1->currentIndex()));
    p.maxBlocks = ElSpinEdit4->value();
    p.backSegments = ElSpinEdit3->value();
    return p;
}

// The setters keep values inside each control's range, and the combo indexes follow the enum
// values.
void TScEdit::showProfile(const SceneProfile& p)
{
    ElFloatSpinEdit1->setValue(p.zoomFactor);
    SeSkinCheckBox1->setChecked(p.zoomPanning);
    ElFloatSpinEdit3->setValue(p.zoomPanSpeed);
    ElFloatSpinEdit2->setValue(p.topSpeed);
    SeSkinTrackBar1->setValue(p.brightness);
    ElSpinEdit1->setValue(p.spheres);
    ElSpinEdit2->setValue(p.segments);
    SeSkinTrackBar2->setValue(p.shiny);
    ElFileNameEdit1->setText(p.entityTexture);
    SeSkinComboBox1->setCurrentIndex(int(p.fogMode));
    SeSkinTrackBar3->setValue(p.fogRed);
    SeSkinTrackBar4->setValue(p.fogGreen);
    SeSkinTrackBar5->setValue(p.fogBlue);
    SeSkinTrackBar6->setValue(p.fogRange);
    ElComboBox1->setCurrentIndex(int(p.textureFlag));
    ElSpinEdit4->setValue(p.maxBlocks);
    ElSpinEdit3->setValue(p.backSegments);
}

// The lines read before a failing one keep their new values, as the controls show them.
bool TScEdit::ReadSceneProfile(const QString& path)
{
    // Seeding with the controls' values means that lines after a failed one keep what the editor
    // showed.
    SceneProfile read = profile();
    const SceneProfileReadResult result = ::ReadSceneProfile(path, read);
    // Shown even when the read failed, so the controls hold whatever was read up to the failure.
    showProfile(read);
    return result.ok;
}

bool TScEdit::WriteSceneProfile(const QString& path) { return ::WriteSceneProfile(path, profile()); }

void TScEdit::showModal(QWidget* editor)
{
    // The user's scene and the supplied ones live in the engine folder.
    enginefiles::fillEngineFolder(platform::engineFolder(), context_.paths.programFolder);
    // When the user's scene cannot be read, a warning is shown and the editor never opens.
    if (!ReadSceneProfile(userScenePath())) {
        Tvi::SeSkinMessage1(QStringLiteral("Cannot read My 3D Scene.pro\r\nPlease make sure it is located in the "
                                           "\"Lumarq/Profiles\" folder!\""),
                            platform::MessageType::Warning, platform::MessageButtons::Ok);
        return;
    }
    if (editor)
        move(editor->frameGeometry().center() - rect().center());
    exec();
}

void TScEdit::failAndClose(const QString& message)
{
    Tvi::SeSkinMessage1(message, platform::MessageType::Warning, platform::MessageButtons::Ok);
    // Rejecting closes the whole editor, not just the message.
    reject();
}

void TScEdit::SeSkinButton6Click()
{
    const QString chosen = platform::chooseExistingFileIn(this, QStringLiteral("Open 3d scene"),
                                                          platform::qtFilters(QStringLiteral("3D Scene (*.pro)|*.pro")),
                                                          profilesFolder());
    if (chosen.isEmpty())
        return;
    // A failed read leaves the controls with the lines read so far, then the editor closes.
    if (!ReadSceneProfile(chosen))
        failAndClose(QStringLiteral("Cannot read 3D scene file\r\nPlease make it is not corrupted"));
}

// Written whole under another name and renamed over the user's scene, so a failed save never
// leaves it half written.
void TScEdit::SeSkinButton1Click()
{
    // On failure the dialog closes without asking for a test.
    if (!WriteSceneProfile(userScenePath()))
        return failAndClose(QStringLiteral("Cannot save My 3D Scene.pro\r\nPlease make sure you have entered correct data"));
    // The dialog is hidden before the test request goes out.
    accept();
    emit customSceneTestRequested();
}

void TScEdit::SpeedButton1Click()
{
    const QString chosen = platform::chooseFileToOpen(this, QString(), platform::qtFilters(QLatin1String(kWallFilter)));
    if (chosen.isEmpty())
        return;
    // The picture is loaded with a 256 x 256 size request.
    const pictures::LoadedPicture loaded = pictures::loadPicture(chosen, QSize(kWallSide, kWallSide));
    if (!loaded.ok())
        platform::fail(loaded.error);
    // The white fill stays wherever the stretched picture leaves pixels uncovered. RGB888 holds no
    // alpha.
    QImage wall(kWallSide, kWallSide, QImage::Format_RGB888);
    wall.fill(Qt::white);
    textures::drawStretched(wall, loaded.image);
    if (!textures::saveTexture(wall, wallPicturePath(), 100))
        platform::fail(QStringLiteral("The wall picture %1 could not be written.").arg(wallPicturePath()));
}
