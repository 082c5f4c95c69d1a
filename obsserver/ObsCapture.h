#pragma once

#include <obs.h>

#include <cstdint>
#include <string>

// The capture side of the server: one engine per process, its modules, the video and audio
// formats, and the scene of the client's window and one microphone. Main thread only.
struct winInfo
{
    char ownerName[128];
    char windowName[128];
    int32_t wid;
};
// Copies NUL-terminated and cut to the field.
winInfo makeWinInfo(const char *ownerName, const char *windowName, int32_t wid);

struct AudioDeviceEntry
{
    char name[256];
    char id[256];
};
constexpr int maxAudioDevices = 8;

namespace ObsCapture {

// The client program's process name and its window title, for a capture without a window id.
constexpr const char *clientProcessName = "YqYavClient";
constexpr const char *clientWindowTitle = "Halbrook Yavel";
constexpr const char *defaultAudioDevice = "default";

// The folder the engine's plug-in modules are taken from, in place of the installed ones, and
// the folder of their data folders (default: the same).
constexpr const char *pluginPathVariable = "YQ_OBS_PLUGIN_PATH";
constexpr const char *pluginDataPathVariable = "YQ_OBS_PLUGIN_DATA_PATH";

int CreateOBS(int width, int height);
// The engine types a run needs (with a push: the stream's too) that no loaded plug-in brought,
// as "id (plug-in), ..."; empty when all are there.
std::string missingEngineTypes(bool streaming);
int reset_video(const char *graphicsModule);
bool isInited();
void clearInited();

// Null with a log line when the window can't be found: nothing black is pushed.
obs_source_t *load_window_source(const char *ownerName, const char *windowName, int wid);
obs_source_t *get_AuxAudioDevice1_source(const char *deviceText);
obs_source_t *get_scene_source();

// Fills `table` (cleared first, at most 8 entries, texts cut to 255 bytes) from a list property.
int parseAudioList(obs_property_t *property, AudioDeviceEntry *table);
// The id of the first entry whose id or name contains `deviceText`, or that `deviceText`
// contains; empty when none or when `deviceText` is empty.
std::string select_audio_device(const char *deviceText, const AudioDeviceEntry *table);

bool CenterAlignSelectedItems(obs_scene_t *scene, obs_sceneitem_t *item, void *param);

// The scene of one run: built by yqObsInit, released by teardown().
struct Scene
{
    obs_source_t *video_source = nullptr;
    obs_source_t *audio_mic_source = nullptr;
    obs_source_t *scene_source = nullptr;
    obs_scene_t *gScene = nullptr;
};
Scene &scene();
void teardown();

} // namespace ObsCapture
