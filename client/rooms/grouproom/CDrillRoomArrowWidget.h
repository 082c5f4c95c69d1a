#pragma once
// The popup over a seated student for teachers and tutors: praise, stage up or down, remove.
// Created once per list and reused; it only hides on close.
#include "CArrowWidget.h"
#include "YqUserInfo.h"

class QPushButton;

class CDrillRoomArrowWidget : public CArrowWidget
{
    Q_OBJECT
public:
    CDrillRoomArrowWidget(QWidget* parent, bool translucent, const QString& backgroundColour, const QString& borderColour,
                          int radius);

    // Points the triangle at (pos.x, pos.y + 10), keeps 21 px inside the classroom window.
    void showDrillRoomArrowWidget(const YqUserInfo& user, const QPoint& pos);
    void updateUI();

    const YqUserInfo& shownUser() const { return m_user; }
    QPushButton* praiseButton() const { return m_praise; }
    QPushButton* stageButton() const { return m_stage; }
    QPushButton* removeButton() const { return m_remove; }

public slots:
    void onBtPraiseClicked();
    void onBtStepUpClicked();
    void onBtRemoveClicked();

private:
    YqUserInfo m_user;
    QPushButton* m_praise = nullptr;
    QPushButton* m_stage = nullptr;
    QPushButton* m_remove = nullptr;
};
