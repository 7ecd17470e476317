#pragma once

#include <optional>

#include <QString>

// The four kinds of saver, in the order of the editor's pages; the saver
// descriptor stores a kind as its code "1" to "4".
enum class SaverKind { SlideShow = 0, Scene3D = 1, Flash = 2, Video = 3 };

QString kindCode(SaverKind kind);
// Any code but "2", "3" and "4" reads as the slide show.
SaverKind kindFromCode(const QString& code);

// The editor page of a kind and back; the music page makes no saver.
int pageOfKind(SaverKind kind);
std::optional<SaverKind> kindOfPage(int page);
