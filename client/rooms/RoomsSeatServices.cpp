/*
 * Fills hooks with lambdas that ask the room managers at each call, so callers get the current
 * state, not a copy.
 */
#include "RoomsSeatServices.h"

#include "CGroupRoomManager.h"
#include "CStudyRoomManager.h"
#include "SeatServices.h"
#include "Uifeatures.h"

void RoomsSeatServices::install()
{
    SeatServices::instance().isSelfStudyRoomStart = [] { return CStudyRoomManager::instance()->isSelfStudyRoomStart(); };
    SeatServices::instance().hasDrillRoom = [] { return CGroupRoomManager::instance()->hasDrillRoom(); };
    SeatServices::instance().inDrillRoom = [] { return CGroupRoomManager::instance()->inDrillRoom(); };
    // Same question as above, so both hooks give the same answer.
    UifeaturesHooks::instance().inDrillRoom = [] { return CGroupRoomManager::instance()->inDrillRoom(); };
}
