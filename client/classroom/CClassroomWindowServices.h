/*
 * Declares the implementation of the CClassroomServices interface that works on the real
 * classroom. Apart from install(), each method overrides a virtual of the base, so callers can
 * hold the base type and need not include the managers. The class has no fields: answers are
 * fetched at the moment of the call.
 */
#pragma once
// What the classroom's web panels ask of the classroom, forwarded to the seats, the hub, the
// activity and room managers and the live classroom window. Installed once at start-up.
#include "CClassroomServices.h"

class CClassroomWindowServices : public CClassroomServices
{
    Q_OBJECT
public:
    // May be called again: the instance is shared and its signal connections are made only once.
    static void install();

    void coursewareOpenPlayer(const QString& data, QWidget* parent) override;
    void coursewareClosePlayer(const QString& data) override;
    void coursewareStartMicroLessonPlayer(const QString& data, QWidget* parent) override;
    void coursewareEndMicroLessonPlayer() override;
    void workOrderChatRequest(int kind, const QString& ticketId) override;
    // stepUpKind holds a YavClientGlobal::StepUpType value; one out of range is logged and
    // ignored.
    void onTable(int stepUpKind, const QString& userId, int group, const QRect& rect) override;
    void offTable(const QString& userId) override;
    void openRTVoice(const QString& userId, int group) override;
    void closeRTVoice(const QString& userId) override;
    void saveScreenShotParam(const QString& target, bool showDovivAv) override;
    void openScreenShot(int type) override;
    void showImageTool(const QString& url) override;
    void reSendImage(const QString& id, const QString& imageUrl) override;
    void addStuPicChatRequest(const QString& data, const QString& uuid) override;
    void onStuPicChatAck(const QString& json, const QString& uuid) override;
    void showSpecificRedPackets(QWidget* parent, const QString& uid, const QString& name, const QPoint& pos,
                                const QRect& limitRect) override;
    bool isRandomSelectionRunning() override;
    bool isCompetitiveAnswerRunning() override;
    void endSelfStudyRoom(int studyRoomId) override;
    void closeSelfStudyRoomUI(int studyRoomId) override;
    void setInMicroLesson(bool in) override;
    void setInSelfStudyRoomExaming(bool in) override;
    void setGroupRoomInExaming(bool in) override;
    QString jsSpuIds() override;
    // False means there was no main window to tell.
    bool classroomTokenExpired() override;
    // Null while there is no classroom window.
    QWidget* recNativeWidget() override;
};
