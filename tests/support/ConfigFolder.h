#pragma once

#include <QByteArray>
#include <QString>

// Points the per-user configuration folder (LUMARQ_CONFIG_DIR) at `folder` for the life of the
// object and restores the environment after.
class ConfigFolder {
public:
    explicit ConfigFolder(const QString& folder)
        : previous_(qgetenv("LUMARQ_CONFIG_DIR")), hadPrevious_(qEnvironmentVariableIsSet("LUMARQ_CONFIG_DIR"))
    {
        qputenv("LUMARQ_CONFIG_DIR", folder.toUtf8());
    }
    ~ConfigFolder()
    {
        if (hadPrevious_)
            qputenv("LUMARQ_CONFIG_DIR", previous_);
        else
            qunsetenv("LUMARQ_CONFIG_DIR");
    }
    ConfigFolder(const ConfigFolder&) = delete;
    ConfigFolder& operator=(const ConfigFolder&) = delete;

private:
    QByteArray previous_;
    bool hadPrevious_;
};
