/*
 * Points the classroom's media calls at the player manager and the player's study-room questions
 * at the study-room manager. Each function passes its arguments on unchanged and keeps no state of
 * its own. A seam is unset until install() has assigned it, so install() has to run before the
 * first media call.
 */
#include "ClassroomPlayerServices.h"

#include "CMediaPlayerManager.h"
#include "CStudyRoomManager.h"
#include "ClassroomMediaSeams.h"
#include "PlayerStudyRoomSeams.h"

namespace ClassroomPlayerServices {

void install()
{
    ClassroomMediaSeams& seams = ClassroomMediaSeams::instance();
    // Fetched once and captured as a plain pointer, so the manager must live as long as the seams
    // can be called.
    CMediaPlayerManager* players = CMediaPlayerManager::instance();
    seams.openMediaInClassRoomRes = [players](MediaInfo* info, const QRect& area, QWidget* parent, bool sync) {
        players->openMediaInClassRoomRes(info, area, parent, sync);
    };
    seams.syncRefreshMediaProgress = [players](MediaInfo* info, bool broadcast) {
        players->syncRefreshMediaProgress(info, broadcast);
    };
    seams.refreshMediaProgress = [players](MediaInfo* info) { players->refreshMediaProgress(info); };
    seams.pauseMedia = [players](MediaInfo* info) { players->pauseMedia(info); };
    seams.resumeMedia = [players](MediaInfo* info) { players->resumeMedia(info); };
    seams.adjustMediaPosition = [players](MediaInfo* info) { players->adjustMediaPosition(info); };
    seams.closeMedia = [players](MediaInfo* info) { players->closeMedia(info); };
    seams.closeMediaAndSync = [players] { players->closeMediaAndSync(); };

    PlayerStudyRoomSeams& room = PlayerStudyRoomSeams::instance();
    // Looked up at each call, so installing doesn't touch the study-room manager.
    room.microLessonId = [] { return CStudyRoomManager::instance()->getMicroLessonId(); };
    room.studyExamTitle = [] { return CStudyRoomManager::instance()->studyExamTitle(); };
}

} // namespace ClassroomPlayerServices
