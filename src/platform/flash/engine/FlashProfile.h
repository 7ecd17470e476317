#pragma once

class QWebEngineProfile;

// The web profile that every Flash control shares: off the record, serving the
// program's URL scheme and refusing every other request. Made on first use, so that a
// program that never plays a movie never starts the web engine.
namespace platform {

class FlashSchemeHandler;

QWebEngineProfile* flashProfile();
FlashSchemeHandler* flashSchemeHandler();

} // namespace platform
