/*
 * Stores the choice whether ending the saver asks for a password as an INI value in saver.conf.
 * The folder is the absolute form of LUMARQ_CONFIG_DIR when that is set and not empty, otherwise
 * "lumarq" under the platform's generic config location. Reading goes through isOn. Writing stores
 * 1 or 0 and syncs at once.
 */
#include "platform/password/PasswordSetting.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace platform {

namespace {

const QString usePasswordKey = QStringLiteral("ScreenSaveUsePassword");

QString configFolder()
{
    const QString overridden = qEnvironmentVariable("LUMARQ_CONFIG_DIR");
    if (!overridden.isEmpty())
        return QDir::cleanPath(QDir(overridden).absolutePath());
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        + "/lumarq";
}

// A number such as " 2 " counts as on and "0" as off. Any other text is on only when it is "true"
// in any letter case, so "yes", a blank or a missing key reads as off.
bool isOn(const QString& stored)
{
    bool isNumber = false;
    const qlonglong number = stored.trimmed().toLongLong(&isNumber);
    if (isNumber)
        return number != 0;
    return stored.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

} // namespace

QString saverSettingsPath()
{
    return configFolder() + "/saver.conf";
}

bool screenSaveUsePassword()
{
    const QSettings settings(saverSettingsPath(), QSettings::IniFormat);
    return isOn(settings.value(usePasswordKey).toString());
}

void setScreenSaveUsePassword(bool use)
{
    QSettings settings(saverSettingsPath(), QSettings::IniFormat);
    settings.setValue(usePasswordKey, use ? 1 : 0);
    settings.sync();
}

} // namespace platform
