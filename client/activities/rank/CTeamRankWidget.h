#pragma once
// An after-class rank window over the classroom: the group-PK rank ("PKGroup") or the own
// group's members ("userGroup"), on a mask, with a short flower animation.
#include "RoomRequestRecords.h"

#include <QLabel>
#include <QList>
#include <QMovie>
#include <QPointer>
#include <QWidget>

class CMaskWidget;
class CTeamBoardWidget;
class QPushButton;

class CTeamRankWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CTeamRankWidget(QWidget* parent);

    void creatPKRankWidget(QList<pkGroupInfo>* groups);
    void creatUserRankWidget(QList<userGroupInfo>* users);

    QString kind() const { return m_kind; }
    CTeamBoardWidget* board() const { return m_board; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QPushButton* closeButton() const { return m_closeButton; }
    CMaskWidget* mask() const { return m_mask; }
    QLabel* flowerLabel() const { return m_flowerLabel; }

signals:
    // Continue on the board (the window's kind) or the close button (always "userGroup").
    void sigConfirm(const QString& kind);

private:
    CMaskWidget* m_mask = nullptr;
    CTeamBoardWidget* m_board = nullptr;
    QLabel* m_titleLabel = nullptr;
    QPushButton* m_closeButton = nullptr;
    QString m_kind;
    QPointer<QLabel> m_flowerLabel;
    QPointer<QMovie> m_flower;
};
