/*
 * Copies the screen size and the 3D page's values from a project into run settings, counting one
 * texture per texture-list entry.
 */
#include "scene3d/ProjectRunSettings.h"

RunSettings runSettingsOf(const Project& project, QSize screen)
{
    RunSettings settings;
    settings.screenWidth = screen.width();
    settings.screenHeight = screen.height();
    settings.screenModeIndex = project.ResolutionIndex;
    settings.cameraChange = project.CameraChange;
    settings.transitionsSpeed = project.TransitionsSpeed;
    settings.sceneIndex = project.SceneIndex;
    settings.textureCount = int(project.Textures.size());
    return settings;
}
