/*
 * Wraps the hooks of one shared instance so that callers need no null checks: each wrapper tests
 * its hook and otherwise returns a neutral answer. The classroom window is the exception, as it
 * comes from the core and not from a hook. declareHooks hands YavClientWiring a test for each hook
 * or group of hooks.
 */
#include "SeatServices.h"

#include "CYqYavCore.h"
#include "YavClientWiring.h"

#include <QWidget>

SeatServices& SeatServices::instance()
{
    static SeatServices services;
    return services;
}

QWidget* SeatServices::widgetOf(CDovivavMainWindow* window)
{
    const SeatServices& s = instance();
    return window && s.windowWidget ? s.windowWidget(window) : nullptr;
}

QWidget* SeatServices::classroomWindow()
{
    QWidget* window = CYqYavCore::instance()->classroomWindow.data();
    // Compares the class name through the meta-object, so the window's class need not be defined
    // here; subclasses pass too.
    return window && window->inherits("CDovivavMainWindow") ? window : nullptr;
}

QRect SeatServices::area(QWidget* window, WindowArea which)
{
    const SeatServices& s = instance();
    return window && s.windowArea ? s.windowArea(window, which) : QRect();
}

bool SeatServices::centerTip(const QString& text)
{
    QWidget* window = classroomWindow();
    if (!window)
        return false;
    const SeatServices& s = instance();
    if (s.showCenterMessageTip)
        s.showCenterMessageTip(window, text);
    // True means that a classroom window exists, even if the tip hook is unset and nothing was
    // shown.
    return true;
}

int SeatServices::currentPkStage()
{
    const SeatServices& s = instance();
    return s.pkStage ? s.pkStage() : 0;
}

bool SeatServices::pkMember(const QString& userId)
{
    const SeatServices& s = instance();
    return s.isPKMember && s.isPKMember(userId);
}

bool SeatServices::studyRoomStarted()
{
    const SeatServices& s = instance();
    return s.isSelfStudyRoomStart && s.isSelfStudyRoomStart();
}

bool SeatServices::drillRoomExists()
{
    const SeatServices& s = instance();
    return s.hasDrillRoom && s.hasDrillRoom();
}

bool SeatServices::inOwnDrillRoom()
{
    const SeatServices& s = instance();
    return s.inDrillRoom && s.inDrillRoom();
}

void SeatServices::declareHooks()
{
    // The tests capture this static by reference, so they see the hooks as they are when the test
    // runs, not as they are now.
    const SeatServices& s = instance();
    const auto declare = [](const char* name, const char* owner, std::function<bool()> isSet) {
        YavClientWiring::declare(QString::fromLatin1(name), QString::fromLatin1(owner), std::move(isSet));
    };
    declare("SeatServices::windowArea", "classroom", [&s] { return bool(s.windowWidget) && bool(s.windowArea); });
    declare("SeatServices::showCenterMessageTip", "classroom", [&s] { return bool(s.showCenterMessageTip); });
    // One name stands for five hooks: if only four of them are installed, the whole group counts
    // as unset.
    declare("SeatServices::pkStage", "activities", [&s] {
        return s.pkStage && s.pkId && s.isPKMember && s.isInPkGroup && s.setPkSeatInfo;
    });
    declare("SeatServices::showSpecificRedPackets", "activities", [&s] { return bool(s.showSpecificRedPackets); });
    declare("SeatServices::createPraisePicker", "activities", [&s] { return bool(s.createPraisePicker); });
    declare("SeatServices::isSelfStudyRoomStart", "rooms", [&s] { return bool(s.isSelfStudyRoomStart); });
    declare("SeatServices::hasDrillRoom", "rooms", [&s] { return bool(s.hasDrillRoom) && bool(s.inDrillRoom); });
}
