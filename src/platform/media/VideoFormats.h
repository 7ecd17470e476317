#pragma once

#include <QString>
#include <QStringList>

// The video files the program offers to open: Windows video first, as the
// video page has always named it, then the other containers GStreamer plays.
namespace media {

// The open dialog's title, "Open Video File".
QString videoDialogTitle();

// In Qt's file-dialog form: "Windows video file (*.avi)", then
// "Other video files (*.mp4 *.mkv *.webm *.mov *.mpg *.mpeg *.wmv)".
QStringList videoDialogFilters();

// Every extension the filters name, lower case, without the dot.
QStringList videoExtensions();

} // namespace media
