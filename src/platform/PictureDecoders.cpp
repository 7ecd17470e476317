/*
 * Registers the one metafile renderer as the decoder for both the wmf and emf extensions.
 */
#include "platform/PictureDecoders.h"

#include "platform/metafile/MetafilePlayer.h"
#include "platform/pictures/PictureFormats.h"

namespace platform {

void registerPictureDecoders()
{
    pictures::registerDecoder(QStringLiteral("wmf"), metafile::renderMetafile);
    pictures::registerDecoder(QStringLiteral("emf"), metafile::renderMetafile);
}

} // namespace platform
