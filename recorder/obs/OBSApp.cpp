#include "OBSApp.h"

#include "AudioEncoders.h"
#include "ObsConfig.h"
#include "ObsLog.h"
#include "PlatformPaths.h"
#include "RecorderChannel.h"
#include "OBSBasic.h"
#include "RecordChannelLog.h"
#include "YqObsMuxers.h"

#include <obs.h>
#include <util/config-file.h>
#include <util/platform.h>
#include <util/text-lookup.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

// Process-wide state of the entry; touched only by the thread that calls the entry.
namespace {
bool _firstInit = false;
bool portable_mode = false;
std::shared_ptr<OBSApp> _program;
// A blank application object made by instance() while none was registered.
std::unique_ptr<OBSApp> blankProgram;
constexpr unsigned long failurePauseMs = 1000;

// Application objects still held when the Qt application goes are released with it, while the
// engine's and Qt's state is still whole (not among the process's static destructors).
void releaseAtApplicationEnd()
{
    static const bool added = [] {
        qAddPostRoutine([] {
            _program.reset();
            blankProgram.reset();
            // No event loop runs any more: a main object let go with deleteLater goes now.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        return true;
    }();
    (void)added;
}
} // namespace

OBSApp *OBSApp::m_pInstance = nullptr;

CYqYavOBSControl *RecorderChannel()
{
    // This library's own copy of the channel facade is the recorder's end; its trace lines go
    // to the engine log.
    static const bool traced = [] {
        RecordChannelTrace::setEngineLog([](const QByteArray &line) { blog(LOG_INFO, "%s", line.constData()); });
        return true;
    }();
    (void)traced;
    CYqYavOBSControl::setInstanceEnd(RecordChannelEnd::Recorder);
    return CYqYavOBSControl::instance();
}

int RecorderLogLevelFromArgs(int argc, char *argv[])
{
    if (argc <= 0 || !argv || !argv[0])
        return LOG_INFO;
    const struct {
        const char *word;
        int level;
    } words[] = {{"debug", LOG_DEBUG}, {"info", LOG_INFO}, {"warn", LOG_WARNING}, {"error", LOG_ERROR}};
    for (const auto &entry : words) {
        if (strcmp(argv[0], entry.word) == 0)
            return entry.level;
    }
    return LOG_INFO;
}

OBSApp::OBSApp(int &argc, char **argv)
{
    // A muxer that hangs outlives the process that started it, holding its file and what it
    // inherited: the process ends its muxers as it exits.
    static std::once_flag exitWatch;
    std::call_once(exitWatch, [] {
        std::atexit([] {
            if (const size_t ended = yqEndMuxersLeftAtExit(2000))
                std::fprintf(stderr, "recorder: %zu muxer(s) that did not end were ended at exit\n", ended);
        });
    });
    (void)argc;
    (void)argv;
    m_pInstance = this;
}

OBSApp::~OBSApp()
{
    OBS_TRACE("~OBSApp");
    if (globalSettings && ReadConfigBool(globalSettings, "Video", "DisableOSXVSync")
        && ReadConfigBool(globalSettings, "Video", "ResetOSXVSyncOnExit"))
        EnableOSXVSync(true);
    // The main object holds engine objects: it goes, cut from the channel, before the engine.
    releaseMainObject();
    if (engineStarted) {
        // The GUI thread is inside obs_shutdown and takes no tasks: the engine's last tasks run
        // where they are asked, so none is lost or left to run after the engine is gone.
        obs_set_ui_task_handler([](void (*task)(void *), void *param, bool) {
            if (task)
                task(param);
        });
        // Sources and scene items released last are destroyed on the engine's destruction thread;
        // shutting down under them frees their hotkeys twice.
        obs_wait_for_destroy_queue();
        obs_shutdown();
    }
    if (translations)
        text_lookup_destroy(translations);
    if (globalSettings)
        config_close(globalSettings);
    if (m_pInstance == this)
        m_pInstance = nullptr;
}

void OBSApp::releaseMainObject()
{
    OBSMainWindow *main = mainObject.data();
    if (!main)
        return;
    QObject::disconnect(RecorderChannel(), nullptr, main, nullptr);
    if (auto *basic = qobject_cast<OBSBasic *>(main))
        basic->ReleaseEngineObjects();
    // This may run inside one of the main object's own slots (its quit): it is deleted once
    // control is back in the event loop.
    main->deleteLater();
    mainObject = nullptr;
}

OBSApp *OBSApp::instance()
{
    if (!m_pInstance) {
        int argc = 0;
        blankProgram.reset();
        blankProgram = std::make_unique<OBSApp>(argc, nullptr);
        releaseAtApplicationEnd();
    }
    return m_pInstance;
}

bool OBSApp::InitGlobalConfig()
{
    return ::InitGlobalConfig(&globalSettings);
}

bool OBSApp::InitLocale()
{
    return ::InitLocale(globalSettings, localeName, &translations);
}

void OBSApp::AppInit()
{
    OBS_TRACE("AppInit");
    const std::string logs = RecorderLogFolder();
    if (os_mkdirs(logs.c_str()) == MKDIR_ERROR) {
        OBSErrorBox(nullptr, "Failed to create directory %s", logs.c_str());
        throw "Failed to create required user directories";
    }
    if (!InitGlobalConfig())
        throw "Failed to initialize global config";
    if (!InitLocale())
        throw "Failed to load locale";

    const char *untitled = GetString("Untitled");
    config_set_default_string(globalSettings, "Basic", "Profile", untitled);
    config_set_default_string(globalSettings, "Basic", "ProfileDir", untitled);
    config_set_default_string(globalSettings, "Basic", "SceneCollection", untitled);
    config_set_default_string(globalSettings, "Basic", "SceneCollectionFile", untitled);
    config_set_default_bool(globalSettings, "Basic", "ConfigOnNewProfile", true);
    if (!config_has_user_value(globalSettings, "Basic", "Profile")) {
        config_set_string(globalSettings, "Basic", "Profile", untitled);
        config_set_string(globalSettings, "Basic", "ProfileDir", untitled);
    }
    if (!config_has_user_value(globalSettings, "Basic", "SceneCollection")) {
        config_set_string(globalSettings, "Basic", "SceneCollection", untitled);
        config_set_string(globalSettings, "Basic", "SceneCollectionFile", untitled);
    }

    if (ReadConfigBool(globalSettings, "Video", "DisableOSXVSync"))
        EnableOSXVSync(false);
    obs_hotkey_enable_background_press(false);
}

bool OBSApp::OBSInit()
{
    static const int voidFuncType = qRegisterMetaType<VoidFunc>("VoidFunc");
    (void)voidFuncType;

    char path[512];
    if (GetConfigPath(path, sizeof(path), "obs-studio/plugin_config") <= 0
        || !PrepareModuleConfig(path) || !PrepareEnginePlatform()
        || !obs_startup(localeName.c_str(), path, nullptr)) {
        blog(LOG_ERROR, "StartupOBS Failed!");
        return false;
    }
    engineStarted = true;
    obs_set_ui_task_handler(ui_task_handler);

    const bool browserHWAccel = ReadConfigBool(globalSettings, "General", "BrowserHWAccel");
    obs_data_t *privateData = obs_data_create();
    obs_data_set_bool(privateData, "BrowserHWAccel", browserHWAccel);
    obs_apply_private_data(privateData);
    obs_data_release(privateData);

    blog(LOG_INFO, "Current Date/Time: %s", CurrentDateTimeString().c_str());
    blog(LOG_INFO, "Browser Hardware Acceleration: %s", browserHWAccel ? "true" : "false");
    blog(LOG_INFO, "Portable mode: %s", portable_mode ? "true" : "false");

    // Encoders with a sample-rate property are asked about their bitrates at the profile's rate.
    SetAACSampleRateSource([](unsigned &rate) {
        OBSMainWindow *window = App()->GetMainWindow();
        if (!window || !window->Config())
            return false;
        rate = unsigned(ReadConfigUInt(window->Config(), "Audio", "SampleRate", 8000, 192000));
        return true;
    });

    OBSBasic *main = new OBSBasic(nullptr);
    mainObject = main;
    main->OBSInit();
    return true;
}

void OBSApp::Quit()
{
    OBS_TRACE("Quit");
    _program.reset();
}

bool OBSApp::TranslateString(const char *lookupVal, const char **out) const
{
    const OBSApp *registered = m_pInstance ? m_pInstance : this;
    if (!registered->translations || !lookupVal)
        return false;
    return text_lookup_getstr(registered->translations, lookupVal, out);
}

const char *OBSApp::GetString(const char *lookupVal) const
{
    const char *out = nullptr;
    return TranslateString(lookupVal, &out) ? out : lookupVal;
}

const char *OBSApp::GetRenderModule() const
{
    return EngineRenderModule();
}

const char *OBSApp::InputAudioSource() const
{
    return EngineInputAudioSource();
}

const char *OBSApp::OutputAudioSource() const
{
    return EngineOutputAudioSource();
}

std::string OBSApp::GetVersionString() const
{
    return "26.1.2 (linux)";
}

void OBSApp::Exec(VoidFunc func)
{
    if (func)
        func();
}

void ui_task_handler(void (*task)(void *param), void *param, bool wait)
{
    if (!task)
        return;
    const VoidFunc doTask = [task, param]() { task(param); };
    QCoreApplication *application = QCoreApplication::instance();
    if (!application) {
        // No event loop to run it on: nothing else would ever run it.
        doTask();
        return;
    }
    Qt::ConnectionType type = Qt::AutoConnection;
    if (wait)
        type = QThread::currentThread() == application->thread() ? Qt::DirectConnection
                                                                  : Qt::BlockingQueuedConnection;
    QMetaObject::invokeMethod(App(), "Exec", type, Q_ARG(VoidFunc, doTask));
}

int StartRecordProgram(int argc, char *argv[])
{
    qDebug() << "StartRecordProgram argc:" << argc;
    for (int i = 0; argv && i < argc; ++i)
        qDebug() << "StartRecordProgram argv[" << i << "]:" << (argv[i] ? argv[i] : "");

    SetRecorderLogLevel(RecorderLogLevelFromArgs(argc, argv));

    OBS_TRACE("StartRecordProgram");
    if (!_firstInit) {
        OBS_TRACE("first start");
        portable_mode = false;
        UpgradeLegacyProfiles();
    }
    OBS_TRACE("log file ready");

    QCoreApplication::addLibraryPath(".");

    {
        // The object held before goes once the new one is registered: its engine stops here.
        std::shared_ptr<OBSApp> previous = std::move(_program);
        _program = std::make_shared<OBSApp>(argc, argv);
        releaseAtApplicationEnd();
    }

    int ret = 0;
    CYqYavOBSControl *channel = RecorderChannel();
    try {
        const QString appDir = QCoreApplication::applicationDirPath();
        if (!appDir.isEmpty())
            QDir::setCurrent(appDir);
        channel->startOBS();

        OBSApp *program = _program.get();
        program->AppInit();

        OpenRecorderLog();

        blog(LOG_DEBUG, "debug argc: %d, argv[0]: %s", argc, "obs");
        blog(LOG_INFO, "info argc: %d, argv[0]: %s", argc, "nihao");
        blog(LOG_WARNING, "warn argc: %d, argv[0]: %s", argc, "nihao");
        SetCompileDateTime();
        for (int i = 0; argv && i < argc; ++i)
            blog(LOG_WARNING, "warn argc: %d, argv[%d]: %s", argc, i, argv[i] ? argv[i] : "");

        if (program->OBSInit()) {
            blog(LOG_INFO, "-program.OBSInit(---");
            channel->sendMessage(Type_InitOBSSuccess, QStringLiteral("OBSInit Success!"));
            blog(LOG_INFO, "-sendMessage--OBSInit Success!-");
            blog(LOG_INFO, "-program.exec();!-");
            ret = -1;
        } else {
            channel->sendMessage(Type_InitOBSFailed, QStringLiteral("OBSInit Failed!"));
            QThread::msleep(failurePauseMs);
            ret = 0;
        }
    } catch (const char *error) {
        blog(LOG_ERROR, "run_program catch %s", error);
        channel->sendMessage(Type_InitOBSFailed, QString::fromUtf8(error));
        QThread::msleep(failurePauseMs);
        ret = 0;
    }

    OBS_TRACE("StartRecordProgram done");
    _firstInit = true;
    return ret;
}
