#include "PlatformPaths.h"

#include "YqPlatformPaths.h"

#include <obs-nix-platform.h>
#include <obs.h>
#include <util/platform.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <X11/Xlib.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

// Debian's libobs: modules in <libdir>/obs-plugins, their data in <prefix>/share/obs/obs-plugins.
constexpr const char *moduleBinaryFolder = YQ_OBS_PLUGIN_DIR;
constexpr const char *moduleDataFolder = YQ_OBS_PLUGIN_DATA_DIR;
// linux-capture and linux-pulseaudio take the place of the window and Core Audio modules.
constexpr const char *modules[] = {"obs-ffmpeg",  "image-source",  "obs-filters",
                                   "obs-outputs", "obs-x264",      "rtmp-services",
                                   "linux-capture", "linux-pulseaudio"};

// Owned for the life of the process: the engine keeps using it between its restarts.
Display *engineDisplay = nullptr;
// The graphics module stays loaded for the process: the engine restarts with every session,
// and each unload would lose the module's own start-up allocations (its GL extension list).
void *residentRenderModule = nullptr;

} // namespace

std::string RecorderDataFolder()
{
    const QString program = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    if (program.isEmpty())
        return "../../data/obs-studio/";
    return QFile::encodeName(QDir::cleanPath(program + QStringLiteral("/../share/YqYavClient/obs-studio")) + '/')
        .toStdString();
}

std::string RecorderConfigFolder()
{
    return QFile::encodeName(YqPlatformPaths::appDataDir() + QStringLiteral("/config")).toStdString();
}

std::string RecorderLogFolder()
{
    return QFile::encodeName(YqPlatformPaths::appDataDir() + QStringLiteral("/logs")).toStdString();
}

const char *EngineRenderModule()
{
    return "libobs-opengl.so.1";
}

const char *EngineInputAudioSource()
{
    return "pulse_input_capture";
}

const char *EngineOutputAudioSource()
{
    return "pulse_output_capture";
}

const char *EngineDataPath()
{
    return YQ_OBS_DATA_DIR;
}

bool PrepareEnginePlatform()
{
    if (!engineDisplay)
        engineDisplay = XOpenDisplay(nullptr);
    if (!engineDisplay) {
        blog(LOG_ERROR, "Couldn't open the X display");
        return false;
    }
    if (!residentRenderModule)
        residentRenderModule = dlopen(EngineRenderModule(), RTLD_NOW | RTLD_NODELETE);
    obs_set_nix_platform(OBS_NIX_PLATFORM_X11_EGL);
    obs_set_nix_platform_display(engineDisplay);
    return true;
}

void *EngineNativeDisplay()
{
    return engineDisplay;
}

bool PrepareModuleConfig(const char *pluginConfigPath)
{
    if (os_mkdirs(pluginConfigPath) == MKDIR_ERROR)
        return false;
    // A regular file where rtmp-services keeps its downloads: it then fetches nothing.
    const std::string blocker = std::string(pluginConfigPath) + "/rtmp-services";
    const int fd = ::open(blocker.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0)
        ::close(fd);
    return true;
}

void LoadEngineModules()
{
    for (const char *name : modules) {
        const std::string bin = std::string(moduleBinaryFolder) + "/" + name + ".so";
        const std::string data = std::string(moduleDataFolder) + "/" + name;
        obs_module_t *module = nullptr;
        const int code = obs_open_module(&module, bin.c_str(), data.c_str());
        if (code != MODULE_SUCCESS) {
            blog(LOG_WARNING, "Failed to load module file '%s': %d", bin.c_str(), code);
            continue;
        }
        if (!obs_init_module(module))
            blog(LOG_WARNING, "Failed to initialize module '%s'", name);
    }
}
