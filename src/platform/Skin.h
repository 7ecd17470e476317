#pragma once

class QApplication;

// One style sheet gives every window its skin.
namespace platform {
void applySkin(QApplication& application);
}
