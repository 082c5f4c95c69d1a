/*
 * Fills two ExamStudyRoomSeams hooks with lambdas that reach the study room manager when called,
 * not when installed.
 */
#include "RoomsExamServices.h"

#include "CStudyRoomManager.h"
#include "ExamStudyRoomSeams.h"

void RoomsExamServices::install()
{
    ExamStudyRoomSeams::declareHooks();
    ExamStudyRoomSeams& seams = ExamStudyRoomSeams::instance();
    seams.studyRoomExamInfo = [] { return CStudyRoomManager::instance()->getStudyRoomExamInfo(); };
    seams.chooseExam = [](const QString& typeName, const QString& typeId, int durationSeconds, int paperId) {
        CStudyRoomManager* rooms = CStudyRoomManager::instance();
        // Marks the exam part as chosen, so checkStudyRoomPrepared() includes it in the
        // preparation.
        rooms->examTaskChosen = true;
        rooms->updateStudyRoomExamPaperInfo(typeName, typeId, durationSeconds, paperId);
    };
}
