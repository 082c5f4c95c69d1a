#pragma once

#include "yqyavobs_global.h"
#include "yqyavobs_entry.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>

struct config_data;
typedef struct config_data config_t;
struct text_lookup;
typedef struct text_lookup lookup_t;
class OBSMainWindow;


// The log threshold that a level word selects (300 for anything but the four words); 300 when
// there is no word.
YQYAVOBS_EXPORT int RecorderLogLevelFromArgs(int argc, char *argv[]);

typedef std::function<void()> VoidFunc;
Q_DECLARE_METATYPE(VoidFunc)

// What the whole recorder shares: global settings, translations, the main object and whether
// the engine runs. Lives on the thread that ran the entry (the client's GUI thread); every
// member is touched there only, engine threads reach it through Exec.
class YQYAVOBS_EXPORT OBSApp : public QObject {
    Q_OBJECT

public:
    OBSApp(int &argc, char **argv);
    ~OBSApp() override;

    // The registered application object; a blank one is made and registered when none is.
    static OBSApp *instance();

    void AppInit();
    bool OBSInit();
    // Lets the entry's hold go: the object may be gone when this returns.
    void Quit();

    config_t *GlobalConfig() const { return globalSettings; }
    OBSMainWindow *GetMainWindow() const { return mainObject.data(); }
    bool EngineStarted() const { return engineStarted; }
    const std::string &LocaleName() const { return localeName; }

    bool TranslateString(const char *lookupVal, const char **out) const;
    // The translation, or the key itself.
    const char *GetString(const char *lookupVal) const;

    const char *GetRenderModule() const;
    const char *InputAudioSource() const;
    const char *OutputAudioSource() const;
    std::string GetVersionString() const;

    Q_INVOKABLE void Exec(VoidFunc func);

private:
    bool InitGlobalConfig();
    bool InitLocale();
    void releaseMainObject();

    std::string localeName;
    config_t *globalSettings = nullptr;
    lookup_t *translations = nullptr;
    QPointer<OBSMainWindow> mainObject;
    bool engineStarted = false;

    static OBSApp *m_pInstance;
};

inline OBSApp *App()
{
    return OBSApp::instance();
}

// Moves an engine user-interface task to the application object's thread; with wait, the
// calling thread blocks until it ran (at once when called on the application's main thread).
YQYAVOBS_EXPORT void ui_task_handler(void (*task)(void *param), void *param, bool wait);
