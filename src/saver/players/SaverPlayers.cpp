/*
 * Maps a saver kind to its player, built on the stage's surfaces: the slide picture, the window,
 * or the video panel.
 */
#include "saver/players/SaverPlayer.h"

#include "saver/players/FlashSaverPlayer.h"
#include "saver/players/Scene3DPlayer.h"
#include "saver/players/SlideShowPlayer.h"
#include "saver/players/VideoPlayer.h"
#include "saver/SaverFolder.h"

std::unique_ptr<SaverPlayer> makeSaverPlayer(SaverKind kind, const SaverStage& stage, const Project& project)
{
    switch (kind) {
    case SaverKind::SlideShow: {
        auto player = std::make_unique<SlideShowPlayer>(*stage.picture, SlideShowPlayer::Window::Saver);
        player->setProject(project);
        // With a shared sequence every screen of the run follows the same slide order.
        if (stage.slides)
            player->shareSequence(stage.slides);
        return player;
    }
    case SaverKind::Scene3D:
        // The 3D player keeps its own copy of the whole stage.
        return std::make_unique<Scene3DPlayer>(stage);
    // The movie and the video are the ones of that name in the saver folder, whatever folder the project named.
    case SaverKind::Flash:
        return std::make_unique<FlashSaverPlayer>(
            *stage.window, saverfolder::inSaverFolder(project.SwfPath, stage.saverFolder), project);
    case SaverKind::Video: {
        auto player = std::make_unique<VideoPlayer>(*stage.videoPanel, stage.videoRect);
        player->setVideo(saverfolder::inSaverFolder(project.VideoPath, stage.saverFolder), project.VideoRestart);
        return player;
    }
    }
    // A kind outside the switch gets no player, and its window stays black.
    return nullptr;
}
