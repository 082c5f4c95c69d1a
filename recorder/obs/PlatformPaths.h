#pragma once

#include "yqyavobs_global.h"

#include <string>

// Where the engine, its modules and their data lie on this platform, and what the engine needs
// of the platform before it starts. Every bundle path of the recorder that differs here is
// decided in PlatformPaths_linux.cpp, nowhere else.

// The folder of the recorder's data files (the translation table), ending in '/': beside the
// client program, "<program folder>/../share/YqYavClient/obs-studio/", where the build tree and
// the install lay them out (a macOS build finds them in the application bundle's resources);
// without an application object, "../../data/obs-studio/" relative to the current folder.
YQYAVOBS_EXPORT std::string RecorderDataFolder();
// The recorder's settings ("../config" of the bundle): the client's configuration folder in the
// user's data folder, never the program's folder.
YQYAVOBS_EXPORT std::string RecorderConfigFolder();
// The recorder's log folder ("./logs" of the bundle): the client's log folder in the user's data
// folder.
YQYAVOBS_EXPORT std::string RecorderLogFolder();

// The engine's graphics module, as the engine's video reset loads it.
const char *EngineRenderModule();
// Engine source types of microphone and loudspeaker capture.
const char *EngineInputAudioSource();
const char *EngineOutputAudioSource();
// The folder of the engine's own data (effects); added before the engine loads its modules.
const char *EngineDataPath();

// Opens the X display once per process and hands it to the engine; false without a display.
// Called before every engine start.
bool PrepareEnginePlatform();

// Makes the module settings folder and, in it, the file that keeps the service-list module
// from fetching its list from the network. False when the folder cannot be made.
bool PrepareModuleConfig(const char *pluginConfigPath);

// Opens and initialises the recorder's modules, one by one from a fixed list: loading every
// module found would also load ones that make widgets or open servers.
void LoadEngineModules();

// Window capture on this platform.
struct obs_data;
typedef struct obs_data obs_data_t;
// Registers the platform's window source type with the engine, after its modules.
void RegisterWindowCaptureSource();
// The engine source type that captures one window.
const char *EngineWindowCaptureSource();
// Adds what that source type needs to capture the window (on X11 its own picture, whatever
// covers it); false when the window is gone or can't be captured.
bool FillWindowCaptureSettings(obs_data_t *settings, unsigned windowId);
// The number of the viewable window of process pid whose size is exactly width x height and
// whose origin is not left of or above the screen; the last such window in stacking order
// wins; 0 when there is none or an argument is 0.
YQYAVOBS_EXPORT unsigned getWidInfoByWidget(int width, int height, int pid);
// The display handle a preview's native view belongs to.
void *EngineNativeDisplay();
