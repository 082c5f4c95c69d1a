#include "YqMacBridget.h"

#include "CKeychainCredentialStore.h"
#include "CYqYavCore.h"
#include "ICredentialStore.h"
#include "IYqWindowSystem.h"
#include "hostinfo/YqHostInfo.h"

#include <QApplication>
#include <QCursor>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <QSaveFile>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformwindow.h>

#include <unistd.h>

namespace {

IYqWindowSystem* g_windowSystem = nullptr; // GUI thread only
ICredentialStore* g_credentialStore = nullptr; // GUI thread only

IYqWindowSystem* windowSystem()
{
    if (g_windowSystem)
        return g_windowSystem;
    static CXcbWindowSystem xcb;
    return &xcb;
}

const char* const kSnapshotKeys[] = {"UserInfoUid", "CourseInfoClassId", "CourseInfoLessonId", "UserInfoAccessToken"};
const char kLevelProperty[] = "yqWindowLevel";
const char kHideOnDeactivateProperty[] = "yqHideOnDeactivate";
const char kHideOnDeactivateHookedProperty[] = "yqHideOnDeactivateHooked";

} // namespace

void YqMacBridget::setWindowSystem(IYqWindowSystem* windows)
{
    g_windowSystem = windows;
}

void YqMacBridget::setCredentialStore(ICredentialStore* store)
{
    g_credentialStore = store;
}

ICredentialStore* YqMacBridget::credentialStore()
{
    if (g_credentialStore)
        return g_credentialStore;
    // The same Secret Service entry set the core keeps its remembered passwords in.
    static CKeychainCredentialStore platformStore(QStringLiteral("YqYavClient"));
    return &platformStore;
}

int YqMacBridget::pickOwnWindowNumber(const QList<YqWindowInfo>& windows, qint64 ownPid, int previous)
{
    int number = previous;
    for (const YqWindowInfo& window : windows) {
        if (!window.shareable)
            continue;
        qDebug().noquote() << QStringLiteral("in WindowListApplierFunction: width%1 height%2 %3")
                                  .arg(window.geometry.width())
                                  .arg(window.geometry.height())
                                  .arg(window.ownerName);
        if (window.geometry.width() >= 201 && window.geometry.height() >= 201 && window.geometry.x() >= 0
            && window.geometry.y() >= 0 && window.ownerPid == ownPid) {
            qDebug().noquote() << QStringLiteral("in WindowListApplierFunction windowNumber: %1").arg(window.number);
            number = int(window.number); // the last match in front-to-back order wins
        }
    }
    return number;
}

void YqMacBridget::getWidInfo()
{
    CYqYavCore* core = CYqYavCore::instance();
    core->appConfig.ownWindowNumber =
        pickOwnWindowNumber(windowSystem()->onScreenWindows(), qint64(::getpid()), core->appConfig.ownWindowNumber);
}

QString YqMacBridget::userDefaultsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/YqYavClient/userdefaults.ini");
}

void YqMacBridget::userInfoSnapshot()
{
    CYqYavCore* core = CYqYavCore::instance();
    QSettings defaults(userDefaultsPath(), QSettings::IniFormat);
    defaults.setValue(QLatin1String(kSnapshotKeys[SnapshotUid]), core->loginInfo.selfInfo.userId);
    if (!credentialStore()->writePassword(QLatin1String(kSnapshotKeys[SnapshotAccessToken]),
                                          core->loginInfo.accessToken))
        qWarning() << "nativebridge: the credential store refused the snapshot's token";
    defaults.setValue(QLatin1String(kSnapshotKeys[SnapshotClassId]), QString::number(core->courseInfo.classId));
    defaults.setValue(QLatin1String(kSnapshotKeys[SnapshotLessonId]),
                      QString::number(quint32(core->courseInfo.lessonId)));
    defaults.sync();
    if (defaults.status() != QSettings::NoError)
        qWarning() << "nativebridge: the snapshot could not be written to" << defaults.fileName();
}

QString YqMacBridget::getUserInfoSnapshot(int kind)
{
    if (kind < SnapshotUid || kind > SnapshotAccessToken)
        return QString();
    if (kind == SnapshotAccessToken) {
        QString token;
        if (credentialStore()->readPassword(QLatin1String(kSnapshotKeys[kind]), token)
            != ICredentialStore::ReadResult::Found)
            return QString();
        return token;
    }
    QSettings defaults(userDefaultsPath(), QSettings::IniFormat);
    return defaults.value(QLatin1String(kSnapshotKeys[kind])).toString();
}

int YqMacBridget::macCameraAuthCheck()
{
    return 1;
}

int YqMacBridget::macMicroAuthCheck()
{
    return 1;
}

int YqMacBridget::macRecordAuthCheck()
{
    return 1;
}

void YqMacBridget::showScreenRecordingPrompt()
{
    // Nothing to ask: X11 lets every client read the screen.
}

void YqMacBridget::screenRecordingAuthguide()
{
    qInfo() << "nativebridge: screen capture needs no permission on this system";
}

bool YqMacBridget::onScreenshot(int windowId, std::string path)
{
    QRect bounds;
    if (windowId <= 0 || !windowSystem()->windowGeometry(quint32(windowId), bounds)) {
        qWarning() << "onScreenshot: the window list is empty for window" << windowId;
        return false;
    }
    if (bounds.isEmpty()) {
        qWarning() << "onScreenshot: the window's rectangle is incorrect" << bounds;
        return false;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPixmap picture = screen ? screen->grabWindow(WId(quint32(windowId))) : QPixmap();
    const QString file = QString::fromStdString(path);
    QSaveFile out(file);
    if (picture.isNull() || !out.open(QIODevice::WriteOnly) || !picture.save(&out, "JPEG", 80) || !out.commit()) {
        qWarning() << "onScreenshot: the picture was not written";
        return false;
    }
    if (!QFileInfo::exists(file)) {
        qWarning() << "onScreenshot: the file does not exist";
        return false;
    }
    qInfo() << "onScreenshot: success";
    return true;
}

cpusample YqMacBridget::parseCpuStat(const QByteArray& stat)
{
    cpusample sample;
    // "cpu  user nice system idle iowait irq softirq steal ..." is the sum over all processors.
    for (const QByteArray& line : stat.split('\n')) {
        if (!line.startsWith("cpu "))
            continue;
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 5)
            return sample;
        bool ok[4] = {};
        const quint64 user = fields[1].toULongLong(&ok[0]);
        const quint64 nice = fields[2].toULongLong(&ok[1]);
        const quint64 system = fields[3].toULongLong(&ok[2]);
        const quint64 idle = fields[4].toULongLong(&ok[3]);
        if (!(ok[0] && ok[1] && ok[2] && ok[3]))
            return sample;
        sample.systemTicks = system;
        sample.userNiceTicks = user + nice;
        sample.idleTicks = idle;
        return sample;
    }
    return sample;
}

void YqMacBridget::getCPUUsage(cpusample* sample)
{
    if (!sample)
        return;
    QFile file(QStringLiteral("/proc/stat"));
    if (!file.open(QIODevice::ReadOnly)) {
        *sample = cpusample();
        return;
    }
    *sample = parseCpuStat(file.read(1 << 20));
}

namespace {
// Changing window flags hides a shown window; show it again.
void setStaysOnTop(QWidget* widget, bool onTop)
{
    if (widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop)
        return;
    const bool shown = widget->isVisible();
    widget->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (shown)
        widget->show();
}
// Hides a floating panel while the application is inactive and shows it again on return. Only
// the native window is hidden: the widget stays visible to Qt, as a panel the platform hides on
// deactivation does, so that its owner's own hide() meanwhile still holds when the application
// comes back. A child of the widget, so it goes with it.
class DeactivationHider : public QObject
{
public:
    explicit DeactivationHider(QWidget* widget) : QObject(widget), m_widget(widget)
    {
        widget->installEventFilter(this);
        QObject::connect(qApp, &QGuiApplication::applicationStateChanged, this,
                         [this](Qt::ApplicationState state) { follow(state); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Shown again by its owner: Qt has shown the native window itself.
        if (watched == m_widget && event->type() == QEvent::Show)
            m_hiddenByUs = false;
        return false;
    }

private:
    void follow(Qt::ApplicationState state)
    {
        if (state == Qt::ApplicationActive) {
            if (!m_hiddenByUs)
                return;
            m_hiddenByUs = false;
            if (m_widget->isVisible())
                setNativeShown(true);
            return;
        }
        if (m_hiddenByUs || !m_widget->isVisible() || !m_widget->property(kHideOnDeactivateProperty).toBool())
            return;
        m_hiddenByUs = true;
        setNativeShown(false);
    }

    void setNativeShown(bool shown)
    {
        QWindow* window = m_widget->windowHandle();
        if (window && window->handle())
            window->handle()->setVisible(shown);
    }

    QWidget* m_widget;
    bool m_hiddenByUs = false;
};
} // namespace

void YqMacBridget::setWindowLevel(QWidget* widget, int level)
{
    if (!widget)
        return;
    widget = widget->window();
    widget->setProperty(kLevelProperty, level);
    setStaysOnTop(widget, level > 0);
}

int YqMacBridget::getWindowLevel(QWidget* widget)
{
    if (!widget)
        return 0;
    widget = widget->window();
    const QVariant level = widget->property(kLevelProperty);
    if (level.isValid())
        return level.toInt();
    return widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint) ? 3 : 0;
}

void YqMacBridget::QtSetFloatAndHide(QWidget* widget, bool floating, bool hideOnDeactivate)
{
    if (!widget)
        return;
    widget = widget->window();
    widget->setProperty(kHideOnDeactivateProperty, hideOnDeactivate);
    if (hideOnDeactivate && !widget->property(kHideOnDeactivateHookedProperty).toBool()) {
        widget->setProperty(kHideOnDeactivateHookedProperty, true);
        new DeactivationHider(widget);
    }
    setStaysOnTop(widget, floating);
}

void YqMacBridget::onMouseDrageEvent()
{
    const QPoint global = QCursor::pos();
    QWidget* target = QApplication::widgetAt(global);
    if (!target)
        return;
    QMouseEvent drag(QEvent::MouseMove, target->mapFromGlobal(global), global, Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(target, &drag);
}

std::string YqMacBridget::getDeviceName()
{
    const QString model = YqHostInfo::machineModel();
    return model.isEmpty() ? std::string("unknow mac") : model.toStdString();
}

bool YqMacBridget::judgeMacSysInfoOver11()
{
    return false; // not macOS
}
