/*
 * Holds the chat bans as two flags and two lists and answers questions by combining them.
 * isOnChatUi() joins all four kinds, while isCanOperateChat() leaves out single-user bans, as
 * those are what it decides about. The core is consulted just to word the refusal for the own
 * role.
 */
#include "CProhibitChatData.h"

#include "CYqYavCore.h"

CProhibitChatData::CProhibitChatData() = default;

bool CProhibitChatData::isOffChatSingleUser(const QString& userId) const
{
    for (const StudentProhibitChatInfo& entry : m_offChatList) {
        if (entry.userId == userId)
            return true;
    }
    return false;
}

void CProhibitChatData::addOffChatList(const QString& userId, const QString& tutorId)
{
    if (isOffChatSingleUser(userId))
        return;
    StudentProhibitChatInfo entry;
    entry.tutorId = tutorId;
    entry.userId = userId;
    m_offChatList.append(entry);
}

void CProhibitChatData::removeOffChatList(const QString& userId)
{
    for (int i = 0; i < m_offChatList.size(); ++i) {
        if (m_offChatList.at(i).userId == userId) {
            // Stopping at the first match is enough while ids are unique, which addOffChatList()
            // ensures.
            m_offChatList.removeAt(i);
            return;
        }
    }
}

void CProhibitChatData::removeOffChatListByTutorId(const QString& tutorId)
{
    for (int i = 0; i < m_offChatList.size(); ++i) {
        if (m_offChatList.at(i).tutorId == tutorId) {
            m_offChatList.removeAt(i);
            return;
        }
    }
}

void CProhibitChatData::setOffChatList(const QList<StudentProhibitChatInfo>& list)
{
    // Taken over as it is, without the duplicate check of addOffChatList(), so the caller must
    // pass each user once.
    m_offChatList = list;
}

void CProhibitChatData::clearOffChatList()
{
    m_offChatList.clear();
}

bool CProhibitChatData::findOffChatTutorList(const QString& tutorId) const
{
    return m_offChatTutorList.contains(tutorId);
}

void CProhibitChatData::addOffChatTutorList(const QString& tutorId)
{
    if (!m_offChatTutorList.contains(tutorId))
        m_offChatTutorList.append(tutorId);
}

void CProhibitChatData::removeOffChatTutorList(const QString& tutorId)
{
    m_offChatTutorList.removeOne(tutorId);
}

void CProhibitChatData::setOffChatTutorList(const QList<QString>& tutorIds)
{
    m_offChatTutorList = tutorIds;
}

void CProhibitChatData::clearOffChatTutorList()
{
    m_offChatTutorList.clear();
}

void CProhibitChatData::resetProhibitChatData()
{
    m_onChat = true;
    m_autoForbidChat = false;
    m_offChatTutorList.clear();
    m_offChatList.clear();
}

// True means banned, despite the name: with chat open and the class not banned, a user in
// m_offChatList still gives true.
bool CProhibitChatData::isOnChatUi(const QString& userId, const QString& tutorId) const
{
    if (m_autoForbidChat || !m_onChat || m_offChatTutorList.contains(tutorId))
        return true;
    return isOffChatSingleUser(userId);
}

bool CProhibitChatData::isCanOperateChat(const QString&, const QString& tutorId, QString& message) const
{
    // Tested first, so this reason is given even when the teacher's or a tutor's ban is on as
    // well.
    if (m_autoForbidChat) {
        message = QStringLiteral("系统自动禁言中");
        return false;
    }
    CYqYavCore* core = CYqYavCore::instance();
    // With chat open for all, just a ban of this tutor's class stands in the way; its wording
    // depends on whether the own user is that tutor.
    if (m_onChat) {
        if (!m_offChatTutorList.contains(tutorId))
            return true;
        if (core->isSelfTutor() && tutorId == core->loginInfo.selfInfo.userId)
            message = QStringLiteral("你已开启本班全员禁言");
        else
            message = QStringLiteral("班主任已开启该班学生全员禁言");
        return false;
    }
    // For a role that is neither teacher nor tutor, message keeps what the caller put in.
    if (core->isSelfTeacher())
        message = QStringLiteral("你已开启全员禁言");
    else if (core->isSelfTutor())
        message = QStringLiteral("主讲老师已开启全员禁言");
    return false;
}
