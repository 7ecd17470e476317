/*
 * Reports idleness through GNOME Mutter's idle monitor on the D-Bus session bus.
 * connectMutterIdleSource checks for the bus and the service, registers one idle watch for the
 * interval, and hands the interface and the watch id to MutterIdleSource. MutterIdleSource listens
 * for WatchFired and, through the bus daemon's NameOwnerChanged, for the service leaving. Idle and
 * user-active watches alternate, so activeWatch_ is nonzero only between an idle report and the
 * next input.
 */
#include "platform/wayland/MutterIdleSource.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>

namespace platform {

namespace {

const QString service = QStringLiteral("org.gnome.Mutter.IdleMonitor");
const QString path = QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core");
const QString interface = QStringLiteral("org.gnome.Mutter.IdleMonitor");

// An idle watch fires each time the session has been idle for its interval; a user-active
// watch fires once, at the next input, so it is added anew after every idle report.
class MutterIdleSource : public IdleSource {
    Q_OBJECT
public:
    MutterIdleSource(std::unique_ptr<QDBusInterface> monitor, quint32 idleWatch)
        : monitor_(std::move(monitor)), idleWatch_(idleWatch)
    {
        // The signal is matched on service, path and interface only, so watchFired itself filters
        // by watch id.
        QDBusConnection::sessionBus().connect(service, path, interface, QStringLiteral("WatchFired"), this,
                                              SLOT(watchFired(quint32)));
        QDBusConnection::sessionBus().connect(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                              QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameOwnerChanged"),
                                              this, SLOT(nameOwnerChanged(QString, QString, QString)));
    }

    ~MutterIdleSource() override
    {
        // Removes the watches this object added, so the monitor keeps none of them after it goes.
        monitor_->call(QStringLiteral("RemoveWatch"), idleWatch_);
        if (activeWatch_)
            monitor_->call(QStringLiteral("RemoveWatch"), activeWatch_);
    }

    QString interfaceName() const override { return interface; }

private slots:
    void watchFired(quint32 id)
    {
        if (id == idleWatch_) {
            const QDBusReply<quint32> active = monitor_->call(QStringLiteral("AddUserActiveWatch"));
            // A failed AddUserActiveWatch leaves 0, so this idle report is followed by no
            // resumed().
            activeWatch_ = active.isValid() ? active.value() : 0;
            emit idled();
        } else if (id == activeWatch_ && id != 0) {
            activeWatch_ = 0;
            emit resumed();
        }
    }

    void nameOwnerChanged(const QString& name, const QString&, const QString& newOwner)
    {
        // An empty new owner means the name has left the bus, and its watches have gone with it.
        if (name == service && newOwner.isEmpty())
            emit lost();
    }

private:
    std::unique_ptr<QDBusInterface> monitor_;
    quint32 idleWatch_;
    quint32 activeWatch_ = 0;
};

} // namespace

std::unique_ptr<IdleSource> connectMutterIdleSource(int idleMilliseconds, QString& error)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        error = QStringLiteral("no session bus answers");
        return nullptr;
    }
    if (!bus.interface()->isServiceRegistered(service)) {
        error = QStringLiteral("%1 is not on the session bus").arg(service);
        return nullptr;
    }
    auto monitor = std::make_unique<QDBusInterface>(service, path, interface, bus);
    // The reply carries the new watch's id; an invalid reply means a D-Bus error, whose message is
    // passed on.
    const QDBusReply<quint32> idleWatch = monitor->call(QStringLiteral("AddIdleWatch"), quint64(idleMilliseconds));
    if (!idleWatch.isValid()) {
        error = QStringLiteral("%1 refuses an idle watch: %2").arg(service, idleWatch.error().message());
        return nullptr;
    }
    return std::make_unique<MutterIdleSource>(std::move(monitor), idleWatch.value());
}

} // namespace platform

#include "MutterIdleSource.moc"
