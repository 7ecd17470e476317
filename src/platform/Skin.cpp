#include "platform/Skin.h"

#include <QApplication>
#include <QFile>

// Resources of a static library must be registered by name from the global namespace.
static void initSkinResource() { Q_INIT_RESOURCE(skin); }

namespace platform {

void applySkin(QApplication& application)
{
    initSkinResource();
    QFile sheet(QStringLiteral(":/skin/lumarq.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        application.setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

} // namespace platform
