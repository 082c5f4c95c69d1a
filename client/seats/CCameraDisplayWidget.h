#pragma once
// The video seat of one participant: the lecturer seat (fixed size, the teacher in the lesson
// and the tutor around it) or a student seat on the stage strip or the video wall. It shows its
// own user's frames (the classroom window hands every frame to every seat), a placeholder
// without a picture, the name, the microphone button and a ten-bar volume meter, and by role
// the camera, mirror and beauty buttons, the praise button, the hands-up mark and the device
// marks; a click on a student seat opens the hover tool of a teacher or tutor. The first frame
// arms a 2000 ms first-image notice. GUI thread only.
#include "CTipsWidget.h"
#include "CfaceBeauty.h"
#include "Request.h"
#include "Response.h"
#include "YavClientGlobal.h"
#include "YqGlobal.h"
#include "YqSocketRecords.h"
#include "YqUserInfo.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

class CCameraHoverToolArrowWidget;
class CDovivavMainWindow;
class CElidedLabel;
class CImageWidget;
class CLabelHead;
class CPriseBtn;
class CRequestGuard;
class CYqYavPlayer;
class QLabel;
class QPushButton;

class CCameraDisplayWidget : public QWidget
{
    Q_OBJECT
public:
    enum RoleType : int { RoleLecturer = 0, RoleStudent = 1 };
    enum StatusType : int { StatusTable = 0, StatusWall = 1 };

    CCameraDisplayWidget(RoleType role, StatusType status, const YqUserInfo& user, CDovivavMainWindow* window,
                         QWidget* parent);
    ~CCameraDisplayWidget() override;

    RoleType roleType() const { return m_role; }
    // Where the seat is now: the place field below, the one the classroom keeps current.
    StatusType status() const { return onWallState == 1 ? StatusWall : StatusTable; }
    // Lit bars of ten for the last volume report.
    int litVolumeBars() const { return m_litBars; }
    // The last volume report, 0 to 255.
    int volume() const { return m_volume; }
    const QString& userId() const { return m_userInfo.userId; }
    YqUserInfo& userInfo() { return m_userInfo; }
    // The last accepted frame as it came (the picture shows it scaled).
    const QImage& lastImage() const { return m_image; }
    // The classroom window given at construction while it lives (null without one).
    CDovivavMainWindow* classroomWindow() const { return m_windowGuard ? m_window : nullptr; }

    // Frames of another user are ignored.
    void setImage(const QString& uid, const QImage& image);
    // 0 to 255; out-of-range values are clamped.
    void setAudioVolumeIndication(int volume);
    void updateMediaInfo(YqGlobal::MediaType type, bool closed);
    // Null is ignored; the pointer is not kept.
    void deviceStateChange(DeviceState* state);
    void lessonStateChange(bool bInit);
    void appThemeColorChanged();
    void setSpecialBkColor(const QString& color, bool dark);
    void updateUI();
    void updateName();
    void updatePraiseCount();
    void setPraiseEnabled(bool enable);
    void updateHandsUpStatus();
    void updateMicBtState();
    void updateCameraBtState();
    void showOrHideVolumeWidget(bool show);
    void showDrillRoomTipImage(bool show);
    void openCameraInStudyRoom(bool open);
    bool isOpenCamera() const;
    void reopenMic();
    // Local switches without a room request.
    void enableMicUpdateUi(bool on);
    void enableVideoUpdateUi(bool on);
    // With the room request.
    void enableMic(bool on);
    void enableVideo(bool on);
    WId getImageWidgetWinId();
    void triggerWonderfulMoment();

    // Placement on the stage strip and the video wall: sizes, window mode, drags and drops.
    void changeSize(int width, int height);
    void changeDefaultSize();
    void changeWindowFlags();
    void setCursorType(const QPoint& localPos);
    void changeZoom(QMouseEvent* event);
    int limitWidth(int width) const;
    void limitOnWallPos(bool justPlaced);
    void moveEnd();
    void moveToOldPos();
    // 0 none, 1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right.
    int cursorZone() const { return m_cursorZone; }

    // Recorded video in the seat (an AI lesson with the seat player switched on): the room's
    // play, switch and sync events (a play or a switch plays web addresses only); while it plays
    // in the lesson, live frames and volumes drop.
    void showOrHidePlayer(bool show);
    void muteQtAvAudio(bool mute);
    void handleAiVideoManualStop();
    void handleAiVideoPlay(YqUserInfo& record);
    void handleAiVideoSwitch(YqUserInfo& record);
    void handleAiVideoSync(YqUserInfo& record);

    // What the classroom window and its highlight capture read and write.
    int onWallState = 0;             // the place: 0 stage strip, 1 video wall
    bool windowMode = false;         // a frameless tool window rather than a child widget
    bool restored = false;           // the first frame arms no first-image notice
    bool handsUp = false;            // the hands-up mark's state, shown by updateHandsUpStatus
    bool firstFramePending = true;   // no frame shown yet (student seats)
    bool captured = false;           // the highlight capture used this seat's first image
    bool aiManualStopped = false;     // a manual stop: AI-video events are ignored
    bool drillRoomTipShown = false;

    // The children, for the window's layout and for tests; null where the role has none.
    CImageWidget* pictureWidget() const { return m_picture; }
    QPushButton* micButton() const { return m_micButton; }
    QPushButton* cameraButton() const { return m_cameraButton; }
    QPushButton* mirrorButton() const { return m_mirrorButton; }
    QPushButton* beautyButton() const { return m_beautyButton; }
    // The open beauty panel, or null.
    CfaceBeauty* beautyPanel() const { return m_beautyPanel.data(); }
    CPriseBtn* praiseButton() const { return m_praiseButton; }
    QLabel* micDeviceMark() const { return m_micDeviceMark; }
    QLabel* videoDeviceMark() const { return m_videoDeviceMark; }
    QWidget* handsUpCircle() const { return m_handsUpCircle; }
    CElidedLabel* nameLabel() const { return m_name; }
    // A student seat's pop-ups, made on first use (the picker only where the activities offer one).
    CCameraHoverToolArrowWidget* hoverTool();
    QWidget* praisePicker();
    const QList<QLabel*>& volumeBars() const { return m_volumeBars; }
    CTipsWidget* tipBubble() const { return m_tip; }
    // The seat player, or null outside an AI lesson with the player switched on.
    CYqYavPlayer* aiPlayer() const { return m_player; }

public slots:
    void onBtStepDownClicked();
    void onBtPraiseClicked();
    void onHoverToolPraiseClicked();
    void onHoverToolRedPacketClicked();
    void onBtMicClicked();
    void onBtCameraClicked();
    void onBtMirrorClicked();
    void onBtBeautyClicked();
    void onHideBeautyPanel();
    void onPraiseIconAnimation();
    void onEnableMirrorRequestFinished(const YqYavCore::Request& request, const YqYavCore::Response& response);

signals:
    void sigMoveToListEnd(QString userId);
    void sigLayoutTopStudentCamera();
    void sigMicStateChange();
    void sigUserPraise(QString userId, int groupSeq, QString moveType, QPoint pos, QString type = QString());
    void sigOpenUserMic(QString userId);
    void sigStartOrStopAiRecord(bool bStart);
    void sigFirstImageDisplay(YavClientGlobal::StepUpType type, QString uid);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void buildChildren();
    void layoutChildren();
    void armFirstImageNotice();
    void onPickerPraise(const QString& type);
    void showPictureAndGlyph(bool show);
    QString placeholderPicture() const;
    void setToolWindowMode(bool tool);
    void placeChanged();
    // Asks the parent to repaint the rectangle of that size at the last parent place.
    void repaintTrail(const QSize& size);
    void createAiPlayer();
    // Live frames and volumes give way to the recorded video.
    bool aiVideoPlaysInLesson() const;
    // A switch or sync event the seat acts on: a player, a URL, no manual stop.
    bool acceptsAiEvent(const YqUserInfo& info, const char* kind) const;
    void trackAi(const QString& eventId, const QString& url, qint64 position, const QString& userId);
    // Whether the room's address is not a web one; then nothing of it plays and the seat's
    // video stops (logged once, without the address's query).
    bool refusesAiAddress(const QString& url);
    // The classroom window's area in screen coordinates; empty without the window.
    QRect windowArea(int area) const;
    // A screen point as a place for this seat: itself for a tool window, else in its parent.
    QPoint toPlace(const QPoint& screenPoint) const;

    RoleType m_role;
    YqUserInfo m_userInfo;
    CDovivavMainWindow* m_window = nullptr;
    QPointer<QWidget> m_windowGuard;
    QPointer<CfaceBeauty> m_beautyPanel;
    QImage m_image;
    int m_litBars = 0;
    int m_volume = 0;
    bool m_audioOk = true;
    bool m_videoOk = true;
    bool m_networkOk = true;
    QString m_specialColor;
    QString m_specialPlaceholder;
    // The press and drag of the placement.
    bool m_dragArmed = false;
    bool m_moved = false;
    int m_cursorZone = 0;
    QPoint m_pressPos;
    QPoint m_lastPos;
    QPoint m_pressOffset{-1, -1};
    QPoint m_screenPlaceAtPress;
    QRect m_geometryAtPress;
    QPoint m_lastParentPlace;

    QWidget* m_background = nullptr;
    CLabelHead* m_head = nullptr;
    QLabel* m_robotRing = nullptr;
    QLabel* m_robotDisc = nullptr;
    CImageWidget* m_picture = nullptr;
    QWidget* m_shade = nullptr;
    QPushButton* m_micButton = nullptr;
    QWidget* m_handsUpCircle = nullptr;
    QLabel* m_handsUpIcon = nullptr;
    CElidedLabel* m_name = nullptr;
    QPushButton* m_cameraButton = nullptr;
    QPushButton* m_mirrorButton = nullptr;
    CRequestGuard* m_mirrorGuard = nullptr; // from a mirror change to its reply
    QPushButton* m_beautyButton = nullptr;
    CPriseBtn* m_praiseButton = nullptr;
    QLabel* m_micDeviceMark = nullptr;
    QLabel* m_videoDeviceMark = nullptr;
    QWidget* m_volumeBox = nullptr;
    QList<QLabel*> m_volumeBars;
    CCameraHoverToolArrowWidget* m_hoverTool = nullptr;
    QWidget* m_praisePicker = nullptr;
    QLabel* m_logo = nullptr;
    QPointer<CTipsWidget> m_tip;
    CYqYavPlayer* m_player = nullptr;
};
