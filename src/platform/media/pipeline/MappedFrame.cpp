/*
 * Wraps a GStreamer sample as a VideoFrame. mappedFrame refs the sample, maps its buffer for
 * reading and takes out the component pointers, strides and format facts. The mapping lives in a
 * heap MappedSample owned by the frame's shared buffer, whose deleter unmap releases it when the
 * last VideoFrame copy goes. mappableCaps lists the formats those layouts cover.
 */
#include "platform/media/pipeline/MappedFrame.h"

#include <gst/video/video.h>

namespace media {

namespace {

struct MappedSample {
    GstSample* sample = nullptr;
    GstVideoFrame frame{};
};

void unmap(const void* held)
{
    // The shared_ptr hands back a const pointer. The object was made with new in mappedFrame, so
    // it is cast back and deleted here.
    auto* mapped = static_cast<MappedSample*>(const_cast<void*>(held));
    gst_video_frame_unmap(&mapped->frame);
    // Unmapped before the unref, because the mapping uses the buffer the sample holds.
    gst_sample_unref(mapped->sample);
    delete mapped;
}

// The matrix the stream names; when it names none, the usual one for its size (HD video is
// BT.709, smaller video BT.601).
YuvMatrix matrixOf(const GstVideoInfo& info)
{
    switch (info.colorimetry.matrix) {
    case GST_VIDEO_COLOR_MATRIX_BT709:
        return YuvMatrix::Bt709;
    case GST_VIDEO_COLOR_MATRIX_BT2020:
        return YuvMatrix::Bt2020;
    case GST_VIDEO_COLOR_MATRIX_BT601:
    case GST_VIDEO_COLOR_MATRIX_FCC:
    case GST_VIDEO_COLOR_MATRIX_SMPTE240M:
        return YuvMatrix::Bt601;
    default:
        // With no matrix named, a 1080-row stream gets BT.709 and a 576-row one gets BT.601.
        return GST_VIDEO_INFO_HEIGHT(&info) >= 720 ? YuvMatrix::Bt709 : YuvMatrix::Bt601;
    }
}

VideoFrame::Component componentOf(const GstVideoFrame& frame, int component)
{
    return {static_cast<const uchar*>(GST_VIDEO_FRAME_COMP_DATA(&frame, component)),
            GST_VIDEO_FRAME_COMP_STRIDE(&frame, component), GST_VIDEO_FRAME_COMP_PSTRIDE(&frame, component)};
}

} // namespace

VideoFrame mappedFrame(GstSample* sample)
{
    GstCaps* caps = gst_sample_get_caps(sample);
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstVideoInfo info;
    // Anything other than YUV with at least three components gives a default VideoFrame, which
    // isValid rejects.
    if (!caps || !buffer || !gst_video_info_from_caps(&info, caps) || !GST_VIDEO_INFO_IS_YUV(&info)
        || GST_VIDEO_INFO_N_COMPONENTS(&info) < 3)
        return {};
    // Takes its own reference, so the frame outlives the caller's unref of the sample;
    // frameArrived unrefs right after this returns.
    auto* mapped = new MappedSample{gst_sample_ref(sample), {}};
    if (!gst_video_frame_map(&mapped->frame, &info, buffer, GST_MAP_READ)) {
        gst_sample_unref(mapped->sample);
        delete mapped;
        return {};
    }
    const GstVideoFormatInfo* format = info.finfo;
    VideoFrame frame;
    frame.size = QSize(GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info));
    frame.y = componentOf(mapped->frame, GST_VIDEO_COMP_Y);
    frame.cb = componentOf(mapped->frame, GST_VIDEO_COMP_U);
    frame.cr = componentOf(mapped->frame, GST_VIDEO_COMP_V);
    frame.depth = GST_VIDEO_FORMAT_INFO_DEPTH(format, GST_VIDEO_COMP_Y);
    // The luma depth decides the sample width, so the 10-, 12- and 16-bit formats in mappableCaps
    // take two bytes.
    frame.bytesPerSample = frame.depth > 8 ? 2 : 1;
    frame.valueShift = GST_VIDEO_FORMAT_INFO_SHIFT(format, GST_VIDEO_COMP_Y);
    frame.chromaShiftX = GST_VIDEO_FORMAT_INFO_W_SUB(format, GST_VIDEO_COMP_U);
    frame.chromaShiftY = GST_VIDEO_FORMAT_INFO_H_SUB(format, GST_VIDEO_COMP_U);
    frame.matrix = matrixOf(info);
    frame.fullRange = info.colorimetry.range == GST_VIDEO_COLOR_RANGE_0_255;
    frame.buffer = std::shared_ptr<const void>(mapped, unmap);
    return frame;
}

GstCaps* mappableCaps()
{
    // 8-bit 4:2:0 first: a decoder of something else that must be converted gets the cheapest.
    return gst_caps_from_string("video/x-raw, format=(string){ I420, YV12, NV12, NV21, Y42B, Y444, "
                                "I420_10LE, I422_10LE, Y444_10LE, I420_12LE, I422_12LE, Y444_12LE, "
                                "P010_10LE, P016_LE }");
}

} // namespace media
