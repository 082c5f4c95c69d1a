#pragma once
// The video PK between students or teams: its stage, id, team size, names and times as the room
// reports them; the teacher's mode chooser, the VS layout and the result page; and the answers to
// what the rest of the classroom asks (is a PK running, is this user a member, where is this
// member's seat). The stage changes only when a room answer or event says so. GUI thread only.
#include "CLimitMovePosWidget.h"
#include "CPkResultWidget.h"
#include "CToolControlWidget.h"
#include "CVSDispatcher.h"
#include "CVideoPkSelectionWidget.h"
#include "PkResultInfo.h"
#include "VideoPKRecords.h"
#include "YqGlobal.h"
#include "YqUserInfo.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

class CCameraDisplayWidget;
class QWidget;

class CVideoPKManager : public QObject
{
    Q_OBJECT
public:
    // 0 none, 1 preparing, 2 ready, 3 running, 4 result page.
    enum PK_Stage : int { PkNone = 0, PkPreparing = 1, PkReady = 2, PkRunning = 3, PkResult = 4 };
    using SelectionWidget = CToolControlWidget<CLimitMovePosWidget<CVideoPkSelectionWidget>>;

    static CVideoPKManager* instance();

    // Stage and identity.
    void setPkStage(const PK_Stage& stage);
    // The server's words, case-sensitive: "READY" 2, "BEGIN" 3, "CLOSE" 4 with "UI_OPEN" else 0.
    void setPkStage(const QString& state, const QString& uiState);
    PK_Stage pkStage() const { return m_stage; }
    void setPKId(int pkId) { m_pkId = pkId; }
    // -1 when there is no PK.
    int getPkId() const { return m_pkId; }
    void setPvPCount(int count);
    int getPvPCount() const { return m_pvpCount; }
    int pvpCount() const { return m_pvpCount; }
    bool isPkStartStage() const;
    bool isPkStartOrPkResultStage() const;
    bool isPkingStage() const { return m_stage == PkRunning; }
    bool isPkingOrPkResultStage() const { return m_stage == PkRunning || m_stage == PkResult; }
    bool isPkResultWidget() const { return m_stage == PkResult; }
    bool isPKMember(const QString& userId) const;
    bool isSelfInPk() const;
    // "pk_ready" goes out when the second of the two flags turns true in stage 1.
    void setAllStepDown(bool down);
    void setAllMicDown(bool down);
    bool isAllStepDown() const { return m_allStepDown; }
    bool isAllMicDown() const { return m_allMicDown; }
    void setGroupName(const QString& left, const QString& right);
    QString leftGroupName() const { return m_strLeftGroupName; }
    QString rightGroupName() const { return m_strRightGroupName; }
    void setPkTime(quint64 begin, quint64 serverNow, quint64 end);
    quint64 beginTime() const { return m_beginTime; }
    quint64 endTime() const { return m_endTime; }

    // Windows.
    void showPkModelSelection();
    void closePkModelSelection();
    bool isPkModelSelectionShown() const { return !m_selection.isNull(); }
    SelectionWidget* modelSelection() const { return m_selection.data(); }
    void showPkMemberWidget();
    void showPkStageWidget();
    void closePkMemberWidget();
    CVSDispatcher* dispatcher() const { return m_dispatcher.data(); }
    void showPkStartWidget(quint64 begin);
    void showPkEndWidget(const QList<PKUserExtraInfo>& left, const QList<PKUserExtraInfo>& right);
    void showPkEndWidget();
    void createPkEndWidget(const PkResultInfo& info);
    void closePkResultWidget();
    CPkResultWidget* resultWidget() const { return m_resultWidget.data(); }
    bool isStartPageShown() const { return m_startPageShown; }
    // Ends everything; the chooser and the times stay.
    void clear();

    // Routing to the seats; nothing without a VS layout.
    void updatePKUserInfo(const QList<PKUserExtraInfo>& left, const QList<PKUserExtraInfo>& right);
    // off: the camera (1) or microphone (2) is closed.
    void updatePKUserMedia(const QString& userId, int mediaType, bool off);
    void userConnectOrDisconnect(bool connected, const YqUserInfo& user);
    void userConnectOrDisconnect(bool connected, const QList<YqUserInfo>& users);
    void setMemberCameraImage(const QString& userId, const QImage& frame);
    void setMemberAudioVolumeIndication(const QString& userId, int volume);
    void refreshCoin(const QMap<QString, int>& coins);
    void refreshThumb(const QString& userId, int thumbs);
    void refreshData();
    void appThemeColorChanged();

    // Seat and position queries.
    void setSeatInfo(const QRect& globalDropRect);
    void getSeatInfo(bool& isLeft, int& seat) const;
    bool isInGroup(const QPoint& globalPos) const;
    void getPKMemberUid(QStringList& ids) const;
    bool getPKMemberPosition(const QString& userId, QRect& globalRect, QWidget*& cameraTile) const;
    QList<CCameraDisplayWidget*> getPKMemberCameraWidget() const;

private:
    CVideoPKManager() = default;
    void sendReadyWhenEmpty();
    void onCommandClicked();
    void onCloseClicked();
    void closeMembersMic();
    void layoutForStage();

    QPointer<SelectionWidget> m_selection;
    QPointer<CVSDispatcher> m_dispatcher;
    PK_Stage m_stage = PkNone;
    int m_pkId = -1;
    int m_pvpCount = 0;
    bool m_allStepDown = false;
    bool m_allMicDown = false;
    bool m_startPageShown = false;
    // Counts clear()s: a transition page's time-out from before the last one is stale.
    quint64 m_clearCount = 0;
    int m_dropSeat = 0;
    bool m_dropOnLeft = true;
    QPointer<CPkResultWidget> m_resultWidget;
    QString m_strLeftGroupName = QStringLiteral("A组");
    QString m_strRightGroupName = QStringLiteral("B组");
    quint64 m_beginTime = 0;
    quint64 m_endTime = 0;
};
