#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace platform {

// The connection Qt itself talks to the X server through; null on any other platform.
xcb_connection_t* x11Connection();

struct XcbFree {
    void operator()(void* reply) const { std::free(reply); }
};

// A reply (or error) of the X server, which xcb hands over to be freed with free().
template <typename T>
using XcbReply = std::unique_ptr<T, XcbFree>;

} // namespace platform
