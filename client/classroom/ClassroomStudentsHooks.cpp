/*
 * Gives the roster widgets their answers from the room managers and the classroom window without
 * making them depend on either. The hooks ask the managers and the window at call time, so they
 * follow the current state and install() can run before a window exists. Hooks about the chat ban
 * can also answer that nothing is known.
 */
#include "ClassroomStudentsHooks.h"

#include "CDovivavMainWindow.h"
#include "CGroupRoomManager.h"
#include "CProhibitChatData.h"
#include "CStudyRoomManager.h"
#include "CVideoPKManager.h"
#include "CYqYavCore.h"
#include "StudentsHooks.h"

namespace {

// Null without a window or when the core's window is of another class.
CDovivavMainWindow* classroomWindow()
{
    return qobject_cast<CDovivavMainWindow*>(CYqYavCore::instance()->classroomWindow.data());
}

// The classroom window's chat-ban state, or null without a classroom window.
const CProhibitChatData* prohibitChatData()
{
    CDovivavMainWindow* window = classroomWindow();
    return window ? window->getProhibitChatData() : nullptr;
}

} // namespace

void ClassroomStudentsHooks::install()
{
    StudentsHooks& hooks = StudentsHooks::instance();
    hooks.hasDrillRoom = [] { return CGroupRoomManager::instance()->hasDrillRoom(); };
    hooks.isInDrillRoomSeat = [](const QString& userId) { return CGroupRoomManager::instance()->isInSeat(userId); };
    hooks.isSelfStudyRoomStart = [] { return CStudyRoomManager::instance()->isSelfStudyRoomStart(); };
    hooks.roomRealmId = [] { return CGroupRoomManager::instance()->getRoomRealmId(); };
    hooks.isPkingOrPkResultStage = [] { return CVideoPKManager::instance()->isPkingOrPkResultStage(); };
    // An empty optional means there is no chat-ban state to ask, which a plain false would hide.
    hooks.isOffChatSingleUser = [](const QString& userId) -> std::optional<bool> {
        const CProhibitChatData* data = prohibitChatData();
        return data ? std::optional<bool>(data->isOffChatSingleUser(userId)) : std::nullopt;
    };
    hooks.isOnChatUi = [](const QString& userId, const QString& tutorId) -> std::optional<bool> {
        const CProhibitChatData* data = prohibitChatData();
        return data ? std::optional<bool>(data->isOnChatUi(userId, tutorId)) : std::nullopt;
    };
    hooks.onUserPraise = [](const QString& userId, int groupSeq, const QString& moveType, const QPoint& pos) {
        if (CDovivavMainWindow* window = classroomWindow())
            window->onUserPraise(userId, groupSeq, moveType, pos);
    };
    // Comes last, when the hooks above are all in place.
    StudentsHooks::declareToWiring();
}
