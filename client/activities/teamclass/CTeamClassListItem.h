#pragma once
// One team card: the team's name badge, one seat per place, and a cover with a mark once every
// seat holds a confirmed member. A left click on another team's open card asks to move there.
#include "CTeamClassListItemInfo.h"

#include <QList>
#include <QWidget>

class CElidedLabel;
class CTeamClassHeadItem;
class QLabel;

class CTeamClassListItem : public QWidget
{
    Q_OBJECT
public:
    explicit CTeamClassListItem(QWidget* parent);

    void updateItemInfo(const CTeamClassListItemInfo& info);
    void setGroupSeq(int groupSeq) { m_groupSeq = groupSeq; }
    int groupSeq() const { return m_groupSeq; }
    static bool isSelfTeam(const CTeamClassListItemInfo& info);
    static bool isTeamSuccess(const CTeamClassListItemInfo& info);
    void appThemeColorChanged();

    bool selfTeam() const { return m_selfTeam; }
    bool complete() const { return m_complete; }
    const QList<CTeamClassHeadItem*>& headItems() const { return m_headItems; }
    QString teamName() const;
    bool coverShown() const;

signals:
    void sigClickedGroupItem(int groupSeq);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CTeamClassHeadItem* createHeadItem();
    void addHeadItem(int count);
    void updateHeadItem(const CTeamClassListItemInfo& info);
    void layoutHeadItemList();

    int m_groupSeq = -1;
    bool m_selfTeam = false;
    bool m_complete = false;
    QList<CTeamClassHeadItem*> m_headItems;
    QWidget* m_body = nullptr;
    CElidedLabel* m_nameLabel = nullptr;
    QWidget* m_cover = nullptr;
    QLabel* m_successImage = nullptr;
};
