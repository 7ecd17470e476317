#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QWidget>

#include "startup/StartupPaths.h"
#include "project/Project.h"
#include "publish/PublishedProject.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenuBar;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;
class ColorComboBox;
class ShowOptionsGroup;
class SpinEdit;
class TransitionPicture;
class MediaPlayer;
class MediaList;
class PictureDecode;
class Tlistform;
class VideoPageCommands;
class FlashPageCommands;
namespace platform {
class FlashPlayer;
}
class TextureList;

// The main window: the editor with its menus and five pages. Its controls hold the project.
class TForm1 : public QWidget, public PublishedProject {
    Q_OBJECT
public:
    enum Page { SlideShowPage = 0, Scene3DPage = 1, FlashPage = 2, VideoPage = 3, MusicPage = 4 };

    // `showsMediaFacts`: the Flash and video memos show facts about their media (the editor started plainly).
    TForm1(const StartupPaths& paths, bool showsMediaFacts);
    ~TForm1() override;

    // The effect list whose ticks are the project's effect selection; set once, after it is made.
    void attachEffectList(Tlistform* effectList);

    // The project as the controls hold it, and the controls set from a project.
    // Setting a value that differs from the one shown runs its change reaction.
    Project project() const override;
    void applyProject(const Project& project);

    QString ProjectPath; // empty: untitled

    // What publishing asks of the editor
    std::optional<SaverKind> publishedKind() const override;
    QString projectPath() const override { return ProjectPath; }
    void clearSlides() override;
    void saveProject(const QString& pathIfUntitled) override;

    void centreOnScreen();

    // Project menu
    void mnewClick();
    void mopenClick();
    void openProject(const QString& path); // Open with the file already chosen
    void msaveClick();
    void msaveasClick();
    void mexitClick();
    // Pages
    void showPage(int index);
    int activePage() const;
    bool pageHasMedium(int page) const;
    // Help menu
    void HelpContentClick();
    void SupportClick();
    void HomePageClick();
    // Commands over every page
    void Previewscreensaver1Click();
    void mbuildClick();
    void SceneEditorClick();
    // Reactions to the slide-show settings
    void Edit1Change();
    void SeSkinEdit1Change();
    void SeSkinComboBox1Change();
    void SeSkinCheckBox1Click();
    void Edit3Change();
    // Effect count shown beside the settings
    void setEffectCountText(const QString& text);

    // Music test play on the music page (TForm1MusicTest.cpp)
    void SeSkinButton39Click(); // " Play music   "
    void SeSkinButton38Click(); // " Stop music   "
    void Timer6Timer();         // play progress
    void stopMusicTest();

    // The video page (TForm1VideoPage.cpp)
    void SeSkinButton32Click(); // "  Open video"
    void SeSkinButton31Click(); // " Close video"
    void SeSkinButton30Click(); // " Edit video"
    void SeSkinButton29Click(); // " Play video    "
    void SeSkinButton28Click(); // " Stop video   "
    void SeSkinButton27Click(); // " Restart video"

    // Slide and music lists (TForm1Lists.cpp)
    void SeSkinButton7Click();  // "  Add slide    "
    void addSlides(const QStringList& paths);
    void SeSkinButton8Click();  // "  Delete slide"
    void SeSkinButton9Click();  // "  Clear slides"
    void SeSkinButton10Click(); // "  Move up   "
    void SeSkinButton11Click(); // " Move down"
    void SeSkinButton12Click(); // "  Edit slide    "
    void lvClick();             // preview of the selected slide
    void previewSlide(int effectSelIndex); // the selected slide with the transition after that index
    bool slidePreviewPending() const;      // its picture is still being decoded
    void SeSkinButton33Click(); // "  Add file      "
    void addMusic(const QStringList& paths);
    void SeSkinButton34Click(); // "  Delete file  "
    void SeSkinButton35Click(); // "  Move up   "
    void SeSkinButton36Click(); // " Move down"

    // Flash page (TForm1FlashPage.cpp)
    void SeSkinButton21Click(); // "  Open SWF"
    void SeSkinButton22Click(); // " Close SWF "
    void SeSkinButton23Click(); // " Edit SWF    "
    void SeSkinButton24Click(); // " Play movie    "
    void SeSkinButton25Click(); // " Stop movie   "
    void SeSkinButton26Click(); // " Restart movie"
    FlashPageCommands& flashPage() { return *flashPage_; }

    // The 3D page (TForm1Scene3DPage.cpp)
    void SeSkinButton20Click(); // " Add picture   "
    void addTextures(const QStringList& paths);
    void SeSkinButton19Click(); // " Delete picture"
    void SeSkinButton18Click(); // " Clear pictures"
    void SeSkinButton17Click(); // "  Move up   "
    void SeSkinButton16Click(); // " Move down"
    void SeSkinButton15Click(); // " Edit picture "
    void textuClick();          // preview of the selected texture
    bool texturePreviewPending() const;
    void CustomItem7Click();    // "3D screensaver" under "Step3: preview screensaver"
    void testCustomScene();     // the scene editor saved "My 3D Scene": the 3D page tests "CUSTOM SCENE"

    // ---- controls -------------------------------------------------------------
    QMenuBar* SeSkinMenuBar1 = nullptr;
    QWidget* Panel1 = nullptr; // the mode buttons
    QPushButton* SeSkinButton1 = nullptr; // "  SlideShow "
    QPushButton* SeSkinButton2 = nullptr; // "  3D Saver"
    QPushButton* SeSkinButton3 = nullptr; // "  Flash Saver"
    QPushButton* SeSkinButton4 = nullptr; // "  Video Saver"
    QPushButton* SeSkinButton5 = nullptr; // "  Add Music"
    QPushButton* SeSkinButton6 = nullptr;  // "  Preview / test designed screensaver  "
    QPushButton* SeSkinButton13 = nullptr; // "  Distribution / screensaver installation  "
    QPushButton* SeSkinButton14 = nullptr; // "  Shut down Lumarq"
    QStackedWidget* m = nullptr;
    QWidget* ElTabSheet1 = nullptr;
    QWidget* ElTabSheet3 = nullptr;
    QWidget* ElTabSheet4 = nullptr;
    QWidget* ElTabSheet5 = nullptr;
    QWidget* ElTabSheet2 = nullptr;

    // Slide-show page
    QListWidget* lv = nullptr;
    QPushButton* SeSkinButton7 = nullptr;
    QPushButton* SeSkinButton8 = nullptr;
    QPushButton* SeSkinButton9 = nullptr;
    QPushButton* SeSkinButton10 = nullptr;
    QPushButton* SeSkinButton11 = nullptr;
    QPushButton* SeSkinButton12 = nullptr;
    QFrame* slidePreviewPanel = nullptr;
    TransitionPicture* effectimage = nullptr;
    QGroupBox* slideSettings = nullptr;
    QCheckBox* bsSkinCheckRadioBox1 = nullptr; // "Stretch fit screen"
    ColorComboBox* bsSkinColorComboBox1 = nullptr;
    SpinEdit* Edit1 = nullptr;       // slide interval
    SpinEdit* SeSkinEdit1 = nullptr; // effect duration
    QLineEdit* effects = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QLineEdit* Edit2 = nullptr; // never shown
    QLineEdit* Edit3 = nullptr; // never shown
    int RadioGroup1 = 0;        // slide order; never shown
    ShowOptionsGroup* showOptions = nullptr; // the slide show's own choices

    // 3D page
    QListWidget* textu = nullptr;
    QPushButton* SeSkinButton15 = nullptr;
    QPushButton* SeSkinButton16 = nullptr;
    QPushButton* SeSkinButton17 = nullptr;
    QPushButton* SeSkinButton18 = nullptr;
    QPushButton* SeSkinButton19 = nullptr;
    QPushButton* SeSkinButton20 = nullptr;
    QFrame* SeSkinPanel4 = nullptr;
    QLabel* Image5 = nullptr;
    QCheckBox* SeSkinCheckBox1 = nullptr; // camera change
    QComboBox* SeSkinComboBox1 = nullptr; // screen mode
    SpinEdit* bsSkinSpinEdit1 = nullptr;  // transitions speed
    QComboBox* bsSkinComboBox2 = nullptr; // scene

    // Flash page
    QPlainTextEdit* LMDMemo1 = nullptr;
    QPushButton* SeSkinButton21 = nullptr;
    QPushButton* SeSkinButton22 = nullptr;
    QPushButton* SeSkinButton23 = nullptr;
    QPushButton* SeSkinButton24 = nullptr;
    QPushButton* SeSkinButton25 = nullptr;
    QPushButton* SeSkinButton26 = nullptr;
    QFrame* flashPreviewPanel = nullptr;
    platform::FlashPlayer* prevflash = nullptr; // 248 x 163 in the preview panel
    QCheckBox* bsSkinCheckRadioBox4 = nullptr; // "Restart when finished"
    QCheckBox* bsSkinCheckRadioBox5 = nullptr; // "Allow control by popup menu"
    QComboBox* bsSkinComboBox3 = nullptr;      // quality

    // Video page
    QPlainTextEdit* LMDMemo2 = nullptr;
    QPushButton* SeSkinButton27 = nullptr;
    QPushButton* SeSkinButton28 = nullptr;
    QPushButton* SeSkinButton29 = nullptr;
    QPushButton* SeSkinButton30 = nullptr;
    QPushButton* SeSkinButton31 = nullptr;
    QPushButton* SeSkinButton32 = nullptr;
    QFrame* SeSkinPanel8 = nullptr;
    QCheckBox* bsSkinCheckRadioBox6 = nullptr; // "Restart video when finished"

    // Music page
    QListWidget* mu = nullptr;
    QPushButton* SeSkinButton33 = nullptr;
    QPushButton* SeSkinButton34 = nullptr;
    QPushButton* SeSkinButton35 = nullptr;
    QPushButton* SeSkinButton36 = nullptr;
    QPushButton* SeSkinButton38 = nullptr;
    QPushButton* SeSkinButton39 = nullptr;
    QCheckBox* bsSkinCheckRadioBox2 = nullptr; // "Restart playing music list when finished"
    QFrame* musicPreviewPanel = nullptr;
    QFrame* mpan = nullptr;
    QLabel* mlab = nullptr;
    QLabel* slab = nullptr;
    QProgressBar* mprogress = nullptr;

    // The hidden slide picture whose settings and picture the slide-show test takes over
    QFrame* Panel3 = nullptr;
    TransitionPicture* im = nullptr;
    QTimer* Timer1 = nullptr; // slide timer, at the slide interval; enabled by open and test
    QTimer* Timer6 = nullptr; // music test progress
    MediaPlayer* vid = nullptr; // plays the music test and the video preview

signals:
    // The test command found a slide show to test: the project and the picture the saver surface shows.
    void slideShowTestRequested(const Project& project, const QImage& firstPicture);
    void publishRequested();
    // The test command found a video to test.
    void videoTestRequested(const Project& project);
    // The test command found a Flash movie to test.
    void flashTestRequested(const Project& project);
    void sceneEditorRequested();
    // The test command found a 3D project to test.
    void scene3DTestRequested(const Project& project);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildMenus();
    void buildModeButtons();
    void buildCommandButtons();
    void buildSlideShowPage();
    void buildScene3DPage();
    void buildFlashPage();
    void buildVideoPage();
    void buildMusicPage();
    void buildSaverSurfaces();
    void connectReactions();
    void connectListCommands();
    void connectVideoPage();
    void buildFlashPageCommands();
    void connectScene3DCommands();
    void loadSaverPicture(const QString& path);
    void makeSaverPictureTransparent();
    void blankSlidePreview();
    void FormShow();
    void FormActivate();

    void writeProject(const QString& path);
    void readProject(const QString& path);
    void refreshMediaFacts();
    void redrawSaverPicture();
    QString askProjectFileName();
    bool activePageMakesSaver(const std::array<const char*, 4>& missing);
    void warn(const QString& text); // through the shared message box

    void applyBackgroundColor();

    const StartupPaths& paths_;
    const bool showsMediaFacts_;
    Tlistform* effectList_ = nullptr;
    MediaList* slideList_ = nullptr;
    MediaList* musicList_ = nullptr;
    VideoPageCommands* videoPage_ = nullptr;
    TextureList* textureList_ = nullptr;
    PictureDecode* previewDecode_ = nullptr;
    FlashPageCommands* flashPage_ = nullptr;
    QButtonGroup* modeButtons_ = nullptr;
};
