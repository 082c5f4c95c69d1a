#include "ObsCapture.h"

#include "ObsLog.h"
#include "ObsWindowLocator.h"
#include "ObsWindowSource.h"

#include <obs-nix-platform.h>
#include <obs.hpp>

#include <X11/Xlib.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool inited = false;
int screen_w = 0;
int screen_h = 0;
Display *display = nullptr;
ObsCapture::Scene current;
AudioDeviceEntry audioDevices[maxAudioDevices];

// linux-pulseaudio takes the place of the Core Audio module and the server's own window source
// (ObsWindowSource) that of the window capture module; no module that makes widgets or opens
// servers of its own is loaded.
constexpr const char *modules[] = {"obs-ffmpeg", "image-source",  "obs-filters",     "obs-outputs",
                                   "obs-x264",   "rtmp-services", "linux-pulseaudio"};
constexpr int maxCanvasSide = 8192;

struct EngineType
{
    enum Kind { Source, Encoder, Output, Service } kind;
    const char *id;
    const char *module; // the plug-in that brings it
};
// What every run encodes with (its window source is the server's own), and what a push adds.
constexpr EngineType runTypes[] = {{EngineType::Encoder, "obs_x264", "obs-x264"},
                                   {EngineType::Encoder, "ffmpeg_aac", "obs-ffmpeg"},
                                   {EngineType::Output, "ffmpeg_muxer", "obs-ffmpeg"}};
constexpr EngineType streamTypes[] = {{EngineType::Output, "rtmp_output", "obs-outputs"},
                                      {EngineType::Service, "rtmp_common", "rtmp-services"}};

bool hasType(const EngineType &type)
{
    const char *id = nullptr;
    for (size_t i = 0;; ++i) {
        bool more = false;
        switch (type.kind) {
        case EngineType::Source:
            more = obs_enum_source_types(i, &id);
            break;
        case EngineType::Encoder:
            more = obs_enum_encoder_types(i, &id);
            break;
        case EngineType::Output:
            more = obs_enum_output_types(i, &id);
            break;
        case EngineType::Service:
            more = obs_enum_service_types(i, &id);
            break;
        }
        if (!more)
            return false;
        if (id && strcmp(id, type.id) == 0)
            return true;
    }
}

template <size_t N> void addMissing(const EngineType (&types)[N], std::string *missing)
{
    for (const EngineType &type : types) {
        if (hasType(type))
            continue;
        if (!missing->empty())
            *missing += ", ";
        *missing += std::string(type.id) + " (" + type.module + ")";
    }
}

std::string configFolder()
{
    char cwd[4096];
    const std::string base = getcwd(cwd, sizeof cwd) ? cwd : ".";
    return base + "/log/plugin_config";
}

std::string withoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string realFolder(const std::string &path)
{
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : withoutTrailingSlashes(path);
}

std::string folderOf(const std::string &file)
{
    const size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : realFolder(file.substr(0, slash == 0 ? 1 : slash));
}

struct FoundModule
{
    std::string bin;
    std::string data;
};

struct ModuleSearch
{
    std::string onlyFolder; // empty: the folders of libobs's own search
    std::map<std::string, FoundModule> found;
};

bool wanted(const char *name)
{
    for (const char *module : modules) {
        if (strcmp(module, name) == 0)
            return true;
    }
    return false;
}

void takeModule(void *param, const struct obs_module_info2 *info)
{
    auto *search = static_cast<ModuleSearch *>(param);
    if (!info->name || !info->bin_path || !wanted(info->name) || search->found.count(info->name))
        return;
    const std::string bin = info->bin_path;
    if (!search->onlyFolder.empty()) {
        if (folderOf(bin) != search->onlyFolder)
            return;
    } else if (bin.empty() || bin[0] != '/') {
        // libobs also looks in a folder relative to the working folder (a portable layout):
        // only the installed plug-ins are loaded.
        return;
    }
    search->found[info->name] = {bin, info->data_path ? info->data_path : ""};
}

void load_moudle(const char *modulePath, const char *dataPath)
{
    obs_module_t *module = nullptr;
    const int code = obs_open_module(&module, modulePath, dataPath);
    if (code != MODULE_SUCCESS) {
        blog(LOG_DEBUG, "Failed to load module file '%s': %d", modulePath, code);
        return;
    }
    obs_init_module(module);
}

// The modules come from where the installed libobs finds its plug-ins (the folders it was built
// for, so the architecture's own), or only from the folder YQ_OBS_PLUGIN_PATH names (their data
// from YQ_OBS_PLUGIN_DATA_PATH/<module>, by default beside them).
void my_load_all()
{
    ModuleSearch search;
    const char *folder = getenv(ObsCapture::pluginPathVariable);
    if (folder && *folder) {
        const char *dataFolder = getenv(ObsCapture::pluginDataPathVariable);
        const std::string bin = withoutTrailingSlashes(folder);
        const std::string data = withoutTrailingSlashes(dataFolder && *dataFolder ? dataFolder : folder);
        search.onlyFolder = realFolder(bin);
        obs_add_module_path((bin + "/").c_str(), (data + "/%module%").c_str());
        OBS_LOG("plug-ins only from %s (data %s)", bin.c_str(), data.c_str());
    }
    obs_find_modules2(takeModule, &search);
    for (const char *name : modules) {
        const auto module = search.found.find(name);
        if (module == search.found.end()) {
            OBS_ERR("plug-in %s not found", name);
            continue;
        }
        OBS_LOG("plug-in %s from %s, data %s", name, module->second.bin.c_str(), module->second.data.c_str());
        load_moudle(module->second.bin.c_str(), module->second.data.c_str());
    }
    obs_post_load_modules();
}

void copyCut(char *target, size_t size, const char *text)
{
    if (!text)
        text = "";
    const size_t length = strnlen(text, size - 1);
    memcpy(target, text, length);
    target[length] = '\0';
}

obs_data_t *sourceDescription(const char *id, const char *name, int mixers)
{
    obs_data_t *data = obs_data_create();
    obs_data_set_double(data, "balance", 0.5);
    obs_data_set_int(data, "deinterlace_field_order", 0);
    obs_data_set_int(data, "deinterlace_mode", 0);
    obs_data_set_bool(data, "enabled", true);
    obs_data_set_int(data, "flags", 0);
    obs_data_set_string(data, "id", id);
    obs_data_set_int(data, "mixers", mixers);
    obs_data_set_int(data, "monitoring_type", 0);
    obs_data_set_bool(data, "muted", false);
    obs_data_set_string(data, "name", name);
    obs_data_set_int(data, "prev_ver", 419430408);
    obs_data_set_bool(data, "push-to-mute", false);
    obs_data_set_int(data, "push-to-mute-delay", 0);
    obs_data_set_bool(data, "push-to-talk", false);
    obs_data_set_int(data, "push-to-talk-delay", 0);
    obs_data_set_int(data, "sync", 0);
    obs_data_set_double(data, "volume", 1.0);
    return data;
}

} // namespace

winInfo makeWinInfo(const char *ownerName, const char *windowName, int32_t wid)
{
    winInfo info = {};
    copyCut(info.ownerName, sizeof info.ownerName, ownerName);
    copyCut(info.windowName, sizeof info.windowName, windowName);
    info.wid = wid;
    return info;
}

namespace ObsCapture {

std::string missingEngineTypes(bool streaming)
{
    std::string missing;
    addMissing(runTypes, &missing);
    if (streaming)
        addMissing(streamTypes, &missing);
    return missing;
}

bool isInited()
{
    return inited;
}

void clearInited()
{
    inited = false;
}

Scene &scene()
{
    return current;
}

int reset_video(const char *graphicsModule)
{
    if (screen_w < 2 || screen_h < 2 || screen_w > maxCanvasSide || screen_h > maxCanvasSide) {
        OBS_ERR("with %s invoke obs_reset_video fail, canvas %dx%d out of range.", graphicsModule, screen_w,
                screen_h);
        return 1;
    }
    struct obs_video_info info = {};
    info.graphics_module = graphicsModule;
    info.fps_num = 15;
    info.fps_den = 1;
    info.base_width = uint32_t(screen_w);
    info.base_height = uint32_t(screen_h);
    info.output_width = uint32_t(screen_w);
    info.output_height = uint32_t(screen_h);
    info.output_format = VIDEO_FORMAT_NV12;
    info.adapter = 0;
    // The engine's CPU conversion delivers empty frames under software GL: keep the GPU's.
    info.gpu_conversion = true;
    info.colorspace = VIDEO_CS_SRGB;
    info.range = VIDEO_RANGE_PARTIAL;
    info.scale_type = OBS_SCALE_BICUBIC;
    const int code = obs_reset_video(&info);
    if (code != OBS_VIDEO_SUCCESS) {
        OBS_ERR("with %s invoke obs_reset_video fail, ret code=%d.", graphicsModule, code);
        return 1;
    }
    return 0;
}

int CreateOBS(int width, int height)
{
    screen_w = width;
    screen_h = height;
    if (!inited) {
        if (!display)
            display = XOpenDisplay(nullptr);
        if (!display) {
            OBS_ERR("Couldn't open the X display");
            return 1;
        }
        if (!obs_initialized()) {
            OBS_LOG("need invoke obs_startup.");
            obs_set_nix_platform(OBS_NIX_PLATFORM_X11_EGL);
            obs_set_nix_platform_display(display);
            // A regular file where rtmp-services keeps its downloads: it then fetches nothing.
            const std::string config = configFolder();
            mkdir("./log", 0755);
            mkdir(config.c_str(), 0700);
            const std::string blocker = config + "/rtmp-services";
            const int fd = ::open(blocker.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
            if (fd >= 0)
                ::close(fd);
            if (!obs_startup("zh-CN", config.c_str(), nullptr))
                OBS_ERR("Couldn't create OBS");
            OBS_LOG("invoke obs_startup completed.");
            inited = true;
            my_load_all();
            ObsWindowSource::registerType();
        } else {
            // The engine of this process is up already; its modules stay loaded.
            inited = true;
        }
    }
    struct obs_audio_info audio = {};
    audio.samples_per_sec = 44100;
    audio.speakers = SPEAKERS_STEREO;
    obs_reset_audio(&audio);
    return reset_video("libobs-opengl.so.1") ? 1 : 0;
}

obs_source_t *load_window_source(const char *ownerName, const char *windowName, int wid)
{
    OBS_LOG("use wid to capture: %d", wid);
    unsigned long window = wid > 0 ? (unsigned long)(unsigned int)wid : 0;
    if (wid <= 0)
        window = ObsWindowLocator::findWindow(display, ownerName, windowName);
    ObsWindowRect rect;
    if (!ObsWindowLocator::windowRect(display, window, &rect)) {
        OBS_ERR("window to capture not found: wid:%d owner:%s title:%s", wid, ownerName, windowName);
        return nullptr;
    }
    if (!ObsWindowSource::available(display)) {
        OBS_ERR("the X server has no Composite extension: window %lu can't be captured", window);
        return nullptr;
    }
    OBSDataAutoRelease description = sourceDescription(ObsWindowSource::id, "win_capture_hahaha", 0);
    obs_data_set_string(description, "versioned_id", ObsWindowSource::id);
    OBSDataAutoRelease settings = obs_data_create();
    obs_data_set_int(settings, "window", (long long)window);
    obs_data_set_obj(description, "settings", settings);
    obs_source_t *source = obs_load_source(description);
    if (!source)
        OBS_ERR("window capture source not created");
    OBS_LOG("capturing window %lu, now at %d,%d size %dx%d", window, rect.x, rect.y, rect.width, rect.height);
    return source;
}

int parseAudioList(obs_property_t *property, AudioDeviceEntry *table)
{
    memset(table, 0, sizeof(AudioDeviceEntry) * maxAudioDevices);
    if (!property || obs_property_get_type(property) != OBS_PROPERTY_LIST)
        return 0;
    const size_t count = obs_property_list_item_count(property);
    int filled = 0;
    for (size_t i = 0; i < count && filled < maxAudioDevices; ++i) {
        const char *name = obs_property_list_item_name(property, i);
        const char *id = obs_property_list_item_string(property, i);
        if (!id || !*id)
            continue;
        copyCut(table[filled].name, sizeof table[filled].name, name);
        copyCut(table[filled].id, sizeof table[filled].id, id);
        OBS_LOG("Audio device info we got:>> %s : %s", table[filled].name, table[filled].id);
        ++filled;
    }
    return filled;
}

std::string select_audio_device(const char *deviceText, const AudioDeviceEntry *table)
{
    if (!deviceText || !*deviceText) {
        OBS_LOG("you dont set device id, we return NULL");
        return {};
    }
    for (int i = 0; i < maxAudioDevices; ++i) {
        const AudioDeviceEntry &entry = table[i];
        if (!entry.id[0]) {
            OBS_ERR("We can not find the device that you set, So we return NULL");
            return {};
        }
        OBS_LOG("cur device info:%s : %s     ===>device we need:%s", entry.id, entry.name, deviceText);
        if (strstr(entry.id, deviceText) || strstr(entry.name, deviceText) || strstr(deviceText, entry.id)) {
            OBS_LOG("selected device: %s  %s", entry.name, entry.id);
            return entry.id;
        }
    }
    return {};
}

obs_source_t *get_AuxAudioDevice1_source(const char *deviceText)
{
    OBSDataAutoRelease description = sourceDescription("pulse_input_capture", "Microphone/Aux", 255);
    OBSDataAutoRelease settings = obs_data_create();
    obs_data_set_string(settings, "device_id", defaultAudioDevice);
    obs_data_set_obj(description, "settings", settings);
    obs_source_t *source = obs_load_source(description);
    if (!source)
        return nullptr;
    obs_properties_t *properties = obs_source_properties(source);
    parseAudioList(obs_properties_get(properties, "device_id"), audioDevices);
    obs_properties_destroy(properties);
    std::string choice = select_audio_device(deviceText, audioDevices);
    if (choice.empty()) {
        OBS_ERR("The seting device is:%s we cann't find it, so we use this one:%s", deviceText ? deviceText : "",
                defaultAudioDevice);
        choice = defaultAudioDevice;
    }
    OBSDataAutoRelease chosen = obs_data_create();
    obs_data_set_string(chosen, "last_audio_device_id", choice.c_str());
    obs_data_set_string(chosen, "audio_device_id", choice.c_str());
    obs_data_set_string(chosen, "device_id", choice.c_str());
    obs_source_update(source, chosen);
    return source;
}

obs_source_t *get_scene_source()
{
    OBSDataAutoRelease description = sourceDescription("scene", "scene", 0);
    OBSDataAutoRelease settings = obs_data_create();
    obs_data_set_bool(settings, "custom_size", false);
    obs_data_set_int(settings, "id_counter", 1);
    obs_data_set_obj(description, "settings", settings);
    return obs_load_source(description);
}

bool CenterAlignSelectedItems(obs_scene_t *, obs_sceneitem_t *item, void *param)
{
    const obs_bounds_type boundsType = *static_cast<obs_bounds_type *>(param);
    if (obs_sceneitem_is_group(item))
        obs_sceneitem_group_enum_items(item, CenterAlignSelectedItems, param);
    if (!obs_sceneitem_selected(item))
        return true;
    struct obs_video_info video = {};
    obs_get_video_info(&video);
    struct obs_transform_info transform = {};
    vec2_set(&transform.pos, 0.0f, 0.0f);
    vec2_set(&transform.scale, 1.0f, 1.0f);
    transform.rot = 0.0f;
    transform.alignment = OBS_ALIGN_LEFT | OBS_ALIGN_TOP;
    transform.bounds_type = boundsType;
    transform.bounds_alignment = OBS_ALIGN_CENTER;
    vec2_set(&transform.bounds, float(video.base_width), float(video.base_height));
    obs_sceneitem_set_info(item, &transform);
    return true;
}

void teardown()
{
    if (inited)
        obs_set_output_source(0, nullptr);
    obs_source_release(current.scene_source);
    obs_source_release(current.audio_mic_source);
    obs_source_release(current.video_source);
    current = Scene();
}

} // namespace ObsCapture
