#include "saver/players/SaverPlayer.h"

#include "saver/players/SlideShowPlayer.h"
#include "saver/players/VideoPlayer.h"
#include "saver/SaverFolder.h"

std::unique_ptr<SaverPlayer> makeSaverPlayer(SaverKind kind, const SaverStage& stage, const Project& project)
{
    switch (kind) {
    case SaverKind::SlideShow: {
        auto player = std::make_unique<SlideShowPlayer>(*stage.picture, SlideShowPlayer::Window::Saver);
        player->setProject(project);
        return player;
    }
    case SaverKind::Scene3D:
    case SaverKind::Flash:
        return nullptr;
    case SaverKind::Video: {
        // The video is the one of that name in the saver folder, whatever folder the project named.
        auto player = std::make_unique<VideoPlayer>(*stage.videoPanel, stage.videoRect);
        QStringList video{project.VideoPath};
        saverfolder::repoint(video, stage.saverFolder);
        player->setVideo(video.first(), project.VideoRestart);
        return player;
    }
    }
    return nullptr;
}
