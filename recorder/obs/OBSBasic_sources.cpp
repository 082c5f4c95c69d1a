// The main object's scene and audio sources, the captured window, the preview and the
// microphone level meter.
#include "OBSBasic.h"

#include "OBSApp.h"
#include "ObsLog.h"
#include "PlatformPaths.h"
#include "RecorderChannel.h"

#include <graphics/graphics.h>

#include <atomic>
#include <cmath>

namespace {

// The name is also the key by which FindLiveSource gets the source back, both to replace it and to
// draw it in the preview.
constexpr const char *windowSourceName = "qt_windows_capture";
constexpr int desktopChannel = 1;
// The microphone is set on this channel and the level meter takes its source from it, so both must
// use the same number.
constexpr int micChannel = 3;
// A device id no server has: a capture source set to it records nothing.
constexpr const char *noCaptureDevice = "yq-recorder-capture-stopped";

// Written on the main object's thread, read by the engine's graphics thread.
std::atomic<int> s_obsDisplayWidth{0};
std::atomic<int> s_obsDisplayHeight{0};
// Touched only on the engine's audio thread.
int s_volume_count = 0;

const char *Str(const char *key)
{
    return App()->GetString(key);
}

// Asks the source type for its properties without creating a source. The device list belongs to
// props, so the count is taken before props is destroyed.
bool HasDevices(const char *sourceId)
{
    obs_properties_t *props = obs_get_source_properties(sourceId);
    if (!props)
        return false;
    obs_property_t *devices = obs_properties_get(props, "device_id");
    const bool any = devices && obs_property_list_item_count(devices) > 0;
    obs_properties_destroy(props);
    return any;
}

void SendReply(YqYavOBSMessType command, bool success)
{
    RecorderChannel()->sendMessage(CommandReply(command, success));
}

} // namespace

// The caller owns the returned reference and has to release it; null means that no such source is
// live. Sources marked as removed are passed over, because one can stay listed while something
// still holds it and its successor bears the same name.
obs_source_t *FindLiveSource(const char *name)
{
    // The engine takes a plain function pointer, so the lambda can't capture anything. The name
    // and the result travel through the data pointer instead.
    struct Lookup {
        const char *name;
        obs_source_t *found = nullptr;
    } lookup{name};
    obs_enum_sources(
        [](void *data, obs_source_t *source) {
            auto *l = static_cast<Lookup *>(data);
            // Returning true goes on to the next source, false ends the search.
            if (obs_source_removed(source) || strcmp(obs_source_get_name(source), l->name) != 0)
                return true;
            l->found = obs_source_get_ref(source);
            // The reference can be refused for a source that is already being destroyed. The
            // search then goes on instead of ending with null.
            return !l->found;
        },
        &lookup);
    return lookup.found;
}

// Maps -60 to 0 dB onto 0 to 255 in a straight line.
int MicLevelFromPeak(float peakDb)
{
    // NaN (no signal yet) and anything below -60 dB read as silence.
    if (!(peakDb >= -60.0f))
        return 0;
    // The cast cuts toward zero before 255 is added: -30 dB gives -127.5, then -127, then 128. A
    // peak above 0 dB, such as +6, would give 280 and is held at 255.
    const int level = int(double(peakDb) * -255.0 / -60.0) + 255;
    return level > 255 ? 255 : level;
}

void OBSBasic::CreateFirstRunSources()
{
    // Without any device of the kind the channel stays empty. A later SetLoudspeaker or
    // SetMicrophone creates the source there.
    if (HasDevices(App()->OutputAudioSource()))
        ResetAudioDevice(App()->OutputAudioSource(), "default", Str("Basic.DesktopDevice1"),
                         desktopChannel);
    if (HasDevices(App()->InputAudioSource()))
        ResetAudioDevice(App()->InputAudioSource(), "default", Str("Basic.AuxDevice1"), micChannel);
}

// A source already on the channel is kept and given the new device, so whatever is attached to it,
// such as the level meter, stays attached. The type and the description matter only when the
// channel is empty and a source has to be created.
void OBSBasic::ResetAudioDevice(const char *sourceId, const char *deviceId,
                                const char *deviceDesc, int channel)
{
    blog(LOG_INFO, "ResetAudioDevice:%s#%s#%s#%d", sourceId, deviceId, deviceDesc, channel);
    OBSSourceAutoRelease source = obs_get_output_source(uint32_t(channel));
    if (source) {
        OBSDataAutoRelease settings = obs_source_get_settings(source);
        const char *oldId = obs_data_get_string(settings, "device_id");
        blog(LOG_INFO, "ResetAudioDevice:oldId-deviceId:%s#%s", oldId, deviceId);
        // The same device again changes nothing, so a running capture is not restarted. oldId
        // points into the settings and may be gone once device_id is written, hence the log line
        // and the comparison come first.
        if (strcmp(oldId, deviceId) != 0) {
            blog(LOG_INFO, "ResetAudioDevice:obs_source_update");
            obs_data_set_string(settings, "device_id", deviceId);
            obs_source_update(source, settings);
        }
        return;
    }
    blog(LOG_INFO, "ResetAudioDevice:obs_data_create");
    OBSDataAutoRelease settings = obs_data_create();
    obs_data_set_string(settings, "device_id", deviceId);
    OBSSourceAutoRelease created = obs_source_create(sourceId, deviceDesc, settings, nullptr);
    // The channel takes its own reference, so the source lives on when the local one is released.
    obs_set_output_source(uint32_t(channel), created);
}

void OBSBasic::StopAudioCapture()
{
    // The sound server's blocks already on their way when a capture stream is disconnected
    // still reach the source's callbacks: a source destroyed at that moment is read and written
    // after it is freed. So each capture source is first pointed at a device that does not
    // exist, while it lives: its stream stops, and its next start asks the server (after the
    // disconnect, in order) before it gives up, so the last blocks land in the live source.
    for (uint32_t channel = 0; channel < MAX_CHANNELS; ++channel) {
        OBSSourceAutoRelease source = obs_get_output_source(channel);
        const char *id = source ? obs_source_get_id(source) : nullptr;
        // Only the two audio capture types are redirected. Empty channels and other sources, such
        // as a scene, are left alone.
        if (!id || (strcmp(id, App()->InputAudioSource()) != 0 && strcmp(id, App()->OutputAudioSource()) != 0))
            continue;
        // A new object with this one key is enough, since an update merges it into the source's
        // settings and the others keep their values.
        OBSDataAutoRelease settings = obs_data_create();
        obs_data_set_string(settings, "device_id", noCaptureDevice);
        obs_source_update(source, settings);
    }
}

// An id is accepted only if the engine lists it at this moment; otherwise the current device stays
// in use. Choosing the device that is already set also counts as success.
bool OBSBasic::SetAudioDevice(const char *sourceId, const QString &deviceId, const char *name,
                              int channel, bool logSteps)
{
    if (deviceId.isEmpty())
        return false;
    obs_properties_t *props = obs_get_source_properties(sourceId);
    if (!props) {
        if (logSteps)
            blog(LOG_INFO, "SetMicrophone obs_get_source_properties props null");
        return false;
    }
    bool found = false;
    obs_property_t *devices = obs_properties_get(props, "device_id");
    if (!devices && logSteps)
        blog(LOG_INFO, "SetMicrophone obs_properties_get devices null");
    const QByteArray wanted = deviceId.toUtf8();
    // A source type without a device list counts as having no devices, so the loop is skipped and
    // the result is false.
    const size_t count = devices ? obs_property_list_item_count(devices) : 0;
    for (size_t i = 0; i < count && !found; ++i) {
        const char *id = obs_property_list_item_string(devices, i);
        if (logSteps)
            blog(LOG_INFO, "SetMicrophone obs_property_list_item_string:%s", id ? id : "");
        if (id && wanted == id) {
            // Done while props still exists, because id points into it. Setting found also ends
            // the loop, so an id listed twice is applied once.
            ResetAudioDevice(sourceId, id, name, channel);
            found = true;
        }
    }
    obs_properties_destroy(props);
    return found;
}

// An existing source is updated in place, so a meter that is already running follows the new
// device without being attached again.
bool OBSBasic::SetMicrophone(const QString &deviceId)
{
    blog(LOG_INFO, "SetMicrophone:%s", deviceId.toUtf8().constData());
    const bool found = SetAudioDevice(App()->InputAudioSource(), deviceId, Str("Basic.AuxDevice1"),
                                      micChannel, true);
    SendReply(Type_SetMicrophone, found);
    return found;
}

bool OBSBasic::SetLoudspeaker(const QString &deviceId)
{
    const bool found = SetAudioDevice(App()->OutputAudioSource(), deviceId,
                                      Str("Basic.DesktopDevice1"), desktopChannel, false);
    SendReply(Type_SetLoudspeaker, found);
    return found;
}

bool OBSBasic::CreateWindowsSource(unsigned windowId, bool compatibility)
{
    blog(LOG_INFO, "%s: winId: %u  compatibility:%s", "CreateWindowsSource", windowId,
         compatibility ? "true" : "false");
    // Every way out goes through this, so the client gets exactly one answer to Type_InitOBS.
    // InitOBSCommand counts on that, even for window 0.
    const auto finish = [](bool success) {
        SendReply(Type_InitOBS, success);
        return success;
    };
    if (windowId == 0)
        return finish(false);
    // This pointer is borrowed from currentSceneSource and adds no reference, so it is not
    // released here.
    obs_scene_t *current = obs_scene_from_source(currentSceneSource);
    if (!current) {
        blog(LOG_ERROR, "scene is null");
        return finish(false);
    }

    OBSDataAutoRelease settings = obs_data_create();
    obs_data_set_int(settings, "method", 0);
    obs_data_set_int(settings, "priority", 0);
    obs_data_set_bool(settings, "cursor", true);
    obs_data_set_bool(settings, "use_wildcards", false);
    obs_data_set_bool(settings, "compatibility", compatibility);
    obs_data_set_bool(settings, "client_area", true);
    obs_data_set_int(settings, "window", windowId);
    // Tried before the old source is removed: a window that can't be captured leaves the present
    // capture running.
    if (!FillWindowCaptureSettings(settings, windowId)) {
        blog(LOG_WARNING, "window %u can't be captured", windowId);
        return finish(false);
    }
    // The old source has to be marked as removed before the new one takes its name, or
    // FindLiveSource could return either. The release gives back the reference that the lookup
    // added.
    if (obs_source_t *existing = FindLiveSource(windowSourceName)) {
        blog(LOG_INFO, "qt_windows_capture source is exists");
        obs_source_remove(existing);
        obs_source_release(existing);
    }
    OBSSourceAutoRelease source =
        obs_source_create(EngineWindowCaptureSource(), windowSourceName, settings, nullptr);
    if (!source)
        return finish(false);

    blog(LOG_INFO, "obs_enter_graphics %s:%s:%d:  trace ....", __func__, __FILE__, __LINE__);
    obs_enter_graphics();
    obs_sceneitem_t *item = obs_scene_add(current, source);
    obs_sceneitem_set_visible(item, true);
    obs_leave_graphics();
    if (!item)
        return finish(false);

    // A source type that is monitored by default would otherwise be heard and recorded too.
    // Monitor only keeps its sound out of the recording.
    if (obs_source_get_output_flags(source) & OBS_SOURCE_MONITOR_BY_DEFAULT)
        obs_source_set_monitoring_type(source, OBS_MONITORING_TYPE_MONITOR_ONLY);

    obs_video_info ovi;
    obs_get_video_info(&ovi);
    obs_transform_info info = {};
    info.pos = {0.0f, 0.0f};
    info.rot = 0.0f;
    info.scale = {1.0f, 1.0f};
    info.alignment = OBS_ALIGN_LEFT | OBS_ALIGN_TOP;
    // The window fills the whole canvas and its aspect ratio is not kept: 800x600 on a canvas of
    // 1920x1080 is stretched 2.4 times across and 1.8 times down.
    info.bounds_type = OBS_BOUNDS_STRETCH;
    info.bounds_alignment = 0;
    info.bounds = {float(ovi.base_width), float(ovi.base_height)};
    obs_sceneitem_set_info(item, &info);
    return finish(true);
}

bool OBSBasic::StartPreview(int width, int height, unsigned long long viewHandle)
{
    blog(LOG_INFO, "received client message startPreview-size:%d * %d,winid:%d %llu", width,
         height, int(viewHandle), viewHandle);
    // The handle comes as 64 bits but the engine's window id has 32. A larger one would be cut to
    // some other window: 4294967296 would become 0. A refused request leaves a running preview as
    // it was.
    if (width <= 0 || height <= 0 || viewHandle == 0 || viewHandle > UINT32_MAX) {
        SendReply(Type_StartPreview, false);
        return false;
    }
    // A new start replaces the old preview. The callback is taken off before the display is
    // destroyed, with the same function and pointer it was added with.
    if (previewDisplay) {
        obs_display_remove_draw_callback(previewDisplay, DrawPreview, this);
        obs_display_destroy(previewDisplay);
        previewDisplay = nullptr;
        s_obsDisplayWidth = 0;
        s_obsDisplayHeight = 0;
    }
    gs_init_data info = {};
    info.window.id = uint32_t(viewHandle);
    info.window.display = EngineNativeDisplay();
    info.cx = uint32_t(width);
    info.cy = uint32_t(height);
    info.num_backbuffers = 0;
    info.format = GS_BGRA;
    info.zsformat = GS_ZS_NONE;
    info.adapter = 0;
    blog(LOG_INFO, "%s  trace ...., graphics_data winid: %llu, ", "QTToGSWindow2", viewHandle);

    // The second argument is the background colour. Its three colour bytes are equal, so it is a
    // dark grey in whichever order they are read.
    previewDisplay = obs_display_create(&info, 0xFF4C4C4C);
    if (previewDisplay) {
        // The size is stored before the callback is added, so the first frame drawn does not find
        // a viewport of zero.
        s_obsDisplayWidth = width;
        s_obsDisplayHeight = height;
        obs_display_add_draw_callback(previewDisplay, DrawPreview, this);
    }
    SendReply(Type_StartPreview, true);
    return true;
}

// Runs on the engine's graphics thread for each frame of the preview, and takes the size from the
// two atomics, not from its arguments.
void OBSBasic::DrawPreview(void *, uint32_t, uint32_t)
{
    obs_video_info ovi;
    // Left before anything is pushed, so the pushes and pops below stay in balance.
    if (!obs_get_video_info(&ovi))
        return;
    gs_viewport_push();
    gs_projection_push();
    // The projection counts in canvas units and the viewport in pixels of the preview, and the
    // difference does the scaling: a canvas of 1920x1080 in a view of 640x360 is drawn at a third.
    gs_ortho(0.0f, float(ovi.base_width), 0.0f, float(ovi.base_height), -100.0f, 100.0f);
    gs_set_viewport(0, 0, s_obsDisplayWidth, s_obsDisplayHeight);
    // Looked up for each frame because the main object may replace the source at any time. The
    // reference keeps it alive while it is drawn. Without a captured window the whole scene is
    // shown.
    if (obs_source_t *window = FindLiveSource(windowSourceName)) {
        obs_source_video_render(window);
        obs_source_release(window);
    } else {
        obs_render_main_texture();
    }
    gs_projection_pop();
    gs_viewport_pop();
}

// May be called with no preview running; the answer is true either way.
bool OBSBasic::StopPreview()
{
    if (previewDisplay) {
        obs_display_remove_draw_callback(previewDisplay, DrawPreview, this);
        obs_display_destroy(previewDisplay);
        previewDisplay = nullptr;
        s_obsDisplayWidth = 0;
        s_obsDisplayHeight = 0;
    }
    SendReply(Type_EndPreview, true);
    return true;
}

// One meter exists at a time: a second start is refused and the first goes on. The meter is kept
// even if the channel has no source to attach, so a stop has to come before the next try.
bool OBSBasic::createInputAudioVolmeter()
{
    if (volumeMeter) {
        SendReply(Type_StartMicMeter, false);
        return false;
    }
    volumeMeter = obs_volmeter_create(OBS_FADER_LOG);
    // The pointer given here comes back as data in OBSVolumeLevel, and the same pair of function
    // and pointer is needed to remove the callback.
    obs_volmeter_add_callback(volumeMeter, OBSVolumeLevel, this);
    bool attached = false;
    if (OBSSourceAutoRelease mic = obs_get_output_source(micChannel))
        attached = obs_volmeter_attach_source(volumeMeter, mic);
    SendReply(Type_StartMicMeter, attached);
    return attached;
}

bool OBSBasic::destroyInputAudioVolmeter()
{
    if (volumeMeter) {
        // Removed before the meter is destroyed, so no further level is reported from it. A stop
        // without a meter is still answered with true.
        obs_volmeter_remove_callback(volumeMeter, OBSVolumeLevel, this);
        obs_volmeter_destroy(volumeMeter);
        volumeMeter = nullptr;
    }
    SendReply(Type_StopMicMeter, true);
    return true;
}

// Runs on the engine's audio thread, so it only builds the message there and leaves the sending to
// the main object's thread.
void OBSBasic::OBSVolumeLevel(void *data, const float *, const float *, const float *inputPeak)
{
    // Thins out the levels: the calls that find the count at 0 to 49 return, the next one sends
    // and sets it back, so one call in 51 reaches the client.
    if (s_volume_count++ < 50)
        return;
    s_volume_count = 0;
    YqYavOBSMessage message;
    message.nType = Type_MicLevel;
    message.level = 2;
    message.flag = false;
    message.spare = 0;
    // The first audio channel stands for the microphone. The level is worked out now and copied
    // with the message, since the peak array belongs to the engine and is not kept for the queued
    // call.
    message.value1 = MicLevelFromPeak(inputPeak[0]);
    // The audio thread's one way into the main object's thread, where the channel is used.
    QMetaObject::invokeMethod(
        static_cast<OBSBasic *>(data),
        [message] { RecorderChannel()->sendMessage(message); }, Qt::QueuedConnection);
}
