/*
 * Only a slide show plays anew on another screen; Flash, video and 3D get no player there.
 */
#include "saver/players/OtherScreenPlayers.h"

std::unique_ptr<SaverPlayer> makeOtherScreenPlayer(SaverKind kind, const SaverStage& stage, const Project& project)
{
    switch (kind) {
    case SaverKind::SlideShow:
        return makeSaverPlayer(kind, stage, project);
    case SaverKind::Scene3D:
    case SaverKind::Flash:
    case SaverKind::Video:
        return nullptr;
    }
    return nullptr;
}
