#include "RoomsSeatServices.h"

#include "CStudyRoomManager.h"
#include "SeatServices.h"

void RoomsSeatServices::install()
{
    SeatServices::instance().isSelfStudyRoomStart = [] { return CStudyRoomManager::instance()->isSelfStudyRoomStart(); };
}
