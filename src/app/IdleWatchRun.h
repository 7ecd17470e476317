#pragma once

// `lumarq --idle-watch`, as the desktop starts it at login: the screensaver of a Wayland
// session. It needs no window of its own. In an X11 session, where the screen-saver managers do
// this, and when another watcher of the same user runs already, it ends at once with 0.
int runIdleWatch(int argc, char** argv);
