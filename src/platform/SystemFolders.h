#pragma once

#include <QString>

// Where installed savers and their uninstallers go. Each folder can be redirected by an
// environment variable so that installs can be tried out (and tested) without touching the
// real system folders.
namespace platform {

// The folder that receives ‹title›.scr and the saver folder ‹title›
// (LUMARQ_SYSTEM_DIR; on Linux a per-user folder under $XDG_DATA_HOME/lumarq).
QString systemFolder();

// The folder that receives per-program folders such as the uninstaller's
// (LUMARQ_PROGRAM_FILES_DIR; on Linux a per-user folder under $XDG_DATA_HOME/lumarq).
QString programFilesFolder();

// The folder that holds the desktop menu groups ($XDG_DATA_HOME/applications on Linux).
QString menuGroupFolder();

// Where the commands that screen-saver managers run are linked under plain names
// ($XDG_DATA_HOME/lumarq/savers on Linux).
QString saverCommandFolder();

// The folder of screen-saver entries that freedesktop-style managers read
// ($XDG_DATA_HOME/applications/screensavers).
QString screensaverEntryFolder();

// The editor's 3D engine folder: the run settings, the prepared textures and the scene
// profiles and textures the engine reads (LUMARQ_ENGINE_DIR; on Linux a per-user folder under
// $XDG_DATA_HOME/lumarq, since the program's own folder is not the user's to write).
QString engineFolder();

// The folder of programs the desktop starts at login ($XDG_CONFIG_HOME/autostart).
QString autostartFolder();

// xscreensaver's per-user settings file, ~/.xscreensaver.
QString xscreensaverSettingsFile();

} // namespace platform
