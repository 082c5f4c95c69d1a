#pragma once

// Where the engine, its modules and their data lie on this platform, and what the engine needs
// of the platform before it starts. Every bundle path of the recorder that differs here is
// decided in platform-paths-linux.cpp, nowhere else.

// The folder of the recorder's data files (the translation table), relative to the current
// folder (a macOS build finds them in the application bundle's resources instead).
const char *RecorderDataFolder();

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
