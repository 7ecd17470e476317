#pragma once

namespace platform {

// Makes Qt Multimedia play through GStreamer unless the user chose a backend
// with QT_MEDIA_BACKEND. Qt reads the variable once, when the first media
// object is made, so call this at the very start of main(). (Qt's ffmpeg
// backend crashes on machines without a sound device; GStreamer falls back to
// a sink that keeps real time, so positions advance as if the music played.)
void selectMediaBackend();

} // namespace platform
