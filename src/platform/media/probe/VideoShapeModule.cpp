#include "platform/media/VideoShapeModule.h"

#include <QFileInfo>
#include <QUrl>

#include <memory>

#include <gst/gst.h>
#include <gst/pbutils/pbutils.h>

namespace media {
namespace {

// Reading the container's headers takes milliseconds; a stalled source gets this long.
constexpr GstClockTime kProbeTimeout = 5 * GST_SECOND;

template <typename T>
struct GstUnref {
    void operator()(T* object) const { g_object_unref(object); }
};

int rotationOf(const GstTagList* tags)
{
    gchar* orientation = nullptr;
    if (!tags || !gst_tag_list_get_string(tags, GST_TAG_IMAGE_ORIENTATION, &orientation))
        return 0;
    const int rotation = rotationOfOrientationTag(orientation);
    g_free(orientation);
    return rotation;
}

VideoShape shapeOf(GstDiscovererInfo* info)
{
    VideoShape shape;
    GList* streams = gst_discoverer_info_get_video_streams(info);
    if (streams) {
        auto* video = GST_DISCOVERER_VIDEO_INFO(streams->data);
        shape.frameSize = QSize(int(gst_discoverer_video_info_get_width(video)),
                                int(gst_discoverer_video_info_get_height(video)));
        shape.sampleAspectNum = int(gst_discoverer_video_info_get_par_num(video));
        shape.sampleAspectDen = int(gst_discoverer_video_info_get_par_denom(video));
        // The tag sits on the stream, or (for some demuxers) on the whole file.
        shape.rotation = rotationOf(gst_discoverer_stream_info_get_tags(GST_DISCOVERER_STREAM_INFO(video)));
        if (shape.rotation == 0)
            shape.rotation = rotationOf(gst_discoverer_info_get_tags(info));
    }
    gst_discoverer_stream_info_list_free(streams);
    return shape;
}

VideoShape discoveredShape(const QString& path)
{
    if (!gst_init_check(nullptr, nullptr, nullptr))
        return {};
    GError* error = nullptr;
    std::unique_ptr<GstDiscoverer, GstUnref<GstDiscoverer>> discoverer(gst_discoverer_new(kProbeTimeout, &error));
    if (!discoverer) {
        g_clear_error(&error);
        return {};
    }
    const QByteArray uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded();
    std::unique_ptr<GstDiscovererInfo, GstUnref<GstDiscovererInfo>> info(
        gst_discoverer_discover_uri(discoverer.get(), uri.constData(), &error));
    g_clear_error(&error);
    // A missing decoder still leaves the container's stream description.
    return info ? shapeOf(info.get()) : VideoShape{};
}

} // namespace
} // namespace media

// The module's entry point, looked up by name when the module is loaded.
extern "C" Q_DECL_EXPORT void lumarqProbeVideoShape(const QString& path, media::VideoShape* shape)
{
    *shape = media::discoveredShape(path);
}
