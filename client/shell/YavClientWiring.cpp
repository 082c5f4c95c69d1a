/*
 * Merges two sources of hook state into one list of what is still unset: a table built at call
 * time from the hook singletons and YavClientGlobal, and a process-wide vector that declare()
 * fills. unsetHooks() walks the table first and the vector second, and logUnsetHooks() turns the
 * result into one log line. Nothing is cached, so a report shows the moment of the call and tells
 * something only after the install functions have run. The vector has no lock, so the calls must
 * stay on one thread.
 */
#include "YavClientWiring.h"

#include "CDragDropWidget.h"
#include "Uifeatures.h"
#include "YavClientGlobal.h"
#include "YavClientHooks.h"

#include <QDebug>
#include <QWidget>

#include <vector>

namespace {

// The flag is a copy taken when shellHooks() builds the table and does not follow a hook installed
// later. Both pointers refer to string literals, so a row owns nothing.
struct Hook {
    const char* name;
    const char* owner; // the library that installs it
    bool set;
};

// Holds a function instead of a flag, so a library may declare a hook before it is installed; the
// state is asked for at each report.
struct DeclaredHook {
    QString name;
    QString owner;
    std::function<bool()> isSet;
};

// Every hook of the shell and below, as it stands now.
std::vector<Hook> shellHooks()
{
    const YavClientHooks& client = YavClientHooks::instance();
    const UifeaturesHooks& hub = UifeaturesHooks::instance();
    return {
        {"YavClientHooks::createLobbyWindow", "lobby", bool(client.createLobbyWindow)},
        {"YavClientHooks::createClassroomWindow", "classroom", bool(client.createClassroomWindow)},
        {"YavClientHooks::createRecordingRoomWindow", "classroom", bool(client.createRecordingRoomWindow)},
        {"YavClientHooks::createAboutDialog", "devicecheck", bool(client.createAboutDialog)},
        {"YavClientHooks::openPenTablet", "devicecheck", bool(client.openPenTablet)},
        {"YavClientHooks::closePenTablet", "devicecheck", bool(client.closePenTablet)},
        {"YavClientHooks::stopSystemAudioLoopback", "recording", bool(client.stopSystemAudioLoopback)},
        {"UifeaturesHooks::createClassicDeviceTest", "devicecheck", bool(hub.createClassicDeviceTest)},
        {"UifeaturesHooks::createDeviceDetection", "devicecheck", bool(hub.createDeviceDetection)},
        {"UifeaturesHooks::createFeedbackResult", "devicecheck", bool(hub.createFeedbackResult)},
        {"UifeaturesHooks::reloadTabletConfig", "devicecheck", bool(hub.reloadTabletConfig)},
        {"UifeaturesHooks::currentCoursewarePage", "classroom", bool(hub.currentCoursewarePage)},
        {"UifeaturesHooks::inDrillRoom", "rooms", bool(hub.inDrillRoom)},
        {"UifeaturesHooks::isAudioType", "players", bool(hub.isAudioType)},
        {"UifeaturesHooks::openMediaInClassRoom", "players", bool(hub.openMediaInClassRoom)},
        {"UifeaturesHooks::openMediaInClassRoomWithForce", "players", bool(hub.openMediaInClassRoomWithForce)},
        {"UifeaturesHooks::closeMediaInClassRoom", "players", bool(hub.closeMediaInClassRoom)},
        {"UifeaturesHooks::openMicroVideo", "players", bool(hub.openMicroVideo)},
        {"UifeaturesHooks::closeMicroVideo", "players", bool(hub.closeMicroVideo)},
        {"UifeaturesHooks::setExistExamTask", "players", bool(hub.setExistExamTask)},
        {"YavClientGlobal::setUploadQueue", "upload", YavClientGlobal::hasUploadQueue()},
        {"YavClientGlobal::setRecordFileCleaner", "recording", YavClientGlobal::hasRecordFileCleaner()},
        {"YavClientGlobal::setPageTipShower", "shell", YavClientGlobal::hasPageTipShower()},
        {"HeadDropHooks::onTable", "seats", bool(HeadDropHooks::instance().onTable)},
    };
}

std::vector<DeclaredHook>& declaredHooks()
{
    // Created on the first call, so declare() works in whatever order the libraries start.
    static std::vector<DeclaredHook> hooks;
    return hooks;
}

QString entry(const QString& name, const QString& owner)
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside a name would stay as
    // it is. "HeadDropHooks::onTable" and "seats" give "HeadDropHooks::onTable (seats)".
    return QStringLiteral("%1 (%2)").arg(name, owner);
}

} // namespace

namespace YavClientWiring {

void declare(const QString& name, const QString& owner, std::function<bool()> isSet)
{
    std::vector<DeclaredHook>& hooks = declaredHooks();
    for (const DeclaredHook& hook : hooks)
        if (hook.name == name)
            return;
    hooks.push_back({name, owner, std::move(isSet)});
}

QStringList unsetHooks()
{
    QStringList names;
    for (const Hook& hook : shellHooks())
        if (!hook.set)
            names << entry(QLatin1String(hook.name), QLatin1String(hook.owner));
    // An empty isSet counts as unset; it is tested first because calling it would throw
    // std::bad_function_call. An isSet must not call declare(): growing the vector would
    // invalidate this loop.
    for (const DeclaredHook& hook : declaredHooks())
        if (!hook.isSet || !hook.isSet())
            names << entry(hook.name, hook.owner);
    return names;
}

void logUnsetHooks()
{
    const QStringList names = unsetHooks();
    qInfo().noquote() << "wiring: unset hooks:"
                      << (names.isEmpty() ? QStringLiteral("none") : names.join(QStringLiteral(", ")));
}

} // namespace YavClientWiring
