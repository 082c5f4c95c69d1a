#pragma once
// One seat on a team card: the member's head picture in a round frame, or "空位" for a free seat,
// and the member's name below.
#include "CTeamClassListItemInfo.h"

#include <QImage>
#include <QWidget>

class CElidedLabel;
class CLabelHead;
class QLabel;
class QStackedWidget;

class CTeamClassHeadItem : public QWidget
{
    Q_OBJECT
public:
    explicit CTeamClassHeadItem(QWidget* parent);

    void setSelfTeam(bool selfTeam);
    void updateInfo(const CTeamClassStudentItemInfo& info);
    void initStyle();

    QString userId() const { return m_userId; }
    bool isFreeShown() const;
    QString shownName() const;
    QImage shownPicture() const;

private:
    QString m_userId;
    QString m_avatar;
    bool m_selfTeam = false;
    QWidget* m_frame = nullptr;
    QStackedWidget* m_stack = nullptr;
    CLabelHead* m_head = nullptr;
    QLabel* m_freeLabel = nullptr;
    CElidedLabel* m_nameLabel = nullptr;
};
