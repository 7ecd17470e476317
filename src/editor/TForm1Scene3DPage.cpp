// The commands of the 3D page: the texture list and its preview.
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include "editing/MediaList.h"
#include "editing/TextureList.h"
#include "platform/Dialogs.h"
#include "platform/HandlerGuard.h"
#include "platform/pictures/PictureFormats.h"
#include "editor/TForm1.h"

// The TextureList is built over the list, the preview panel and Image5 before any handler is
// wired, since every handler below uses textureList_. Dropped files and dialog files both go
// through addTextures.
void TForm1::connectScene3DCommands()
{
    textureList_ = new TextureList(*textu, *SeSkinPanel4, *Image5);
    platform::onSignal(SeSkinButton20, &QPushButton::clicked, this, "SeSkinButton20Click", &TForm1::SeSkinButton20Click);
    platform::onSignal(SeSkinButton19, &QPushButton::clicked, this, "SeSkinButton19Click", &TForm1::SeSkinButton19Click);
    platform::onSignal(SeSkinButton18, &QPushButton::clicked, this, "SeSkinButton18Click", &TForm1::SeSkinButton18Click);
    platform::onSignal(SeSkinButton17, &QPushButton::clicked, this, "SeSkinButton17Click", &TForm1::SeSkinButton17Click);
    platform::onSignal(SeSkinButton16, &QPushButton::clicked, this, "SeSkinButton16Click", &TForm1::SeSkinButton16Click);
    platform::onSignal(SeSkinButton15, &QPushButton::clicked, this, "SeSkinButton15Click", &TForm1::SeSkinButton15Click);
    platform::onSignal(textu, &QListWidget::itemClicked, this, "textuClick", &TForm1::textuClick);
    connect(textureList_, &TextureList::filesDropped, this,
            [this](const QStringList& files) { platform::runHandler("textuDrop", [&] { addTextures(files); }); });
}

// Paths are kept as chosen: on a file system that tells letter cases apart, a lowered
// path would name another file, or none.
void TForm1::SeSkinButton20Click()
{
    // A cancelled dialog gives an empty list, so nothing is added.
    addTextures(platform::chooseFilesToOpen(this, QStringLiteral("Add photo or picture"),
                                            pictures::pictureDialogFilters()));
}

void TForm1::addTextures(const QStringList& paths) { textureList_->add(paths); }

void TForm1::SeSkinButton19Click() { textureList_->deleteSelected(); }

void TForm1::SeSkinButton18Click() { textureList_->clear(); }

void TForm1::SeSkinButton17Click() { textureList_->moveSelectedUp(); }

void TForm1::SeSkinButton16Click() { textureList_->moveSelectedDown(); }

// Opens the selected texture through the texture list.
void TForm1::SeSkinButton15Click() { textureList_->editSelected(); }

// Clicking a row asks the texture list to preview the selection; texturePreviewPending reports
// whether that preview is still in progress.
void TForm1::textuClick() { textureList_->previewSelected(); }

bool TForm1::texturePreviewPending() const { return textureList_->previewPending(); }

void TForm1::CustomItem7Click()
{
    // The 3D page is shown first, so the preview runs for that page.
    showPage(Scene3DPage);
    Previewscreensaver1Click();
}

void TForm1::testCustomScene()
{
    // The page is switched and the custom scene chosen before the preview starts, so the preview
    // runs with both in place.
    SeSkinButton2->click(); // the "3D Saver" page button
    bsSkinComboBox2->setCurrentIndex(kCustomSceneIndex); // "CUSTOM SCENE"
    Previewscreensaver1Click();
}
