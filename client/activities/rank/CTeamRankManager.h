#pragma once
// The after-class rank pages of a small lesson: the group-PK rank first when two groups or more
// took part, then the own group's members; the last page's confirm asks for the questionnaire.
#include "CTeamRankWidget.h"
#include "RoomRequestRecords.h"

#include <QList>
#include <QObject>
#include <QPointer>

class CTeamRankManager : public QObject
{
    Q_OBJECT
public:
    static CTeamRankManager* instance();

    // Takes ownership of the ranking (and its lists), builds the missing windows and frees the
    // record; null is ignored. A window that exists already keeps what it shows.
    void creatRankWidget(rankData* data);
    // True while the group-PK window or the own-group window exists.
    bool isShowAfterClassRankWidget() const;
    // Closes both windows without asking for the questionnaire.
    void closeRankWidget();

    CTeamRankWidget* pkGroupWidget() const { return m_pkGroupWidget; }
    CTeamRankWidget* userGroupWidget() const { return m_userGroupWidget; }
    // What the windows were built from.
    const QList<pkGroupInfo>& groups() const { return m_groups; }
    const QList<userGroupInfo>& users() const { return m_users; }

private:
    CTeamRankManager() = default;
    void requestQuestionnaire();

    QPointer<CTeamRankWidget> m_pkGroupWidget;
    QPointer<CTeamRankWidget> m_userGroupWidget;
    QList<pkGroupInfo> m_groups;
    QList<userGroupInfo> m_users;
};
