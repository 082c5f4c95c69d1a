#pragma once
// A video seat tile: the user's picture, name, microphone and hand marks, on the table or on the
// wall. Least form: the tile keeps its user record and state, shows the last frame of its user
// with the name under it, and offers the operations and signals the classroom window uses; its
// tool buttons, beauty panel and players come with the seats' own work.
#include "YavClientGlobal.h"
#include "YqGlobal.h"
#include "YqSocketRecords.h"
#include "YqUserInfo.h"

#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>

class CDovivavMainWindow;

class CCameraDisplayWidget : public QWidget
{
    Q_OBJECT
public:
    enum RoleType : int { RoleLecturer = 0, RoleStudent = 1 };
    enum StatusType : int { StatusTable = 0, StatusWall = 1 };

    CCameraDisplayWidget(RoleType role, StatusType status, const YqUserInfo& user, CDovivavMainWindow* window,
                         QWidget* parent);

    RoleType roleType() const { return m_role; }
    // Where the tile is now: the on-wall state below, one field for every reader.
    StatusType status() const { return onWallState == 1 ? StatusWall : StatusTable; }
    // Lit level bars of ten for the last volume (0 to 255).
    int litVolumeBars() const { return m_volume * 10 / 255; }
    const QString& userId() const { return m_userInfo.userId; }
    YqUserInfo& userInfo() { return m_userInfo; }
    const QImage& lastImage() const { return m_image; }
    int volume() const { return m_volume; }
    CDovivavMainWindow* classroomWindow() const { return m_window; }

    void changeSize(int width, int height);
    void changeDefaultSize();
    void changeWindowFlags();
    void updateMediaInfo(YqGlobal::MediaType type, bool off);
    void updateHandsUpStatus();
    void deviceStateChange(DeviceState* state);
    // A lecturer tile takes the record of the lecturer the lesson's phase puts in front: the
    // teacher while the lesson is "IN_LESSON", else the tutor once known.
    void lessonStateChange(bool flag);
    // 0 to 255, shown on ten level bars.
    void setAudioVolumeIndication(int volume);
    void showOrHidePlayer(bool show);
    void muteQtAvAudio(bool mute);
    void handleAiVideoManualStop();
    void handleAiVideoPlay(YqUserInfo& record);
    void handleAiVideoSwitch(YqUserInfo& record);
    void handleAiVideoSync(YqUserInfo& record);
    // Shows the frame when it is this tile's user's.
    void setImage(const QString& uid, const QImage& image);
    void updateUI();
    void showDrillRoomTipImage(bool show);
    void appThemeColorChanged();

    // State the classroom window reads and writes.
    int onWallState = 0;  // 0 table, 1 wall
    bool windowMode = false;
    bool restored = false;
    bool handsUp = false;
    int praiseCount = 0;
    bool firstFramePending = true;
    bool captured = false;
    bool aiVideoManualStop = false;
    QString shownName;
    int shownCoinCount = 0;

public slots:
    void onPraiseIconAnimation();

signals:
    void sigUserPraise(QString userId, int groupSeq, QString moveType, QPoint pos, QString type);
    void sigLayoutTopStudentCamera();
    void sigMoveToListEnd(QString userId);
    void sigMicStateChange();
    void sigOpenUserMic(QString userId);
    void sigFirstImageDisplay(YavClientGlobal::StepUpType type, const QString& uid);
    void sigStartOrStopAiRecord(bool start);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RoleType m_role;
    YqUserInfo m_userInfo;
    CDovivavMainWindow* m_window;
    QImage m_image;
    int m_volume = 0;
};
