/*
 * Connects the courseware page with the room socket, the classroom services and the state kept in
 * CYqYavCore. Page messages are tried against the shared methods, then the question, exam and
 * self-study methods, then the courseware methods, while whiteboard traffic is relayed to the
 * socket. Replies and events from the room return through two slots to the page. Exam and question
 * handlers write the core's shared state, which other handlers here read later, so the state is
 * set before the signals that announce it. The widget also reports its screen area whenever it
 * moves or changes size.
 */
#include "CCoursewareWidget.h"

#include "CourseMessageLog.h"

#include "CBlackBoardManager.h"
#include "CClassroomServices.h"
#include "CPanelData.h"
#include "CSocketControl.h"
#include "CWebViewRectManager.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "CYqYavWebView.h"
#include "YavClientGlobal.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMoveEvent>
#include <QResizeEvent>

namespace {
const QString kSendToQt = QStringLiteral("sendMessageToQt");
const QString kSocket = QStringLiteral("dovivav_socket");

// Some page methods are matched in any letter case through this, while others are compared exactly
// with ==. Moving a method from one way to the other changes which spellings are accepted.
bool sameName(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

CYqYavWebViewConfig coursewareConfig()
{
    CYqYavWebViewConfig config;
    config.showLogo = true;
    config.coverUntilShown = false;
    config.compactStyle = 1;
    config.engineOption = 6000;
    config.backgroundColor = QStringLiteral("rgba(255,255,255,1)");
    config.iconColor = QStringLiteral("rgba(0,0,0,0.5)");
    config.textColor = QStringLiteral("rgba(0,0,0,0.5)");
    config.extraFlag1 = true;
    config.extraFlag2 = true;
    return config;
}
} // namespace

CCoursewareWidget::CCoursewareWidget(int width, int height, bool roomFlag, QWidget* parent)
    : CClassroomWebPanel("CCoursewareWidget", roomFlag, parent)
{
    // For a hidden widget Qt holds the resize event back until it is shown, so resizeEvent() does
    // not run before m_backgroundWidget exists. Showing the widget earlier than this would break
    // that.
    resize(width, height);
    m_backgroundWidget = new QWidget(this);
    m_backgroundWidget->setGeometry(0, 0, width, height);
    m_backgroundWidget->setStyleSheet(QStringLiteral("QWidget{background-color:#EEEEEE;}"));

    // The view sits on the background widget and not on the panel itself, so showWebView() can
    // hide both by hiding one.
    CYqYavWebView* view = createWebView(QString(), m_backgroundWidget, coursewareConfig());
    view->setGeometry(m_backgroundWidget->rect());
    connect(view, &CYqYavWebView::sigReceivedWebViewMessage, this, &CCoursewareWidget::onReceivedWebViewMessage);
    connect(view, &CYqYavWebView::sigReceivedWebViewMessageWithCallback, this,
            &CCoursewareWidget::onReceivedWebViewMessageWithCallback);
    connect(view, &CYqYavWebView::sigLoadEnd, this, &CCoursewareWidget::onLoadEnd);

    if (roomFlag) {
        CSocketControl* room = CSocketControl::instance();
        connect(room, &CSocketControl::sigWhiteboardDataAck, this, &CCoursewareWidget::onReceivedWhiteboardDataAck);
        connect(room, &CSocketControl::sigWhiteboardDataEvent, this, &CCoursewareWidget::onReceivedWhiteboardDataEvent);
        // The socket's signal is passed on as the widget's own, which handleActivityMethod emits
        // as well. A status change from the room and one from the page thus reach
        // onExamStatusChanged and outside listeners by the same route.
        connect(room, &CSocketControl::sigClassroomExamStatusChanged, this,
                &CCoursewareWidget::sigClassroomExamStatusChanged, Qt::UniqueConnection);
        connect(this, &CCoursewareWidget::sigClassroomExamStatusChanged, this, &CCoursewareWidget::onExamStatusChanged);
    }
    view->show();
}

CCoursewareWidget::~CCoursewareWidget()
{
    // Runs while the view still exists; the base class destructor deletes the child widgets
    // afterwards.
    releaseWebView();
}

void CCoursewareWidget::showWebView(bool show)
{
    m_backgroundWidget->setVisible(show);
}

// The tool change goes to two places, the page and the blackboard manager, so that both use the
// same tool.
void CCoursewareWidget::onSendPaletteMessage(const QString& type, const QString& data)
{
    qDebug().noquote() << "CCoursewareWidget in onSendPaletteMessage,eventType:" << type << paletteMessageLogText(type, data);
    sendToPage(type, data);
    CBlackBoardManager::instance()->SwitchBlackBoardTool(type, data);
}

void CCoursewareWidget::onSendJsMessageToWebView(const QString& method, const QString& data)
{
    qDebug().noquote() << "CCoursewareWidget in onSendJsMessageToWebView,eventType:" << method << data.left(512);
    sendToPage(method, data);
}

void CCoursewareWidget::onLoadEnd(bool bOK)
{
    qDebug().noquote() << "CCoursewareWidget::onLoadEnd-" << (bOK ? "true" : "false");
    emit sigLoadEnd(bOK);
}

// The loop does not stop at the first match, so each entry with this id gets the page count. The
// signal follows even when no entry matches, and carries the count without the id.
void CCoursewareWidget::onYqlPageNoGet(int id, int pageNum)
{
    for (CourseWareYql& yql : CYqYavCore::instance()->coursewareState.yqlCoursewares) {
        if (yql.stuCoursewareId == id)
            yql.pageCount = pageNum;
    }
    emit sigYqlPageNoGet(pageNum);
}

void CCoursewareWidget::onPptSwitchPage(int pageNum)
{
    emit sigPptSwitchPage(pageNum);
}

// The order of the tests decides who handles a name: the shared methods first, then
// handleActivityMethod, then the table below. A name taken by an earlier stage does not reach a
// later one.
void CCoursewareWidget::onReceivedWebViewMessage(const QString& method, const QString& action, const QString& data)
{
    if (method == kSocket) {
        if (!roomFlag())
            return;
        CSocketControl::instance()->whiteboardDataWhithCallback(action, data, QString());
        return;
    }
    if (method != kSendToQt)
        return dropMessage(method, action, "unknown kind");
    if (handleSharedMethod(action, data, false) || handleActivityMethod(action, data))
        return;

    CYqYavCore* core = CYqYavCore::instance();
    if (sameName(action, "yqlCoursePageTotalDetailInfo")) {
        qDebug().noquote() << "yql page total:" << data.left(512);
        CPanelData d(m_panelName, action, data);
        const int id = d.digits(QStringLiteral("id"));
        const int total = d.integer(QStringLiteral("totalPage"));
        // Both fields must be present as well as well-formed; otherwise no page count is changed
        // and no signal is sent.
        if (!d.valid() || !d.has(QStringLiteral("id")) || !d.has(QStringLiteral("totalPage")))
            return dropMessage(method, action, "needs \"id\" and \"totalPage\"");
        onYqlPageNoGet(id, total);
    } else if (sameName(action, "getDefaultCourse")) {
        qDebug().noquote() << "getDefaultCourse:" << action;
        // The flag is set before the course is fetched, so slots that run directly on the signals
        // below already see it. With a room the content is requested from the socket; without one
        // the widget's owner is asked through a signal.
        core->coursewareState.defaultCourseLoaded = true;
        if (roomFlag())
            CSocketControl::instance()->currWhiteboardData();
        else
            emit sigLoadDefaultCourse();
        emit sigGetCurrentPalettMsg();
    } else if (sameName(action, "queryCourseResource")) {
        CYqNetworkRequest::instance()->queryCourseResourceInfo();
        core->coursewareState.defaultCourseLoaded = true;
    } else if (action == QLatin1String("openPlayer")) {
        qDebug().noquote() << "课堂中打开播放器:" << data.left(512);
        CClassroomServices::instance()->coursewareOpenPlayer(data, webView());
    } else if (action == QLatin1String("closePlayer")) {
        qDebug().noquote() << "课堂中关闭播放器:" << data.left(512);
        CClassroomServices::instance()->coursewareClosePlayer(data);
    } else if (action == QLatin1String("start_micro_lesson_player")) {
        qDebug().noquote() << "课堂开始微课播放器:" << data.left(512);
        CClassroomServices::instance()->coursewareStartMicroLessonPlayer(data, webView());
    } else if (action == QLatin1String("end_micro_lesson_player")) {
        qDebug().noquote() << "end_micro_lesson_player" << data.left(512);
        CClassroomServices::instance()->coursewareEndMicroLessonPlayer();
    } else if (action == QLatin1String("pptSwitchPage")) {
        qDebug().noquote() << "课程大纲跳转页:" << data.left(512);
        CPanelData d(m_panelName, action, data);
        const int pageNo = d.integer(QStringLiteral("pageNo"));
        if (!d.valid() || !d.has(QStringLiteral("pageNo")))
            return dropMessage(method, action, "needs \"pageNo\"");
        // The signal carries a number one higher than the page's: pageNo 4 is sent on as 5, and 0
        // as 1.
        onPptSwitchPage(pageNo + 1);
    } else {
        dropMessage(method, action, "unknown method");
    }
}

// Relays a page request and settles how its answer will return. The form without a callback needs
// both a non-zero withoutCallback from the page and the server's whiteboardNoCb setting. With
// withoutCallback 1 and the setting off, the request still goes out with a callback and its name
// is remembered.
void CCoursewareWidget::onReceivedWebViewMessageWithCallback(const QString& method, const QString& action,
                                                             const QString& data, const QString& msgUuid,
                                                             const int& withoutCallback)
{
    if (method != kSocket)
        return dropMessage(method, action, "unknown kind");
    const bool noCallbackAllowed = CYqYavCore::instance()->appConfig.serverAppConfig.whiteboardNoCb;
    // Without a room there is no socket to relay to. Exam requests are offered to the widget's
    // owner through a signal, with the uuid needed for an answer; the data is not passed along.
    if (!roomFlag()) {
        if (!action.contains(QLatin1String("doorexam_")))
            return dropMessage(method, action, "not relayed without the room");
        // This is the exact opposite of the test for the form without a callback further down. The
        // two must stay in step, or the same request would be answered in different forms with and
        // without a room.
        if (withoutCallback == 0 || !noCallbackAllowed)
            rememberCallbackEvent(action);
        emit sigClassroomExamAction(action, msgUuid);
        return;
    }
    if (withoutCallback != 0 && noCallbackAllowed) {
        CSocketControl::instance()->whiteboardDataNoCallback(action, data, msgUuid);
    } else {
        // Remembered before sending, so that onReceivedWhiteboardDataAck finds the name when the
        // answer comes. In the other branch the name is not added, though an earlier callback
        // request may already have put it in the list.
        rememberCallbackEvent(action);
        CSocketControl::instance()->whiteboardDataWhithCallback(action, data, msgUuid);
    }
    // The request is relayed first and the local self-study flags follow; they do not wait for the
    // room's acknowledgement.
    if (action.contains(QLatin1String("studyroom_mode_stu")))
        updateSelfStudyMode(action, data);
}

void CCoursewareWidget::onReceivedWhiteboardDataAck(const QString& eventName, const QString& strJson,
                                                    const QString& msgId)
{
    // The basic-info answer also carries the student's current self-study mode, so it updates the
    // services as well as the page. That happens just for names the page has requested with a
    // callback; other acknowledgements are merely passed on.
    const bool callbackForm = isCallbackEvent(eventName);
    answerAck(eventName, strJson, msgId);
    if (callbackForm && sameName(eventName, "studyroom_get_basic_info"))
        readSelfStudyMode(strJson);
}

void CCoursewareWidget::onReceivedWhiteboardDataEvent(const QString& eventName, const QString& strJson)
{
    sendToPage(eventName, strJson);
}

void CCoursewareWidget::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    notifyArea();
}

// The background and the view are placed by hand, as neither is in a layout. The base handler runs
// first, and the new area is reported after both have their new size.
void CCoursewareWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_backgroundWidget->setGeometry(0, 0, width(), height());
    if (webView())
        webView()->resize(width(), height());
    notifyArea();
}

void CCoursewareWidget::notifyArea()
{
    // The rectangle is in screen coordinates: with the widget's corner at (100, 50) on the screen
    // and a size of 800 by 600, it starts at (100, 50) and not at (0, 0).
    CWebViewRectManager::instance()->coursewareChangeRectNotify(QRect(mapToGlobal(QPoint(0, 0)), size()));
}

// ---- YQL questions, classroom exam, self-study room ----------------------------------------

void CCoursewareWidget::lssueExamPaper(const QString& data)
{
    if (webView() && !data.isEmpty())
        sendToPage(QStringLiteral("lssueExamPaper"), data);
}

void CCoursewareWidget::endYqlQuestion()
{
    sendToPage(QStringLiteral("closeYQLExam"), QString());
}

// The ids are wrapped in a "data" object: startSelfStudyRoom(7, 0, 3) sends {"data":
// {"microLessonId": 0, "studyExamId": 3, "studyRoomId": 7}}.
void CCoursewareWidget::startSelfStudyRoom(int studyRoomId, int microLessonId, int studyExamId)
{
    const QJsonObject ids{{QStringLiteral("studyRoomId"), studyRoomId},
                          {QStringLiteral("microLessonId"), microLessonId},
                          {QStringLiteral("studyExamId"), studyExamId}};
    const QJsonObject message{{QStringLiteral("data"), ids}};
    sendToPage(QStringLiteral("startSelfStudyRoom"), QString::fromUtf8(QJsonDocument(message).toJson()));
}

// Returns true for each name it knows, even when the data is unusable and nothing was done. The
// caller then stops, instead of reporting a known method as unknown.
bool CCoursewareWidget::handleActivityMethod(const QString& method, const QString& data)
{
    CYqYavCore* core = CYqYavCore::instance();
    ClassroomExamState& exam = core->examState;
    if (sameName(method, "studentYqlQuestionDone")) {
        studentYqlQuestionDone(data);
    } else if (sameName(method, "teaherYqlQuestionClose")) {
        teacherYqlQuestionClose(data);
    } else if (method == QLatin1String("doorexam_start")) {
        // The exam status becomes 1 at the start, 2 on completion and 3 at the end. It is written
        // before the signal because the signal has no arguments and receivers such as
        // onExamStatusChanged ask the core. Start and end also clear onReOpen; completion leaves
        // it as it is.
        exam.status = 1;
        exam.onReOpen = false;
        emit sigClassroomExamStatusChanged();
    } else if (method == QLatin1String("doorexam_completed")) {
        exam.status = 2;
        emit sigClassroomExamStatusChanged();
    } else if (method == QLatin1String("doorexam_end")) {
        exam.status = 3;
        exam.onReOpen = false;
        emit sigClassroomExamStatusChanged();
    } else if (method == QLatin1String("yqlIsDoAnswer")) {
        yqlIsDoAnswer(data);
    } else if (method == QLatin1String("teaherYqlQuestionStart")) {
        teacherYqlQuestionStart(data);
    } else if (method == QLatin1String("endYqlSingleQuestion")) {
        const CoursewareState& state = core->coursewareState;
        qDebug().noquote() << "endYqlSingleQuestion :" << (state.yqlQuestionOpen ? "true" : "false");
        // Uses the id and the open flag that getYqlQuestionId stored from an earlier
        // "yqlIsDoAnswer". With the flag off, as for a fill-in-the-blank question, no screenshot
        // is requested.
        if (state.yqlQuestionOpen)
            YavClientGlobal::interactSceneScreenshotForWeixin(3, state.yqlQuestionId);
    } else if (method == QLatin1String("isDoorExaming")) {
        qDebug().noquote() << "isDoorExaming data:" << data.left(512);
        CPanelData d(m_panelName, method, data);
        const bool examining = d.boolean(QStringLiteral("data"));
        if (d.valid() && d.has(QStringLiteral("data")))
            CClassroomServices::instance()->setGroupRoomInExaming(examining);
    } else if (sameName(method, "endSelfStudyRoom") || sameName(method, "closeSelfStudyRoom")) {
        // Both methods share the parsing and the final signal and differ just in the service they
        // call. The name is matched in any letter case here too, so the flag agrees with the
        // branch condition.
        const bool end = sameName(method, "endSelfStudyRoom");
        qDebug().noquote() << (end ? "endSelfStudyRoom data:" : "closeSelfStudyRoom data:") << data.left(512);
        CPanelData d(m_panelName, method, data);
        const int id = d.integer(QStringLiteral("studyRoomId"));
        // Without a usable room id neither the service call nor the status signal takes place.
        if (!d.valid() || !d.has(QStringLiteral("studyRoomId")))
            return true;
        if (end)
            CClassroomServices::instance()->endSelfStudyRoom(id);
        else
            CClassroomServices::instance()->closeSelfStudyRoomUI(id);
        emit sigSelfStudyRoomStatusChanged(false);
    } else {
        return false;
    }
    return true;
}

// Records that the own student has answered a live question. A message marked as history or
// without a question id is ignored, so looking back at old answers does not overwrite the current
// question.
void CCoursewareWidget::studentYqlQuestionDone(const QString& data)
{
    CPanelData d(m_panelName, QStringLiteral("studentYqlQuestionDone"), data);
    const QString questionId = d.string(QStringLiteral("questionId"));
    const bool history = d.boolean(QStringLiteral("isHistroy"));
    const QString rightAnswer = d.string(QStringLiteral("rightAnswer"));
    const QString answerText = d.string(QStringLiteral("answerStr"));
    const int typeId = d.integer(QStringLiteral("questionTypeId"));
    if (!d.valid() || !d.has(QStringLiteral("questionId")) || history || questionId.isEmpty())
        return;
    YqlBlankQuestion& question = CYqYavCore::instance()->yqlBlankQuestion;
    question.answering = true; // the own student has answered
    question.questionId = questionId;
    // Optional fields replace the stored value when they are present. A message without
    // "rightAnswer" or "answerStr" leaves the earlier text in place.
    if (d.has(QStringLiteral("rightAnswer")))
        question.rightAnswer = rightAnswer;
    if (d.has(QStringLiteral("answerStr")))
        question.answerStr = answerText;
    // The type must be sent explicitly: the signal goes out through the socket object when
    // "questionTypeId" is present and equals 3.
    if (d.has(QStringLiteral("questionTypeId")) && typeId == 3)
        emit CSocketControl::instance()->sigSignalResponse(SE_STUDENT_YQL_QUESTION_DONE, QString(), 0, nullptr);
}

void CCoursewareWidget::teacherYqlQuestionClose(const QString& data)
{
    CPanelData d(m_panelName, QStringLiteral("teaherYqlQuestionClose"), data);
    const QString questionId = d.string(QStringLiteral("questionId"));
    if (!d.valid() || questionId.isEmpty())
        return;
    YqlBlankQuestion& question = CYqYavCore::instance()->yqlBlankQuestion;
    // Assigned in both cases, not just set on a match: with "12" stored, closing "12" makes it
    // true, and closing "9" makes it false.
    question.history = (questionId == question.questionId); // the question closed
}

// Stores whether an answer is waiting, along with its text. State false clears the waiting flag
// and keeps the old text. State true with an array sets both, and an empty array counts too,
// because it becomes the text "[]". State true without an array changes neither.
void CCoursewareWidget::yqlIsDoAnswer(const QString& data)
{
    qDebug().noquote() << "yqlIsDoAnswer data:" << data.left(512);
    CPanelData d(m_panelName, QStringLiteral("yqlIsDoAnswer"), data);
    const bool state = d.boolean(QStringLiteral("state"));
    const QJsonValue answers = d.object().value(QStringLiteral("data"));
    if (!d.valid())
        return;
    // Runs before the answer is stored and checks the state itself, so a message with state false
    // leaves the recorded question alone.
    getYqlQuestionId(d.object());
    QString answerText;
    if (answers.isArray())
        answerText = QString::fromUtf8(QJsonDocument(answers.toArray()).toJson(QJsonDocument::Compact));
    CoursewareState& courseware = CYqYavCore::instance()->coursewareState;
    if (!state) {
        courseware.yqlAnswerPending = false;
    } else if (!answerText.isEmpty()) {
        courseware.yqlAnswerPending = true;
        courseware.yqlAnswerData = answerText;
    }
    qDebug().noquote() << "yqlIsDoAnswer data" << data.left(512) << (state ? "true" : "false") << answerText.left(512);
}

// Takes the question from a fixed place, data[4][1], so data needs at least five elements and the
// fifth must be an array of at least two. A value of the wrong type converts to an empty array,
// object or string, which one of the checks catches; the stored id then stays unchanged.
void CCoursewareWidget::getYqlQuestionId(const QJsonObject& object)
{
    if (!object.value(QStringLiteral("state")).toBool())
        return;
    const QJsonArray data = object.value(QStringLiteral("data")).toArray();
    if (data.size() <= 4)
        return;
    const QJsonArray fifth = data.at(4).toArray();
    if (fifth.size() <= 1)
        return;
    const QJsonObject question = fifth.at(1).toObject();
    const QString id = question.value(QStringLiteral("questionId")).toString();
    if (id.isEmpty())
        return;
    CoursewareState& courseware = CYqYavCore::instance()->coursewareState;
    courseware.yqlQuestionId = id;
    courseware.yqlQuestionOpen = true;
    // A fill-in-the-blank question keeps its id on record but counts as not open, which stops the
    // screenshot in "endYqlSingleQuestion".
    if (question.value(QStringLiteral("questionTypeName")).toString() == QStringLiteral("填空题"))
        courseware.yqlQuestionOpen = false;
}

// Resets the shared question record for a new question. The three flags are cleared or set even
// for a message marked as history; that mark just holds back the signal at the end.
void CCoursewareWidget::teacherYqlQuestionStart(const QString& data)
{
    CPanelData d(m_panelName, QStringLiteral("teaherYqlQuestionStart"), data);
    const bool history = d.boolean(QStringLiteral("isHistroy"));
    const int typeId = d.integer(QStringLiteral("questionTypeId"), 1);
    const QString questionId = d.string(QStringLiteral("questionId"));
    if (!d.valid())
        return;
    CYqYavCore* core = CYqYavCore::instance();
    YqlBlankQuestion& question = core->yqlBlankQuestion;
    question.answering = false;   // student done
    question.correctShown = true; // started
    question.history = false;     // closed
    // The defaults are written first and replaced when there is a question id. A message with
    // questionTypeId 3 but no id therefore ends with type 1 and an empty id.
    question.questionTypeId = 1;
    question.questionSubType = 0;
    question.questionId.clear();
    if (!questionId.isEmpty()) {
        question.questionTypeId = typeId;
        question.questionId = questionId;
    }
    // The answer ranking is closed for a live question when the own user is a student in a small
    // lesson.
    if (!history && core->isSelfStudent() && core->isSmallLesson())
        emit sigCloseAnswerRank();
}

// Reads the mode from a begin or stop request; other events with the same prefix change nothing.
// "studyroom_mode_stu_begin" with "exam" in its data switches the exam flag on, and the stop event
// switches it off.
void CCoursewareWidget::updateSelfStudyMode(const QString& event, const QString& data)
{
    const bool begin = sameName(event, "studyroom_mode_stu_begin");
    if (!begin && !sameName(event, "studyroom_mode_stu_stop"))
        return;
    // The raw text is searched, not parsed, so the order matters: data that contains both words
    // counts as a micro lesson, and the exam flag stays as it was.
    if (data.contains(QLatin1String("micro_lesson")))
        CClassroomServices::instance()->setInMicroLesson(begin);
    else if (data.contains(QLatin1String("exam")))
        CClassroomServices::instance()->setInSelfStudyRoomExaming(begin);
}

// Takes the mode from data.stuCurrentMode in the acknowledgement. Text that is not valid JSON, or
// lacks the key, ends at the string check without any change. "exam" and "micro_lesson" each
// switch on their own flag and leave the other alone, "non" clears both, and another text does
// nothing.
void CCoursewareWidget::readSelfStudyMode(const QString& ackJson)
{
    const QJsonObject data = QJsonDocument::fromJson(ackJson.toUtf8()).object().value(QStringLiteral("data")).toObject();
    const QJsonValue mode = data.value(QStringLiteral("stuCurrentMode"));
    if (!mode.isString())
        return;
    const QString text = mode.toString();
    CClassroomServices* services = CClassroomServices::instance();
    if (sameName(text, "exam")) {
        services->setInSelfStudyRoomExaming(true);
    } else if (sameName(text, "micro_lesson")) {
        services->setInMicroLesson(true);
    } else if (sameName(text, "non")) {
        services->setInSelfStudyRoomExaming(false);
        services->setInMicroLesson(false);
    }
}

// Runs on each status change, so it first checks that an exam has started and that the own user is
// the teacher. A random selection or answer contest still running is then closed through the room
// socket, provided this teacher is also the class holder.
void CCoursewareWidget::onExamStatusChanged()
{
    CYqYavCore* core = CYqYavCore::instance();
    if (!core->isClassroomExamStarted() || !core->isSelfTeacher())
        return;
    CClassroomServices* services = CClassroomServices::instance();
    if (services->isRandomSelectionRunning() && core->isSelfClassHolder())
        CSocketControl::instance()->closeSelector();
    if (services->isCompetitiveAnswerRunning() && core->isSelfClassHolder())
        CSocketControl::instance()->closeCompetitiveAnswer();
}
