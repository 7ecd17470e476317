#pragma once

#include <optional>

#include <QString>

class QWidget;

// The modal question for the user's login password before a saver ends.
// Nothing when the user cancels.
std::optional<QString> askSaverPassword(QWidget* saverWindow);
