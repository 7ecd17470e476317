/*
 * Plays a file through GStreamer's playbin behind the MediaPipeline interface, inside a module
 * whose exported entry point initialises GStreamer and builds the pipeline. Decoded frames reach
 * the listener from the app sink's new_sample callback on a streaming thread. Bus messages become
 * listener calls in a sync handler on whatever thread posts them. load sets the URI and pauses, so
 * the file prerolls and ASYNC_DONE reports it loaded.
 */
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include "platform/media/MediaPipeline.h"
#include "platform/media/pipeline/MappedFrame.h"

namespace media {
namespace {

// Debian's General MIDI sound font, for the FluidSynth element that plays MIDI files.
constexpr char kGeneralMidiSoundFont[] = "/usr/share/sounds/sf2/default-GM.sf2";
// Frames later than this are dropped rather than drawn, as GStreamer's own video sinks do.
constexpr gint64 kFrameLateness = 20 * GST_MSECOND;

// GStreamer's -1 for an unknown time stays -1; 1.5 s (1500000000 ns) gives 1500.
qint64 milliseconds(gint64 nanoseconds) { return nanoseconds < 0 ? -1 : nanoseconds / GST_MSECOND; }

// The system's sound output; without a sound device, a sink that takes the sound in real time,
// so that positions still advance as if it played.
GstElement* makeAudioSink()
{
    GstElement* sink = gst_element_factory_make("autoaudiosink", nullptr);
    // A sink that cannot reach READY is put back to NULL and released, and the fake sink stands in
    // for it.
    if (sink && gst_element_set_state(sink, GST_STATE_READY) != GST_STATE_CHANGE_FAILURE)
        return sink;
    if (sink) {
        gst_element_set_state(sink, GST_STATE_NULL);
        gst_object_unref(sink);
    }
    GstElement* clock = gst_element_factory_make("fakesink", nullptr);
    // With sync on, the fake sink waits for each buffer's time on the clock, which keeps playback
    // at real speed.
    g_object_set(clock, "sync", TRUE, nullptr);
    return clock;
}

// The frames as the decoder gives them, converted only when the program cannot read them.
GstElement* makeVideoSink(GstAppSinkCallbacks* callbacks, gpointer listener)
{
    GstElement* bin = gst_bin_new("video-output");
    GstElement* convert = gst_element_factory_make("videoconvert", nullptr);
    GstElement* sink = gst_element_factory_make("appsink", nullptr);
    // A null return leaves playbin's own video sink in place, because the constructor then skips
    // the setting.
    if (!convert || !sink) {
        gst_object_unref(bin);
        return nullptr;
    }
    GstCaps* caps = mappableCaps();
    // qos and max-lateness let the sink drop frames that are too late, and turning
    // enable-last-sample off keeps the sink from holding an extra sample.
    g_object_set(sink, "caps", caps, "sync", TRUE, "qos", TRUE, "max-lateness", kFrameLateness,
                 "enable-last-sample", FALSE, nullptr);
    gst_caps_unref(caps);
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), callbacks, listener, nullptr);
    // The ghost pad gives the bin videoconvert's input, so playbin links its decoded output to the
    // bin as to one element.
    gst_bin_add_many(GST_BIN(bin), convert, sink, nullptr);
    gst_element_link(convert, sink);
    GstPad* input = gst_element_get_static_pad(convert, "sink");
    gst_element_add_pad(bin, gst_ghost_pad_new("sink", input));
    gst_object_unref(input);
    return bin;
}

GstFlowReturn frameArrived(GstAppSink* sink, gpointer listener)
{
    GstSample* sample = gst_app_sink_pull_sample(sink);
    // No sample means the sink is at end of stream or stopped; returning EOS tells the streaming
    // thread to stop pushing.
    if (!sample)
        return GST_FLOW_EOS;
    const VideoFrame frame = mappedFrame(sample);
    // The frame took its own reference, so this one can go. The listener may keep the frame, and
    // with it the mapped buffer.
    gst_sample_unref(sample);
    if (frame.isValid())
        static_cast<PipelineListener*>(listener)->frameDue(frame);
    return GST_FLOW_OK;
}

void elementSetUp(GstElement*, GstElement* element, gpointer)
{
    GstElementFactory* factory = gst_element_get_factory(element);
    if (!factory || g_strcmp0(GST_OBJECT_NAME(factory), "fluiddec") != 0 || !QFile::exists(kGeneralMidiSoundFont))
        return;
    gchar* chosen = nullptr;
    g_object_get(element, "soundfont", &chosen, nullptr);
    // A sound font already chosen, seen as a non-null property, is left as it is.
    if (!chosen)
        g_object_set(element, "soundfont", kGeneralMidiSoundFont, nullptr);
    g_free(chosen);
}

// Messages are handled on the thread that posts them and then dropped: nothing reads the bus.
GstBusSyncReply busMessage(GstBus*, GstMessage* message, gpointer data)
{
    auto* listener = static_cast<PipelineListener*>(data);
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_ERROR: {
        GError* error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        listener->failed(error && error->message ? QString::fromUtf8(error->message) : QString());
        g_clear_error(&error);
        break;
    }
    case GST_MESSAGE_EOS:
        listener->ended();
        break;
    case GST_MESSAGE_ASYNC_DONE:
        // ASYNC_DONE comes when a state change finishes prerolling: after load's pause, and also
        // after a flushing seek such as rewind.
        listener->loaded();
        break;
    case GST_MESSAGE_DURATION_CHANGED:
        listener->lengthChanged();
        break;
    default:
        break;
    }
    return GST_BUS_DROP;
}

class PlaybinPipeline final : public MediaPipeline {
public:
    PlaybinPipeline(GstElement* playbin, PipelineListener* listener) : playbin_(playbin)
    {
        callbacks_.new_sample = frameArrived;
        // Decoded as the decoders give it: no conversion, scaling or subtitles on the way.
        gst_util_set_object_arg(G_OBJECT(playbin_), "flags", "video+audio+soft-volume+native-video");
        // playbin takes the floating sink reference.
        g_object_set(playbin_, "audio-sink", makeAudioSink(), nullptr);
        if (GstElement* video = makeVideoSink(&callbacks_, listener))
            g_object_set(playbin_, "video-sink", video, nullptr);
        g_signal_connect(playbin_, "element-setup", G_CALLBACK(elementSetUp), nullptr);
        GstBus* bus = gst_element_get_bus(playbin_);
        // The listener rides as user data with no destroy notify, so it must stay alive until the
        // destructor has cleared the handler.
        gst_bus_set_sync_handler(bus, busMessage, listener, nullptr);
        gst_object_unref(bus);
    }

    ~PlaybinPipeline() override
    {
        // Going to NULL joins the streaming threads; none calls the listener afterwards.
        gst_element_set_state(playbin_, GST_STATE_NULL);
        GstBus* bus = gst_element_get_bus(playbin_);
        // Cleared after the state change to NULL, so no handler still points at the listener once
        // the pipeline is gone.
        gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
        gst_object_unref(bus);
        gst_object_unref(playbin_);
    }

    void load(const QString& path)
    {
        // Relative paths are made absolute first, since a file URI must carry the full path.
        // toEncoded percent-encodes spaces and other such characters.
        const QByteArray uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded();
        g_object_set(playbin_, "uri", uri.constData(), nullptr);
        pause();
    }

    void play() override { gst_element_set_state(playbin_, GST_STATE_PLAYING); }
    void pause() override { gst_element_set_state(playbin_, GST_STATE_PAUSED); }
    void rewind() override { gst_element_seek_simple(playbin_, GST_FORMAT_TIME, GST_SEEK_FLAG_FLUSH, 0); }

    qint64 position() const override
    {
        gint64 at = -1;
        // A failed query gives -1, the same as an unknown time.
        return gst_element_query_position(playbin_, GST_FORMAT_TIME, &at) ? milliseconds(at) : -1;
    }

    qint64 length() const override
    {
        gint64 duration = -1;
        return gst_element_query_duration(playbin_, GST_FORMAT_TIME, &duration) ? milliseconds(duration) : -1;
    }

    bool hasVideo() const override
    {
        gint streams = 0;
        // n-video counts the video streams playbin found, so a sound-only file gives 0.
        g_object_get(playbin_, "n-video", &streams, nullptr);
        return streams > 0;
    }

private:
    GstElement* playbin_;
    GstAppSinkCallbacks callbacks_{};
};

} // namespace
} // namespace media

// The module's entry point, looked up by name when the module is loaded.
extern "C" Q_DECL_EXPORT media::MediaPipeline* lumarqOpenMediaPipeline(const QString& path,
                                                                        media::PipelineListener* listener,
                                                                        QString* problem)
{
    GError* error = nullptr;
    if (!gst_init_check(nullptr, nullptr, &error)) {
        *problem = QStringLiteral("GStreamer cannot start: %1").arg(QString::fromUtf8(error ? error->message : ""));
        g_clear_error(&error);
        return nullptr;
    }
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    if (!playbin) {
        *problem = QStringLiteral("GStreamer's playbin element is not installed (gstreamer1.0-plugins-base).");
        return nullptr;
    }
    // ref_sink takes ownership of the floating element, and the destructor's unref releases it.
    auto* pipeline = new media::PlaybinPipeline(GST_ELEMENT(gst_object_ref_sink(playbin)), listener);
    pipeline->load(path);
    return pipeline;
}
