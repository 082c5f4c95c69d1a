#pragma once
// Services that only the desktop platform can answer, as static functions (no state, no instances).
// Linux: /proc, X11 (xcb), QSettings and the credential store stand where the original platform's
// frameworks were. GUI thread only, except getCPUUsage.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <string>

class ICredentialStore;
class IYqWindowSystem;
class QWidget;
struct YqWindowInfo;

// Processor tick counters summed over all processors.
struct cpusample {
    quint64 systemTicks = 0;
    quint64 userNiceTicks = 0; // user plus nice
    quint64 idleTicks = 0;
};

class YqMacBridget
{
public:
    // Kinds of the crash-restore snapshot items.
    enum SnapshotKind { SnapshotUid = 0, SnapshotClassId = 1, SnapshotLessonId = 2, SnapshotAccessToken = 3 };

    // Walks the on-screen window list and stores the client's main window number in the core.
    static void getWidInfo();
    // The number the walk would pick from `windows` (front to back) for process `ownPid`;
    // `previous` when no window qualifies.
    static int pickOwnWindowNumber(const QList<YqWindowInfo>& windows, qint64 ownPid, int previous);

    // Crash-restore snapshot: ids in the user defaults, the access token in the credential store.
    static void userInfoSnapshot();
    static QString getUserInfoSnapshot(int kind);
    static QString userDefaultsPath();

    // Permissions: Linux grants camera, microphone and screen capture to every desktop program.
    static int macCameraAuthCheck();
    static int macMicroAuthCheck();
    static int macRecordAuthCheck();
    static void showScreenRecordingPrompt();
    static void screenRecordingAuthguide();

    // Captures one window (by its window-system number) into a JPEG file at `path`.
    static bool onScreenshot(int windowId, std::string path);

    // Fills the sample from /proc/stat; all zero when the system tells nothing.
    static void getCPUUsage(cpusample* sample);
    // Reader of the /proc/stat text, apart so that it can be fed fixtures.
    static cpusample parseCpuStat(const QByteArray& stat);

    // Window levels: 0 normal; above 0 the window stays above normal windows.
    static void setWindowLevel(QWidget* widget, int level);
    static int getWindowLevel(QWidget* widget);
    static void QtSetFloatAndHide(QWidget* widget, bool floating, bool hideOnDeactivate);
    // A left-button drag move at the cursor, sent to the client's widget under it.
    static void onMouseDrageEvent();

    // The machine's model from the firmware tables; "unknow mac" when unknown.
    static std::string getDeviceName();
    static bool judgeMacSysInfoOver11();

    // Seams: null restores the platform's own (the X11 list; the Secret Service under the
    // client's name, the store the core uses). Not owned.
    static void setWindowSystem(IYqWindowSystem* windows);
    static void setCredentialStore(ICredentialStore* store);
    static ICredentialStore* credentialStore();
};
