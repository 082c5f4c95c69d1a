#pragma once

#include "CClassroomWebPanel.h"

class QWidget;

/*!
 * The courseware and whiteboard panel: relays whiteboard traffic between its page and the room,
 * keeps the palette's page counts in step, hands palette tool messages to the page and the
 * little blackboard, opens the courseware players, reports its area to the observers, and keeps
 * the YQL question, classroom exam and self-study state the page reports.
 */
class CCoursewareWidget : public CClassroomWebPanel
{
    Q_OBJECT
public:
    CCoursewareWidget(int width, int height, bool roomFlag, QWidget* parent);
    ~CCoursewareWidget() override;

    void showWebView(bool show);
    void appThemeColorChanged() {}
    /// @p data is the exam id in decimal digits.
    void lssueExamPaper(const QString& data);
    void endYqlQuestion();
    void startSelfStudyRoom(int studyRoomId, int microLessonId, int studyExamId);

public slots:
    void onSendPaletteMessage(const QString& type, const QString& data);
    void onSendJsMessageToWebView(const QString& method, const QString& data);

signals:
    void sigYqlPageNoGet(int pageNum);
    void sigPptSwitchPage(int pageNum);
    void sigGetCurrentPalettMsg();
    void sigLoadEnd(bool ok);
    void sigClassroomExamStatusChanged();
    void sigClassroomExamAction(QString action, QString msgUuid);
    void sigLoadDefaultCourse();
    void sigSelfStudyRoomStatusChanged(bool isInSelfStudyRoom);
    void sigCloseAnswerRank();

protected slots:
    void onLoadEnd(bool bOK);
    void onYqlPageNoGet(int id, int pageNum);
    void onPptSwitchPage(int pageNum);
    void onReceivedWebViewMessage(const QString& method, const QString& action, const QString& data);
    void onReceivedWebViewMessageWithCallback(const QString& method, const QString& action, const QString& data,
                                              const QString& msgUuid, const int& withoutCallback);
    void onReceivedWhiteboardDataAck(const QString& eventName, const QString& strJson, const QString& msgId);
    void onReceivedWhiteboardDataEvent(const QString& eventName, const QString& strJson);

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The page's messages about YQL questions, the classroom exam and the self-study room;
    // false when @p method is none of them.
    bool handleActivityMethod(const QString& method, const QString& data);
    void studentYqlQuestionDone(const QString& data);
    void teacherYqlQuestionClose(const QString& data);
    void yqlIsDoAnswer(const QString& data);
    void teacherYqlQuestionStart(const QString& data);
    // Arms the interaction screenshot with the question id the pending answer names.
    void getYqlQuestionId(const QJsonObject& object);
    void updateSelfStudyMode(const QString& event, const QString& data);
    void readSelfStudyMode(const QString& ackJson);
    void onExamStatusChanged();
    void notifyArea();

    QWidget* m_backgroundWidget = nullptr;
};
