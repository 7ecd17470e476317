#pragma once

// The Flash Player major version the program's player reports to movies (their
// $version and Capabilities.version), and that the Flash control's FlashVersion gives.
namespace platform {

constexpr int kFlashPlayerVersion = 32;

} // namespace platform
