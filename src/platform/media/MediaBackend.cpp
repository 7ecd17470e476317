/*
 * Sets QT_MEDIA_BACKEND to gstreamer only when it is unset or empty, keeping the user's choice.
 */
#include "platform/media/MediaBackend.h"

#include <QByteArray>
#include <QtGlobal>

namespace platform {

void selectMediaBackend()
{
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", QByteArrayLiteral("gstreamer"));
}

} // namespace platform
