#pragma once

#include <memory>

#include <QObject>
#include <QString>

// Where the session's idleness comes from on a Wayland desktop: the compositor tells when the
// user has done nothing for the idle time, and when they are back.
namespace platform {

class IdleSource : public QObject {
    Q_OBJECT
public:
    ~IdleSource() override = default;

    // Which interface reports idleness, for messages: "ext-idle-notify-v1", ...
    virtual QString interfaceName() const = 0;

signals:
    void idled();
    void resumed();
    void lost(); // the compositor or the bus has gone: no more reports come
};

struct IdleSourceResult {
    std::unique_ptr<IdleSource> source;
    QString error; // why there is none
};

// The first that the session offers, in this order: ext-idle-notify-v1, org_kde_kwin_idle (both
// on the Wayland display), Mutter's org.gnome.Mutter.IdleMonitor on the session bus.
IdleSourceResult connectIdleSource(int idleMilliseconds);

// Whether this is a Wayland session: a Wayland display is named, or the login says so.
bool isWaylandSession();

} // namespace platform
