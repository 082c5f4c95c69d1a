#pragma once
// The class information panel: the roster by groups with tutors, search, hands up, roll call and
// the chat-ban buttons. Least form: it keeps the roster's user records (by id, in order), their
// stage, voice, hand, online and praise states, and offers the operations and signals the
// classroom window uses; the grouped view and its items come with the roster's own work.
#include "CStudentHeadItem.h"
#include "YqSocketRecords.h"
#include "YqUserInfo.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

struct DeviceState;
struct JoinAllocatedGroupInfo;
struct LecturerInfo;
struct StudentPage;

class CHoverToolArrowWidget;
class FormHandsUpList;
class CHoverToolArrowWidgetEx;

class CStudentListWidget : public QWidget
{
    Q_OBJECT
public:
    CStudentListWidget(int width, int height, QWidget* parent);
    ~CStudentListWidget() override;

    // The roster's own record of the user, or null.
    YqUserInfo* getUserInfoById(const QString& userId);
    void getUserInfoList(QList<YqUserInfo*>& out);
    CStudentHeadItem* getStudentHeadItemByUserId(const QString& userId) const;
    bool isItemPosInList(CStudentHeadItem* item) const;

    void addAllStudentGroup(const QList<StudentGroup>& groups);
    void addAllStudentGroup(StudentPage* page);
    void updateStudentGroup(const QList<StudentGroup>& groups);
    void updateReputations(const QList<QString>& userIds);
    void setTutorMapAndCreateView(const QList<YqUserInfo>& tutors);
    void deviceStateChange(const QString& userId, DeviceState* state);
    void filterClassmates(QList<YqUserInfo>& users);
    void filterRobotAtOnlyCurrentStudent(QList<YqUserInfo>& users);
    void updateMyInfo(const YqUserInfo& user);
    void handsEvent(const QString& userId, bool up);
    void updateHandsUpList(const QList<YqUserInfo>& students);
    void updateNextGroupIndex(int index);
    void updateGroupStudentCapacity(int capacity);
    int groupStudentCapacity() const { return m_groupStudentCapacity; }
    void updateStudentListOnChatStatus();
    void updateUserStepUpStatus(QString userId, bool onStage);
    void updateUserLianMaiStatus(QString userId, bool onVoice);
    void userConfirmAllocatedGroup(const JoinAllocatedGroupInfo& info);
    void showChatAckToastTipWidget(const QString& userId, const QString& text);
    void updatePraise(const YqUserInfo& user);
    void updateBtStatus();
    void updateOnlineStudentCount();
    void resetAllStudentWhenAiLesson();
    void updateOnlineStatus(const QString& userId, bool online);
    void updateOnlineNum();
    void updateHandsUpOnlineStatus(const QString& userId, bool online);
    void updateTutorOnlineStatus(const YqUserInfo& tutor, bool online);
    void updateTutorOnlineStatus(const QList<YqUserInfo>& tutors, bool online);
    void updateGroupView(QList<LecturerInfo*> lecturers);
    void editUserInfo(const YqUserInfo& user);
    void updateCoin(const YqUserInfo& user);
    void closeHandsUpList();
    void lessonStateChange();
    void appThemeColorChanged();
    bool isAutoOnTableOpen() const { return m_autoOnTable; }

    // The hover tools over a head item: centred on pos.x, their bottom edge at pos.y + 9.
    void showHoverToolWidget(const YqUserInfo& user, QPoint pos, CStudentHeadItem::HeadItemType type);
    void showHoverToolWidgetEx(const YqUserInfo& user, QPoint pos, CStudentHeadItem::HeadItemType type);
    // atPointOnly false hides both tools; true only those shown for pos.
    void hideHoverToolWidget(bool atPointOnly, QPoint pos);
    void hideHoverToolWidgetEx(bool atPointOnly, QPoint pos);
    CHoverToolArrowWidget* hoverTool() const { return m_hoverTool; }
    CHoverToolArrowWidgetEx* hoverToolEx() const { return m_hoverToolEx; }
    // The hands-up window while it is open, else null.
    FormHandsUpList* handsUpList() const;

public slots:
    void onSetAutoOnTableOpen(bool open);
    // Kind 1 (a voice tile) praises with type "4", kind 0 (a roster tile) with "1".
    void onPraise(QString userId, int kind);
    void onSetAutoOnTableTime(int seconds);
    void onDrillRoomSeatInfoChanged(QString roomRealm);
    void onBtHandsUpListClicked();

signals:
    void sigDragBegin();
    void sigDragEnd();
    void sigUserPraise(QString userId, int groupSeq, QString moveType, QPoint pos);
    void sigOnChat(QString userId, QString tutorId, bool onChat);
    // 0 left arrow, 1 right arrow, 2 F5, pressed while the list has the focus.
    void sigkeyPress(int key);

private:
    void addUser(const YqUserInfo& user);
    // Passes the roster's record of the user (when known) to the open hands-up window.
    void feedHandsUpList(const QString& userId);

    std::vector<std::unique_ptr<YqUserInfo>> m_users;
    CHoverToolArrowWidget* m_hoverTool = nullptr;
    CHoverToolArrowWidgetEx* m_hoverToolEx = nullptr;
    QPointer<FormHandsUpList> m_handsUpList;
    int m_groupStudentCapacity = 6;
    int m_nextGroupIndex = 0;
    int m_autoOnTableSeconds = 30;
    bool m_autoOnTable = false;
};
