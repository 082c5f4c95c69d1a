#pragma once
// The group and personal after-class ranking windows. Least form: it takes the ranking over,
// keeps its two lists and frees the record; the windows come with the activities' own work.
#include "RoomRequestRecords.h"

#include <QList>
#include <QObject>

class CTeamRankManager : public QObject
{
    Q_OBJECT
public:
    static CTeamRankManager* instance();

    // Takes ownership of the ranking (and its lists) and releases it; null is ignored.
    void creatRankWidget(rankData* data);
    // True while one of the after-class ranking windows exists.
    bool isShowAfterClassRankWidget() const { return m_shown; }
    void closeRankWidget();

    const QList<pkGroupInfo>& groups() const { return m_groups; }
    const QList<userGroupInfo>& users() const { return m_users; }

private:
    CTeamRankManager() = default;
    bool m_shown = false;
    QList<pkGroupInfo> m_groups;
    QList<userGroupInfo> m_users;
};
