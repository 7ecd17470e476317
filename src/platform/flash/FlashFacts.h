#pragma once

namespace platform {

// What the Flash player reports about a movie it has opened.
struct FlashFacts {
    int totalFrames = 0;
    int flashVersion = 0;
};

} // namespace platform
