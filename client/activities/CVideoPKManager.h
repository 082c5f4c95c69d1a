#pragma once
// The video PK between students and teams: its stage, id, sides and times, the member seats and
// the PK windows. Least form: the PK's state as the room reports it (stages, id, members, times,
// coins) with every test the classroom window makes; the PK windows and member seats come with
// the activities' own work, so the operations on them only keep their flags.
#include "VideoPKRecords.h"
#include "YqUserInfo.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPoint>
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

    static CVideoPKManager* instance();

    void setPkStage(const PK_Stage& stage);
    // "READY" 2, "BEGIN" 3, "CLOSE" 4 with uiState "UI_OPEN" else 0, anything else 0.
    void setPkStage(const QString& state, const QString& uiState);
    PK_Stage pkStage() const { return m_stage; }
    void setPKId(int pkId) { m_pkId = pkId; }
    // -1 when there is no PK.
    int getPkId() const { return m_pkId; }
    void setPvPCount(int count) { m_pvpCount = count; }
    int pvpCount() const { return m_pvpCount; }
    void setGroupName(const QString& left, const QString& right);
    void setPkTime(qint64 beginMs, qint64 serverNowMs, qint64 endMs);
    bool isPkStartStage() const;
    bool isPkingStage() const;
    bool isPkStartOrPkResultStage() const;
    // Running or showing its result page.
    bool isPkingOrPkResultStage() const { return m_stage == PkRunning || m_stage == PkResult; }
    bool isPkResultWidget() const { return m_resultShown; }
    bool isSelfInPk() const;
    void getPKMemberUid(QStringList& out) const;
    void updatePKUserInfo(const QList<PKUserExtraInfo>& left, const QList<PKUserExtraInfo>& right);
    const QList<PKUserExtraInfo>& leftUsers() const { return m_left; }
    const QList<PKUserExtraInfo>& rightUsers() const { return m_right; }
    void refreshData();
    void refreshCoin(const QMap<QString, int>& coins);
    void showPkMemberWidget();
    void closePkMemberWidget();
    void showPkStartWidget(quint64 beginTime);
    void showPkEndWidget(const QList<PKUserExtraInfo>& left, const QList<PKUserExtraInfo>& right);
    void closePkResultWidget();
    void closePkModelSelection();
    // The PK mode chooser; least form: whether it is open.
    void showPkModelSelection() { m_modelSelectionShown = true; }
    bool isPkModelSelectionShown() const { return m_modelSelectionShown; }
    // Drops every PK window and resets the PK's state.
    void clear();
    void setAllStepDown(bool down) { m_allStepDown = down; }
    void setAllMicDown(bool down) { m_allMicDown = down; }
    bool isAllStepDown() const { return m_allStepDown; }
    bool isAllMicDown() const { return m_allMicDown; }
    // The own seat of the member being added: its side and seat number; false when none.
    bool getSeatInfo(bool& opsLeft, int& seat) const;
    void updatePKUserMedia(const QString& userId, int mediaType, bool off);
    void userConnectOrDisconnect(bool connected, const YqUserInfo& user);
    void userConnectOrDisconnect(bool connected, const QList<YqUserInfo>& users);
    QList<CCameraDisplayWidget*> getPKMemberCameraWidget() const { return {}; }
    // A member's newest frame and volume, kept for the member seats (others are ignored).
    void setMemberCameraImage(const QString& uid, const QImage& image);
    void setMemberAudioVolumeIndication(const QString& uid, int volume);
    QImage memberImage(const QString& uid) const { return m_memberImages.value(uid); }
    int memberVolume(const QString& uid) const { return m_memberVolumes.value(uid, 0); }
    bool getPKMemberPosition(const QString& uid, QRect& rect, QWidget*& widget) const;
    void refreshThumb(const QString& uid, int count);
    // Re-styles the PK windows for the current theme (none in the least form).
    void appThemeColorChanged() {}

    // What the on-stage gate and the seats ask (and isPkingOrPkResultStage above). The user is on one of the PK's sides.
    bool isPKMember(const QString& userId) const { return member(userId) != nullptr; }
    // The point (global) lies in a group area of the PK panel; there is no panel yet, so none.
    bool isInGroup(const QPoint& globalPoint) const;
    // Lets the PK panel choose the group seat for the rect; nothing while there is no panel.
    void setSeatInfo(const QRect& rect);

signals:
    void sigReadyPk(int pvpCount);

private:
    CVideoPKManager() = default;
    const PKUserExtraInfo* member(const QString& uid) const;
    PKUserExtraInfo* member(const QString& uid);

    PK_Stage m_stage = PkNone;
    int m_pkId = -1;
    int m_pvpCount = 0;
    QString m_leftName;
    QString m_rightName;
    qint64 m_beginMs = 0;
    qint64 m_endMs = 0;
    qint64 m_serverOffsetMs = 0;
    QList<PKUserExtraInfo> m_left;
    QList<PKUserExtraInfo> m_right;
    bool m_memberShown = false;
    bool m_resultShown = false;
    bool m_allStepDown = false;
    bool m_allMicDown = false;
    bool m_modelSelectionShown = false;
    QHash<QString, QImage> m_memberImages;
    QHash<QString, int> m_memberVolumes;
};
