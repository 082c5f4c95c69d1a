#pragma once
// The student roster of the classroom: the students by groups, with their tutors, counts, search,
// hands-up window and hover tools, and for teachers and tutors the go-up and automatic on-table
// tools. It owns every user record that arrives in its group lists; other widgets borrow them
// through guarded pointers. GUI thread only, but for the search, which matches names on a worker
// thread of its own against a snapshot taken here.
#include "CStudentHeadItem.h"
#include "YqSocketRecords.h"
#include "YqUserInfo.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

struct DeviceState;
struct JoinAllocatedGroupInfo;
struct LecturerInfo;
struct StudentPage;

class CAutoOnTablePopupWidget;
class CHoverToolArrowWidget;
class CHoverToolArrowWidgetEx;
class CStudentGroupWidget;
class CStudentPersonalInfoPanel;
class CStudentSearchListWidget;
class CStudentSearchWidget;
class CTipsButton;
class CTipsWidget;
class CTutorListItem;
class FormHandsUpList;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QThread;
class QTimer;
class QVBoxLayout;
class StudentSearchWorker;

Q_DECLARE_METATYPE(QList<QPointer<YqUserInfo>>)

class CStudentListWidget : public QWidget
{
    Q_OBJECT
public:
    CStudentListWidget(int width, int height, QWidget* parent);
    ~CStudentListWidget() override;

    // ---- roster: loading and merging ----
    // Replaces the roster; the roster owns the groups' records from here on.
    void addAllStudentGroup(const QList<StudentGroup>& groups);
    // Takes the page's groups (the page keeps empty containers); a null page does nothing.
    void addAllStudentGroup(StudentPage* page);
    // Merges groups into the roster. Every record is taken over or freed here: the incoming
    // slots are left null, so the caller frees only its containers.
    void updateStudentGroup(QList<StudentGroup>& groups);
    void updateStudentInfo(StudentGroup& listed, StudentGroup& incoming);
    void clearAllGroupData();

    // ---- per-user updates; a user not listed is ignored ----
    void updateOnlineStatus(const QString& userId, bool online);
    void updateHandsUpOnlineStatus(const QString& userId, bool online);
    void handsEvent(const QString& userId, bool up);
    void updateUserStepUpStatus(QString userId, bool onStage);
    void updateUserLianMaiStatus(QString userId, bool onVoice);
    void updateCoin(const YqUserInfo& user);
    void updatePraise(const YqUserInfo& user);
    void editUserInfo(const YqUserInfo& user);
    void deviceStateChange(const QString& userId, DeviceState* state);
    void updateHandsUpList(const QList<YqUserInfo>& students);
    void updateMyInfo(const YqUserInfo& user);
    void updateReputations(const QList<QString>& codes);

    // ---- queries ----
    // The roster's own record of the user, or null; borrowed until the next reload.
    YqUserInfo* getUserInfoById(const QString& userId);
    void getUserInfoList(QList<YqUserInfo*>& out);
    bool getGroupInfoByIndex(int seq, StudentGroup* out) const;
    QList<QString> getGroupUserIds(int seq) const;
    CStudentHeadItem* getStudentHeadItemByUserId(const QString& userId) const;
    bool isItemPosInList(CStudentHeadItem* item) const;
    const QList<StudentGroup>& groups() const { return m_groups; }

    // ---- the classroom's user lists ----
    void filterClassmates(QList<YqUserInfo>& users);
    void filterRobotAtOnlyCurrentStudent(QList<YqUserInfo>& users);
    void resetAllStudentWhenAiLesson();

    // ---- order and membership ----
    static bool sortGroupStudentList(const StudentGroup& a, const StudentGroup& b);
    static void sortStudentList(QList<YqUserInfo*>& students, const QString& userId, const QString& aheadUserId);
    void userConfirmAllocatedGroup(const JoinAllocatedGroupInfo& info);
    void updateGroupStudentCapacity(int capacity);

    // ---- tutors ----
    void setTutorMapAndCreateView(const QList<YqUserInfo>& tutors);
    void updateTutorOnlineStatus(const YqUserInfo& tutor, bool online);
    void updateTutorOnlineStatus(const QList<YqUserInfo>& tutors, bool online);
    void callTutorOnlineStudentCount(const QString& tutorId, int delta);
    void updateOnlineNum();
    // The server's tutors for the class view; the tutor items take the records over and the
    // list is left empty, so its owner frees only the list.
    void updateGroupView(QList<LecturerInfo*>* tutors);

    // ---- counters ----
    void updateOnlineStudentCount();
    void callOnlineStudentCount(YqUserInfo* before, YqUserInfo* after);
    void callOnlineStudentCount(const StudentGroup& group);

    // ---- views ----
    void refreshGroupUI(int scrollValue);
    void appThemeColorChanged();
    void lessonStateChange();
    void updateStudentListOnChatStatus();
    void showChatAckToastTipWidget(const QString& userId, const QString& text);
    QRect getChatAckUserHeadRect(const QString& userId) const;
    void closeHandsUpList();

    // The hover tools over a head item: centred on pos.x, their bottom edge at pos.y + 9.
    void showHoverToolWidget(const YqUserInfo& user, QPoint pos, CStudentHeadItem::HeadItemType type);
    void showHoverToolWidgetEx(const YqUserInfo& user, QPoint pos, CStudentHeadItem::HeadItemType type);
    // atPointOnly false hides both tools; true only those shown for pos.
    void hideHoverToolWidget(bool atPointOnly, QPoint pos);
    void hideHoverToolWidgetEx(bool atPointOnly, QPoint pos);

    // ---- go-up and automatic on-table ----
    void updateBtStatus();
    void updateNextGroupIndex(int seq);
    void judgeAutoOnTable();
    void groupStepUp(int seq);
    bool isAutoOnTableOpen() const { return m_autoOnTableOpen; }

    // ---- search ----
    void createSearchThread(const QString& text, bool finished);
    void refreshSearchUI();
    static bool sortSearchCompletedList(const QPointer<YqUserInfo>& a, const QPointer<YqUserInfo>& b);

    // ---- read-outs for tests and the classroom ----
    CHoverToolArrowWidget* hoverTool() const { return m_hoverTool; }
    CHoverToolArrowWidgetEx* hoverToolEx() const { return m_hoverToolEx; }
    FormHandsUpList* handsUpList() const;
    const QList<CStudentGroupWidget*>& groupRows() const { return m_groupRows; }
    QScrollArea* scrollArea() const { return m_scrollArea; }
    QWidget* listContent() const { return m_listContent; }
    QLabel* countLabel() const { return m_countLabel; }
    QWidget* emptyPlaceholder() const { return m_emptyWidget; }
    QWidget* bottomArea() const { return m_bottomWidget; }
    QWidget* viewSwitch() const { return m_viewSwitch; }
    QPushButton* allViewButton() const { return m_btAll; }
    QPushButton* classViewButton() const { return m_btClass; }
    QScrollArea* tutorStrip() const { return m_tutorScroll; }
    QList<CTutorListItem*> tutorItems() const;
    bool isClassView() const { return m_classView; }
    QString selectedTutorId() const { return m_selectedTutorId; }
    CTipsButton* goUpButton() const { return m_btGoUp; }
    QLabel* goUpTextLabel() const { return m_goUpText; }
    QLabel* countdownLabel() const { return m_countdownLabel; }
    QWidget* goUpRow() const { return m_goUpRow; }
    QWidget* autoBox() const { return m_autoBox; }
    QPushButton* autoButton() const { return m_btAuto; }
    QPushButton* stopButton() const { return m_btStop; }
    QCheckBox* currentStudentCheckBox() const { return m_cbCurStudent; }
    QLabel* autoOnTableDot() const { return m_redDot; }
    int nextGroupSeq() const { return m_nextGroupSeq; }
    QString nextGroupName() const { return m_nextGroupName; }
    int autoRemaining() const { return m_autoRemaining; }
    int autoInterval() const { return m_autoInterval; }
    CStudentSearchWidget* searchBox() const { return m_searchBox; }
    CStudentSearchListWidget* searchList() const;
    QString searchText() const { return m_searchText; }
    // Runs started so far (each hands over at most one result).
    int searchRunCount() const;
    // The search's worker thread, once the first search made it.
    QThread* searchThread() const;
    CStudentPersonalInfoPanel* personalPanel() const { return m_personalPanel; }

public slots:
    void onSetAutoOnTableOpen(bool open);
    // Kind 1 (a voice tile) praises with type "4", kind 0 (a roster tile) with "1".
    void onPraise(QString userId, int kind);
    void onRedPacket(QString userId, QString name);
    void onBtGoUpClicked();
    void onBtSigninClicked() {}
    void onVerticalScrollBarValueChanged(int value);
    void onBtHandsUpListClicked();
    void onBtAutoOnTableClicked();
    void onBtStopAutoOnTableClicked();
    void onSetAutoOnTableTime(int seconds);
    void onAutoOnTableTimeout();
    void onCheckBoxCurStudentClicked(int state);
    void onBtGroupViewSwitchClicked(QAbstractButton* button);
    void onBtGroupTutorSwitchClicked(QAbstractButton* button);
    void onStartSearch();
    void onCancelSearch();
    void onRunSearchThread();
    // A run's result; runs older than the last one asked for are dropped.
    void onSearchCompleted(const QList<QPointer<YqUserInfo>>& results, int run);
    // The worker left a result: takes it.
    void onSearchResultReady();
    void onSearchItemClicked(const QString& name);
    void onDrillRoomSeatInfoChanged(QString roomRealm);

signals:
    void sigDragBegin();
    void sigDragEnd();
    void sigUserPraise(QString userId, int groupSeq, QString moveType, QPoint pos);
    // 0 left arrow, 1 right arrow, 2 F5, pressed while the list has the focus.
    void sigkeyPress(int key);
    void sigSearchCompleted(const QList<QPointer<YqUserInfo>>& results);
    void sigOnChat(QString userId, QString tutorId, bool onChat);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct TutorEntry {
        QString name;
        bool online = false;
    };

    void initUI();
    void createTeacherTools();
    void createStudentTools();
    void createTutorView();
    void createTutorWidgetOnNonBigLesson();
    void createTutorWidget(QList<LecturerInfo*> tutors, CTutorListItem** first);
    CTutorListItem* createTutorItem(const QPoint& pos, const QSize& size, LecturerInfo* tutor, bool online);
    void clearTutorItems();
    void refreshTutorScrollWidget(CTutorListItem* item);
    void refreshGroupAllClassUI(const QRect& visible, const QList<StudentGroup>& groups, int& rows);
    void refreshGroupHoldClassUI(const QRect& visible, const QString& tutorId, int& rows);
    void calcBackgroundImagePos();
    void deletePlaceholderIfFilled();
    // One line of the roster's size and counts after a load or a merge.
    void logRoster() const;
    void feedHandsUpList(YqUserInfo* user);
    void updateGoUpText(bool ready);
    void restyleGoUpText();
    void setGoUpDisabled(bool disabled);
    bool teacherOrTutor() const;
    bool bottomHiddenByClassView() const;
    void finishSearchRequested(const QString& text, bool fromBox);
    void stopSearchThread();

    // go-up and automatic on-table
    bool m_autoOnTableOpen = false;
    int m_autoInterval = 30;
    int m_autoRemaining = 30;
    int m_nextGroupSeq = 0;
    bool m_firstGoUpPending = true;
    QString m_nextGroupName;

    // panel
    QWidget* m_container = nullptr;
    QVBoxLayout* m_containerLayout = nullptr;
    QWidget* m_backgroundWidget = nullptr;
    QWidget* m_emptyWidget = nullptr;
    QWidget* m_headerWidget = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_countCaption = nullptr;
    QLabel* m_countLabel = nullptr;
    QLabel* m_headerLine = nullptr;
    QWidget* m_viewSwitch = nullptr;
    QPushButton* m_btAll = nullptr;
    QPushButton* m_btClass = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    QWidget* m_listContent = nullptr;
    QScrollArea* m_tutorScroll = nullptr;
    QWidget* m_tutorContent = nullptr;
    QLabel* m_tutorLine = nullptr;
    QButtonGroup* m_tutorGroup = nullptr;
    QWidget* m_bottomWidget = nullptr;

    bool m_classView = false;
    QPointer<CTutorListItem> m_selectedTutorItem;
    QString m_selectedTutorId;
    QMap<QString, TutorEntry> m_tutorMap;

    CStudentSearchWidget* m_searchBox = nullptr;
    QPointer<CStudentSearchListWidget> m_searchList;

    // teacher tools
    QWidget* m_goUpRow = nullptr;
    CTipsButton* m_btGoUp = nullptr;
    QLabel* m_goUpGlyph = nullptr;
    QLabel* m_goUpText = nullptr;
    QLabel* m_countdownLabel = nullptr;
    QWidget* m_autoBox = nullptr;
    QPushButton* m_btAuto = nullptr;
    QPushButton* m_btStop = nullptr;
    QLabel* m_redDot = nullptr;
    QCheckBox* m_cbCurStudent = nullptr;

    CStudentPersonalInfoPanel* m_personalPanel = nullptr;
    QPointer<FormHandsUpList> m_handsUpList;
    QPointer<CAutoOnTablePopupWidget> m_autoPopup;

    // search
    std::unique_ptr<StudentSearchWorker> m_searchWorker;
    QString m_searchText;
    bool m_searchFinished = false;
    // A run was asked for and has not started yet (the thread was busy).
    bool m_searchRunPending = false;

    QTimer* m_autoTimer = nullptr;
    CHoverToolArrowWidget* m_hoverTool = nullptr;
    CHoverToolArrowWidgetEx* m_hoverToolEx = nullptr;
    QPointer<CTipsWidget> m_chatAckTip;

    QList<StudentGroup> m_groups;
    // userId -> the first listed record of that user; kept with every load and merge.
    QHash<QString, YqUserInfo*> m_index;
    QList<CStudentGroupWidget*> m_groupRows;
    // userId -> the first pooled row tile bound to that user (shown rows first); rebuilt when
    // rows are rebound, checked on every look-up.
    mutable QHash<QString, CStudentHeadItem*> m_headByUserId;
    void rebuildHeadIndex() const;
};
