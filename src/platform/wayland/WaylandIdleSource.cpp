/*
 * Reads idleness from the compositor over a private Wayland connection. connectWaylandIdleSource
 * opens the display, collects the seat and the idle globals in one registry round trip, and hands
 * them to WaylandIdleSource. WaylandIdleSource asks for one idle notification on that seat and
 * dispatches the connection's events from Qt's event loop through a socket notifier. The listener
 * callbacks turn the compositor's idle and resume events into the IdleSource signals.
 */
#include "platform/wayland/WaylandIdleSource.h"

#include <QSocketNotifier>

#include <cstring>

#include <wayland-client.h>

#include "ext-idle-notify-v1-client-protocol.h"
#ifdef LUMARQ_KDE_IDLE
#include "idle-client-protocol.h"
#endif

namespace platform {

namespace {

// The globals this needs, bound while the registry lists them.
struct Globals {
    // Only the first seat listed is bound; the idle notification is tied to it.
    wl_seat* seat = nullptr;
    ext_idle_notifier_v1* notifier = nullptr;
#ifdef LUMARQ_KDE_IDLE
    org_kde_kwin_idle* kdeIdle = nullptr;
#endif
};

// Called once per global during the roundtrip; each interface is bound at version 1.
void onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    auto* globals = static_cast<Globals*>(data);
    if (!globals->seat && std::strcmp(interface, wl_seat_interface.name) == 0)
        globals->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0)
        globals->notifier =
            static_cast<ext_idle_notifier_v1*>(wl_registry_bind(registry, name, &ext_idle_notifier_v1_interface, 1));
#ifdef LUMARQ_KDE_IDLE
    else if (std::strcmp(interface, org_kde_kwin_idle_interface.name) == 0)
        globals->kdeIdle = static_cast<org_kde_kwin_idle*>(wl_registry_bind(registry, name, &org_kde_kwin_idle_interface, 1));
#endif
}

void onGlobalRemoved(void*, wl_registry*, uint32_t) {}

const wl_registry_listener registryListener = {onGlobal, onGlobalRemoved};

class WaylandIdleSource : public IdleSource {
public:
    WaylandIdleSource(wl_display* display, wl_registry* registry, Globals globals, int idleMilliseconds)
        : display_(display), registry_(registry), globals_(globals)
    {
        const uint32_t timeout = uint32_t(idleMilliseconds);
        // ext-idle-notify-v1 wins when both are offered; offersIdle has already made sure that one
        // of them and a seat are bound.
        if (globals_.notifier) {
            interface_ = QStringLiteral("ext-idle-notify-v1");
            notification_ = ext_idle_notifier_v1_get_idle_notification(globals_.notifier, timeout, globals_.seat);
            ext_idle_notification_v1_add_listener(notification_, &notificationListener, this);
        }
#ifdef LUMARQ_KDE_IDLE
        else {
            interface_ = QStringLiteral("org_kde_kwin_idle");
            kdeTimeout_ = org_kde_kwin_idle_get_idle_timeout(globals_.kdeIdle, globals_.seat, timeout);
            org_kde_kwin_idle_timeout_add_listener(kdeTimeout_, &kdeTimeoutListener, this);
        }
#endif
        // Sends the request now, so the compositor starts timing without waiting for this
        // connection's next read.
        wl_display_flush(display_);
        // Qt's event loop watches the connection's socket, and readEvents runs whenever it becomes
        // readable.
        readable_ = new QSocketNotifier(wl_display_get_fd(display_), QSocketNotifier::Read, this);
        connect(readable_, &QSocketNotifier::activated, this, &WaylandIdleSource::readEvents);
    }

    ~WaylandIdleSource() override
    {
        // Protocol objects go before the display they belong to, and each notification before its
        // factory; wl_display_disconnect comes last.
        if (notification_)
            ext_idle_notification_v1_destroy(notification_);
        if (globals_.notifier)
            ext_idle_notifier_v1_destroy(globals_.notifier);
#ifdef LUMARQ_KDE_IDLE
        if (kdeTimeout_)
            org_kde_kwin_idle_timeout_release(kdeTimeout_);
        if (globals_.kdeIdle)
            org_kde_kwin_idle_destroy(globals_.kdeIdle);
#endif
        if (globals_.seat)
            wl_seat_destroy(globals_.seat);
        wl_registry_destroy(registry_);
        wl_display_disconnect(display_);
    }

    QString interfaceName() const override { return interface_; }

private:
    static void onIdled(void* data, ext_idle_notification_v1*) { emit static_cast<WaylandIdleSource*>(data)->idled(); }
    static void onResumed(void* data, ext_idle_notification_v1*) { emit static_cast<WaylandIdleSource*>(data)->resumed(); }
    static constexpr ext_idle_notification_v1_listener notificationListener = {onIdled, onResumed};
#ifdef LUMARQ_KDE_IDLE
    static void onKdeIdle(void* data, org_kde_kwin_idle_timeout*) { emit static_cast<WaylandIdleSource*>(data)->idled(); }
    static void onKdeResumed(void* data, org_kde_kwin_idle_timeout*) { emit static_cast<WaylandIdleSource*>(data)->resumed(); }
    static constexpr org_kde_kwin_idle_timeout_listener kdeTimeoutListener = {onKdeIdle, onKdeResumed};
#endif

    // The display's socket has data: read it, then run the listeners. A closed or broken
    // connection means the compositor has gone.
    void readEvents()
    {
        // wl_display_dispatch reads the socket and calls the listeners; a negative result is an
        // error on the connection.
        if (wl_display_dispatch(display_) < 0) {
            // Disabled so the failed socket does not keep activating the notifier.
            readable_->setEnabled(false);
            emit lost();
            return;
        }
        wl_display_flush(display_);
    }

    wl_display* display_;
    wl_registry* registry_;
    Globals globals_;
    ext_idle_notification_v1* notification_ = nullptr;
#ifdef LUMARQ_KDE_IDLE
    org_kde_kwin_idle_timeout* kdeTimeout_ = nullptr;
#endif
    QSocketNotifier* readable_ = nullptr;
    QString interface_;
};

// True only when a seat and an idle interface compiled into this build are both bound.
bool offersIdle(const Globals& globals)
{
#ifdef LUMARQ_KDE_IDLE
    return globals.seat && (globals.notifier || globals.kdeIdle);
#else
    return globals.seat && globals.notifier;
#endif
}

} // namespace

std::unique_ptr<IdleSource> connectWaylandIdleSource(int idleMilliseconds, QString& error)
{
    // A null name makes libwayland use WAYLAND_DISPLAY, or its default socket name.
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        error = QStringLiteral("no Wayland display answers");
        return nullptr;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    // The listener writes into the local globals, and the roundtrip below runs it for every global
    // the compositor announces.
    wl_registry_add_listener(registry, &registryListener, &globals);
    // A failed roundtrip and a compositor lacking the interfaces give the same message; anything
    // already bound is released before disconnecting.
    if (wl_display_roundtrip(display) < 0 || !offersIdle(globals)) {
        error = QStringLiteral("the compositor offers neither ext-idle-notify-v1 nor org_kde_kwin_idle");
        if (globals.seat)
            wl_seat_destroy(globals.seat);
        if (globals.notifier)
            ext_idle_notifier_v1_destroy(globals.notifier);
#ifdef LUMARQ_KDE_IDLE
        if (globals.kdeIdle)
            org_kde_kwin_idle_destroy(globals.kdeIdle);
#endif
        wl_registry_destroy(registry);
        wl_display_disconnect(display);
        return nullptr;
    }
    // Globals are copied into the source, which from then on owns the display, the registry and
    // the bound objects.
    return std::make_unique<WaylandIdleSource>(display, registry, globals, idleMilliseconds);
}

} // namespace platform
