#pragma once
// Who may write in the class chat now. Four bans are kept apart: the teacher's ban of all members,
// the system's automatic ban, a tutor's ban of the whole class the tutor looks after, and bans of
// single users. Answers whether a user is shown as banned and whether the own user may toggle a
// single user's ban (and why not). A plain value holder for the teacher's and tutor's classroom
// window; GUI thread only.
#include "RoomRequestRecords.h"

#include <QList>
#include <QString>

class CProhibitChatData
{
public:
    CProhibitChatData();

    bool isOnChat() const { return m_onChat; }
    void setOnChat(bool onChat) { m_onChat = onChat; }
    bool isAutoForbidChat() const { return m_autoForbidChat; }
    void setAutoForbidChat(bool on) { m_autoForbidChat = on; }

    // Single-user bans; at most one entry per user id, the first tutor id given stays.
    bool isOffChatSingleUser(const QString& userId) const;
    void addOffChatList(const QString& userId, const QString& tutorId);
    void removeOffChatList(const QString& userId);
    void removeOffChatListByTutorId(const QString& tutorId);
    void setOffChatList(const QList<StudentProhibitChatInfo>& list);
    void clearOffChatList();
    const QList<StudentProhibitChatInfo>& offChatList() const { return m_offChatList; }

    // Tutors whose whole class is banned.
    bool findOffChatTutorList(const QString& tutorId) const;
    void addOffChatTutorList(const QString& tutorId);
    // Lifts that class ban only: single bans of its students are their own and stay.
    void removeOffChatTutorList(const QString& tutorId);
    void setOffChatTutorList(const QList<QString>& tutorIds);
    void clearOffChatTutorList();
    const QList<QString>& offChatTutorList() const { return m_offChatTutorList; }

    void resetProhibitChatData();

    // Whether the user is shown as banned.
    bool isOnChatUi(const QString& userId, const QString& tutorId) const;
    // Whether the own user may ban or unban this user one by one now; when not, message may get
    // the reason. The user id does not change the answer.
    bool isCanOperateChat(const QString& userId, const QString& tutorId, QString& message) const;

private:
    bool m_onChat = true;
    bool m_autoForbidChat = false;
    QList<QString> m_offChatTutorList;
    QList<StudentProhibitChatInfo> m_offChatList;
};
