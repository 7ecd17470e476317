#include "saver/players/SaverPlayer.h"

#include "saver/players/Scene3DPlayer.h"
#include "saver/players/SlideShowPlayer.h"

std::unique_ptr<SaverPlayer> makeSaverPlayer(SaverKind kind, const SaverStage& stage, const Project& project)
{
    switch (kind) {
    case SaverKind::SlideShow: {
        auto player = std::make_unique<SlideShowPlayer>(*stage.picture, SlideShowPlayer::Window::Saver);
        player->setProject(project);
        return player;
    }
    case SaverKind::Scene3D:
        return std::make_unique<Scene3DPlayer>(stage);
    case SaverKind::Flash:
    case SaverKind::Video:
        return nullptr;
    }
    return nullptr;
}
