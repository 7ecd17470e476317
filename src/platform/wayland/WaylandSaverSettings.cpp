/*
 * Reads and writes the Wayland idle time and saver program as keys in the saver settings file, an
 * INI file opened anew for each access.
 */
#include "platform/wayland/WaylandSaverSettings.h"

#include <QSettings>

#include "platform/password/PasswordSetting.h"

namespace platform {

namespace {

const QString idleSecondsKey = QStringLiteral("WaylandIdleSeconds");
const QString saverKey = QStringLiteral("WaylandSaver");

void store(const QString& key, const QVariant& value)
{
    QSettings settings(saverSettingsPath(), QSettings::IniFormat);
    settings.setValue(key, value);
    // Written at once, so the next reader that opens the file sees the new value.
    settings.sync();
}

} // namespace

int waylandIdleSeconds()
{
    const QSettings settings(saverSettingsPath(), QSettings::IniFormat);
    bool isNumber = false;
    // Read as text and trimmed: " 300 " gives 300, while "5.5", "abc", 0 or 90000 fall back to the
    // default.
    const qlonglong seconds = settings.value(idleSecondsKey).toString().trimmed().toLongLong(&isNumber);
    if (!isNumber || seconds < 1 || seconds > LongestWaylandIdleSeconds)
        return DefaultWaylandIdleSeconds;
    return int(seconds);
}

void setWaylandIdleSeconds(int seconds) { store(idleSecondsKey, seconds); }

QString waylandSaver()
{
    const QSettings settings(saverSettingsPath(), QSettings::IniFormat);
    return settings.value(saverKey).toString();
}

void setWaylandSaver(const QString& program) { store(saverKey, program); }

} // namespace platform
