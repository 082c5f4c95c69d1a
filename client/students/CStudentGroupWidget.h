#pragma once
// One group of the roster as a strip: a title, for teachers and tutors the group's step-up,
// mic-link and praise buttons, a head tile per student and, in small lessons, "空位" circles for
// the free places. It shows the roster's records and never owns them; a record the roster frees
// reads as gone. GUI thread only.
#include "YqSocketRecords.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class CStudentHeadItem;
class CStudentListWidget;
class CTipsButton;
class QLabel;

class CStudentGroupWidget : public QWidget
{
    Q_OBJECT
public:
    CStudentGroupWidget(int width, int height, const StudentGroup& group, CStudentListWidget* list, QWidget* parent);

    void refreshUI(const StudentGroup& group);
    void appThemeColorChanged();
    void updateGroupView(bool flag);
    void updateGroupButtonOperationControl();
    void updateGroupWidgetButtonStatus();
    void updateOnTableAndOnLianMaiState();
    void lessonStateChange();
    // False when no tile of this strip shows the user.
    bool updateUserStepUpStatus(QString userId, bool on);
    bool updateUserLianMaiStatus(QString userId, bool on);
    bool updateOnlineStatus(const QString& userId, bool online);
    void updateStudentListOnChatStatus();
    CStudentHeadItem* getStudentHeadItemByUserId(const QString& userId) const;
    static int getWidgetHeight() { return 111; }
    void layoutStudentItem();
    void fillStudentNullItem();
    void initNullItemStyle();

    // The x of slot k: tiles and empty places share the slots.
    int slotX(int k) const;
    QLabel* titleLabel() const { return m_titleLabel; }
    const QList<QLabel*>& nullItems() const { return m_nullItems; }
    const QList<CStudentHeadItem*>& headItems() const { return m_headItems; }
    CTipsButton* stepUpButton() const { return m_stepUpButton; }
    CTipsButton* micLinkButton() const { return m_micLinkButton; }
    CTipsButton* praiseButton() const { return m_praiseButton; }
    bool groupOnStage() const { return m_groupOnStage; }
    bool groupOnMicLink() const { return m_groupOnMicLink; }

public slots:
    void onGroupStepUpClicked();
    void onGroupLianMaiClicked();
    void onGroupPraiseClicked();

private:
    // The students of the group, null entries skipped.
    QList<YqUserInfo*> students() const;

    bool m_groupOnStage = false;
    bool m_groupOnMicLink = false;
    QLabel* m_titleLabel = nullptr;
    QList<QLabel*> m_nullItems;
    QList<CStudentHeadItem*> m_headItems;
    QPointer<CStudentListWidget> m_list;
    CTipsButton* m_stepUpButton = nullptr;
    CTipsButton* m_micLinkButton = nullptr;
    CTipsButton* m_praiseButton = nullptr;
    bool m_viewFlag = false;
    // The group's number and names; its students are held in m_students only.
    StudentGroup m_group;
    // Guarded: a reload of the roster frees the records while a pooled row still holds them.
    QList<QPointer<YqUserInfo>> m_students;
    QLabel* m_line = nullptr;
};
