#pragma once

#include <QString>

// The user's choice whether ending the saver asks for the login password. It lives in
// saver.conf in the per-user configuration folder ($XDG_CONFIG_HOME/lumarq, or the folder
// LUMARQ_CONFIG_DIR names), under the key ScreenSaveUsePassword.
namespace platform {

QString saverSettingsPath();

// Off unless the stored value is a non-zero whole number or "true": a damaged value must
// never make the saver impossible to end.
bool screenSaveUsePassword();

void setScreenSaveUsePassword(bool use);

} // namespace platform
