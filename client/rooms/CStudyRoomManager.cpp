#include "CStudyRoomManager.h"

#include "CYqYavCore.h"

CStudyRoomManager* CStudyRoomManager::instance()
{
    static CStudyRoomManager manager;
    return &manager;
}

void CStudyRoomManager::showStudyTaskSetting(const QRect&, QWidget*)
{
    m_taskSettingShown = true;
}

void CStudyRoomManager::closeStudyTaskSetting()
{
    m_taskSettingShown = false;
}

void CStudyRoomManager::showMicroLectureSetting(const QRect&, QWidget*)
{
    m_microSettingShown = true;
}

void CStudyRoomManager::closeMicroLectureSetting()
{
    m_microSettingShown = false;
}

void CStudyRoomManager::startSelfStudyRoom(StartStudyRoomAck* ack)
{
    if (!ack)
        return;
    clear();
    CYqYavCore* core = CYqYavCore::instance();
    core->setInSelfStudyRoom(true);
    m_roomId = ack->studyRoomId > 0 ? ack->studyRoomId : -1;
    m_microLessonId = ack->microLessonId > 0 ? ack->microLessonId : -1;
    m_examId = ack->studyExamId > 0 ? ack->studyExamId : -1;
    m_started = true;
    m_uiOpen = true;
    core->setSelfStudyRoomUIOpen(true);
}

void CStudyRoomManager::setInSelfStudyRoomExam(bool in)
{
    CYqYavCore::instance()->setInSelfStudyRoomExam(in);
}

void CStudyRoomManager::clear()
{
    CYqYavCore* core = CYqYavCore::instance();
    core->setInSelfStudyRoom(false);
    core->setInSelfStudyRoomExam(false);
    core->setSelfStudyRoomUIOpen(false);
    m_roomId = -1;
    m_microLessonId = -1;
    m_examId = -1;
    m_examTitle.clear();
    m_started = false;
    m_uiOpen = false;
}

bool CStudyRoomManager::isSelfStudyRoomStart() const
{
    return m_roomId > 0 && m_started;
}

void CStudyRoomManager::openSelfStudyRoomUI(int roomId)
{
    if (roomId == m_roomId)
        m_uiOpen = true;
}

void CStudyRoomManager::checkSelfStudyExamReady(bool ready, int examId)
{
    m_examReady = ready;
    if (ready)
        m_examId = examId;
    m_preparingExam = false;
}

void CStudyRoomManager::checkMicroLectureReady(bool ready, int microLessonId)
{
    m_microReady = ready;
    if (ready)
        m_microLessonId = microLessonId;
}

void CStudyRoomManager::stopSelfStudyRoomPrepared(bool forgetParts)
{
    m_preparingExam = false;
    if (forgetParts) {
        m_examReady = false;
        m_microReady = false;
    }
}

void CStudyRoomManager::updateStudyRoomExamPaperInfo(const QString& examTypeName, const QString& examTypeId, int durationSeconds,
                                                     int paperId)
{
    m_examInfo.examTypeName = examTypeName;
    m_examInfo.examTypeId = examTypeId;
    m_examInfo.durationSeconds = durationSeconds;
    m_examInfo.paperId = paperId;
}
