#include "saver/players/SaverPlayer.h"

#include "saver/players/FlashSaverPlayer.h"
#include "saver/players/SlideShowPlayer.h"

std::unique_ptr<SaverPlayer> makeSaverPlayer(SaverKind kind, const SaverStage& stage, const Project& project)
{
    switch (kind) {
    case SaverKind::SlideShow: {
        auto player = std::make_unique<SlideShowPlayer>(*stage.picture, SlideShowPlayer::Window::Saver);
        player->setProject(project);
        return player;
    }
    case SaverKind::Flash:
        return std::make_unique<FlashSaverPlayer>(*stage.window, saverCopyOfMovie(project.SwfPath, stage.saverFolder),
                                                  project);
    case SaverKind::Scene3D:
    case SaverKind::Video:
        return nullptr;
    }
    return nullptr;
}
