#pragma once

#include <QDialog>

#include "startup/RunContext.h"
#include "scene3d/SceneProfile.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QToolButton;

// The 3D scene editor: the user's own scene "My 3D Scene.pro" in the engine folder's
// profiles, shown in controls, started from any profile, saved back and tested at once.
class TScEdit : public QDialog {
    Q_OBJECT
public:
    explicit TScEdit(const RunContext& context);

    // Shows the editor modally over `editor` with "My 3D Scene.pro" loaded; a scene that
    // cannot be read is reported and the editor does not open.
    void showModal(QWidget* editor = nullptr);

    bool ReadSceneProfile(const QString& path);  // into the controls
    bool WriteSceneProfile(const QString& path); // from the controls
    SceneProfile profile() const;
    void showProfile(const SceneProfile& profile);

    void SeSkinButton6Click(); // "Open Existing 3D Scene"
    void SeSkinButton1Click(); // "Save as My 3D Scene && Test"
    void SpeedButton1Click();  // the wall picture

    QString profilesFolder() const;
    QString userScenePath() const;
    QString wallPicturePath() const;

    // Main settings
    QDoubleSpinBox* ElFloatSpinEdit1 = nullptr; // zoom factor
    QCheckBox* SeSkinCheckBox1 = nullptr;       // zoom panning
    QDoubleSpinBox* ElFloatSpinEdit3 = nullptr; // zoom/pan speed
    QDoubleSpinBox* ElFloatSpinEdit2 = nullptr; // top speed
    QSpinBox* ElSpinEdit1 = nullptr;            // spheres
    QSpinBox* ElSpinEdit2 = nullptr;            // segments
    QToolButton* SpeedButton1 = nullptr;        // wall texture
    QComboBox* ElComboBox1 = nullptr;           // texture flag
    QSpinBox* ElSpinEdit4 = nullptr;            // max. blocks
    QSpinBox* ElSpinEdit3 = nullptr;            // back segments
    QLineEdit* ElFileNameEdit1 = nullptr;       // entity texture, hidden
    // Weather settings
    QSlider* SeSkinTrackBar1 = nullptr; // brightness
    QSlider* SeSkinTrackBar2 = nullptr; // shiny
    QComboBox* SeSkinComboBox1 = nullptr; // fog mode
    QSlider* SeSkinTrackBar6 = nullptr; // fog range
    QSlider* SeSkinTrackBar3 = nullptr; // fog red
    QSlider* SeSkinTrackBar4 = nullptr; // fog green
    QSlider* SeSkinTrackBar5 = nullptr; // fog blue
    QPushButton* SeSkinButton6 = nullptr;
    QPushButton* SeSkinButton1 = nullptr;

signals:
    // The scene was saved: the main window tests it as the custom scene.
    void customSceneTestRequested();

private:
    void buildMainSettings();
    void buildWeatherSettings();
    void failAndClose(const QString& message);

    const RunContext& context_;
};
