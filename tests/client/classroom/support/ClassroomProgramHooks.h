#pragma once
// What main() installs for the program's windows, for a test that makes them as the program does
// (the lobby and classroom windows through their hooks, their services, seams and device check).
#include "ActivitiesSeatServices.h"
#include "CDovivavMainWindow.h"
#include "CDovivavStudyRoomWindow.h"
#include "CMediaPlayerManager.h"
#include "CTableMicController.h"
#include "CYavWindow.h"
#include "ClassroomExamServices.h"
#include "ClassroomPkSeams.h"
#include "ClassroomPlayerServices.h"
#include "ClassroomSeatServices.h"
#include "ClassroomStudentsHooks.h"
#include "DeviceCheckFrameView.h"
#include "DeviceCheckSetup.h"
#include "RoomsExamServices.h"
#include "RoomsSeatServices.h"
#include "StudentsSeatSeams.h"
#include "YavClientPageTips.h"

namespace classroomtest {

// The hooks for the classroom's rosters, seats, activities, rooms and players.
inline void installClassroomHooks()
{
    ClassroomStudentsHooks::install();
    CMediaPlayerManager::installHooks();
    CTableMicController::installHooks();
    ActivitiesSeatServices::install();
    RoomsSeatServices::install();
    RoomsExamServices::install();
    ClassroomSeatServices::install();
    ClassroomPkSeams::install();
    ClassroomExamServices::install();
    ClassroomPlayerServices::install();
    StudentsSeatSeams::install();
}

inline void installWhatMainInstalls()
{
    YavClientPageTips::install();
    CYavWindow::installAsLobbyWindow();
    CDovivavMainWindow::installAsClassroomWindow();
    CDovivavStudyRoomWindow::installAsRecordingRoomWindow();
    installClassroomHooks();
    DeviceCheckSetup::install();
    DeviceCheckFrameView::install();
}

} // namespace classroomtest
