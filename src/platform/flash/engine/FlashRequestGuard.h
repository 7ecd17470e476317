#pragma once

#include <atomic>

#include <QWebEngineUrlRequestInterceptor>

// Refuses every request of a Flash page that is not for the program's own URL scheme:
// a movie reaches neither the network nor the user's files.
namespace platform {

class FlashRequestGuard : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

    // How many requests were refused since the program started.
    static int refusedCount();

private:
    static std::atomic<int> refused_;
};

} // namespace platform
