/*
 * Lets through requests for the program's own scheme and for data: and blob: addresses, and blocks
 * every other one, counting each block in a counter shared by all guards.
 */
#include "platform/flash/engine/FlashRequestGuard.h"

#include "platform/flash/engine/FlashSchemeHandler.h"

namespace platform {

std::atomic<int> FlashRequestGuard::refused_{0};

void FlashRequestGuard::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    // Only the scheme is compared; host and path are left to the scheme handler.
    const QString scheme = info.requestUrl().scheme();
    // data: and blob: stay inside the page.
    if (scheme == QLatin1String(kFlashScheme) || scheme == QLatin1String("data") || scheme == QLatin1String("blob"))
        return;
    ++refused_;
    info.block(true);
}

int FlashRequestGuard::refusedCount()
{
    return refused_.load();
}

} // namespace platform
