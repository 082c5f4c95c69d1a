// The classroom exam's and the fill-in correcting's room results: the exam window, its records
// and the issue's answer; the correcting window, its pages, one student's answers and the
// correction's answer.
#include "CDovivavMainWindow.h"

#include "CClassroomExamManager.h"
#include "CCoursewareWidget.h"
#include "CGroupRoomManager.h"
#include "ClassroomExamRecords.h"
#include "CSocketControl.h"
#include "CStudyRoomManager.h"
#include "CToastMessage.h"
#include "CYqYavCore.h"
#include "ClassroomFailureText.h"

#include <QDebug>

using classroomtext::withServerText;

// Returns true for each code listed here, also when the reply failed or was dropped, so the caller
// looks no further; false means the code belongs to some other handler. A status of 0 is success,
// and `text` is the server's own message, which goes into the error toasts.
bool CDovivavMainWindow::handleClassroomExamResponse(SignalEventType code, const QString& text, int status, SocketPayload& payload)
{
    CYqYavCore* core = CYqYavCore::instance();
    CClassroomExamManager* exams = CClassroomExamManager::instance();
    const auto fail = [this, &text](const QString& translated) {
        CToastMessage::showMessage(withServerText(translated, text), CToastMessage::TipError, this, 3000, QString());
    };
    switch (code) {
    case SE_EXAM_SETTING_INFO_ACK: {
        // The payload pointer is tested along with the status, so a reply with status 0 but
        // without a usable payload is reported as a failure and not dereferenced.
        ExamSettingInfo* info = payload.as<ExamSettingInfo>();
        if (status != 0 || !info)
            fail(tr("failed to open classroom exam"));
        else
            exams->showClassroomExam(info, windowGlobalRect(), this);
        return true;
    }
    case SE_EXAM_RECORD_INFO_ACK: {
        ExamRecordInfo* info = payload.as<ExamRecordInfo>();
        if (status != 0 || !info)
            fail(tr("failed to get exam record"));
        else
            exams->updateRecordInfo(*info);
        return true;
    }
    case SE_ISSUE_EXAM_PAPER_ACK: {
        ClassroomExamState& exam = core->examState;
        const LssueExamInfo* info = payload.as<LssueExamInfo>();
        if (status != 0 || !info) {
            fail(tr("failed to lssue exam paper"));
        } else if (info->examId == -1) {
            // A reply can have status 0 and still bring no exam: an id of -1 is refused here, and
            // the exam state keeps its former id and status.
            CToastMessage::showMessage(tr("exam id is invalid"), CToastMessage::TipError, this, 3000, QString());
        } else if (core->isInSelfStudyRoomExam()) {
            // A paper issued in the self-study room goes to the study room's own readiness check.
            // The early return skips the end of this case, which would stop the preparation that
            // has just moved on. The classroom exam state is left alone.
            CStudyRoomManager::instance()->checkSelfStudyExamReady(true, info->examId);
            return true;
        } else {
            if (m_coursewareWidget)
                m_coursewareWidget->lssueExamPaper(QString::number(info->examId));
            // The state is written before the signal below is emitted. The window's slots on that
            // signal are direct connections, so they run inside the emit and must already find the
            // new exam here. An empty pending name keeps the type name set before.
            exam.status = 0;
            exam.examId = info->examId;
            if (!exam.pendingExamTypeName.isEmpty())
                exam.examTypeName = exam.pendingExamTypeName;
            exams->closeClassroomExam();
            if (m_coursewareWidget)
                emit m_coursewareWidget->sigClassroomExamStatusChanged();
        }
        // Reached by a failed reply, an invalid id and a normal issue. The pending name is dropped
        // in all three, so that a later acknowledgement cannot give another exam this one's type
        // name.
        exam.pendingExamTypeName.clear();
        // A failed paper ends the self-study room's preparation: the next start prepares every
        // part again (the micro lecture included).
        if (core->isInSelfStudyRoomExam())
            CStudyRoomManager::instance()->stopSelfStudyRoomPrepared(false);
        return true;
    }
    case SE_EXAM_READY_EVENT:
    case SE_EXAM_RANK_SHOW_EVENT:
    case SE_EXAM_RANK_CLOSE_EVENT: {
        // These notices are meant for students. For the other roles, or with an error status, the
        // event still counts as handled, and no toast is shown.
        if (status != 0 || !core->isSelfStudent())
            return true;
        const QString notice = code == SE_EXAM_READY_EVENT
            ? tr("Teacher has issued the exam paper, please prepare for the exam")
            : code == SE_EXAM_RANK_SHOW_EVENT ? tr("Teacher has announced the exam results")
                                              : tr("Teacher has hide the exam results");
        CToastMessage::showMessage(notice, CToastMessage::TipInfo, this, 3000, QString());
        return true;
    }
    case SE_EXAM_COMMITTED_LIST_ACK:
    case SE_EXAM_STATUS_CHANGE_EVENT:
    case SE_EXAM_STATUS_CHANGE_CHUNK_EVENT: {
        if (status != 0) {
            fail(tr("failed to get exam record"));
            return true;
        }
        // Who handed in is free for the group rooms again.
        const ExamCommitInfo* info = payload.as<ExamCommitInfo>();
        // A list that belongs to another exam than the current one, or that has no payload, is
        // skipped without a message. Otherwise late news about an earlier exam would overwrite who
        // has handed in now.
        if (info && info->examId == core->examState.examId)
            CGroupRoomManager::instance()->updateExamCommittedList(info->userCommits);
        return true;
    }
    default:
        return false;
    }
}

// Handles the fill-in correcting codes and passes all others to handleQuestionRankResponse, whose
// result is then the answer. correctingState links the cases: the basic event stores the question
// id, the update event compares with it, and a finished correction asks for the question by it.
bool CDovivavMainWindow::handleBlankCorrectResponse(SignalEventType code, const QString& text, int status, SocketPayload& payload)
{
    CYqYavCore* core = CYqYavCore::instance();
    CClassroomExamManager* exams = CClassroomExamManager::instance();
    CSocketControl* socket = CSocketControl::instance();
    ExamCorrectingState& state = core->correctingState;
    const auto fail = [this, &text](const QString& translated) {
        CToastMessage::showMessage(withServerText(translated, text), CToastMessage::TipError, this, 3000, QString());
    };
    switch (code) {
    case SE_FB_ANSWER_BASIC_UPDATE_EVENT: {
        // An update refreshes the header of a window that is open; its list stays on the page
        // the teacher is reading.
        BlankAnswerInfo* info = payload.as<BlankAnswerInfo>();
        // An incomplete update is dropped silently, unlike the basic event below, which tells the
        // teacher what is missing. It also never opens a window that is closed.
        if (!exams->isExamCorrectingShown() || status != 0 || !info || info->questionId.isEmpty() || info->title.isEmpty())
            return true;
        exams->showExamCorrecting(info, windowGlobalRect(), this);
        // The pages turned to later are shown as the question now is (published or not).
        if (info->questionId == state.questionId)
            state.published = info->questionEnd;
        // The rows of the page on screen, as the new counts have them.
        exams->requestShownCorrectingPage();
        return true;
    }
    case SE_FB_ANSWER_BASIC_EVENT: {
        BlankAnswerInfo* info = payload.as<BlankAnswerInfo>();
        if (status != 0 || !info) {
            fail(tr("failed to get answer basic info"));
            return true;
        }
        // The checks come before anything is closed or stored, so a bad reply leaves the windows
        // and the state as they were.
        if (info->questionId.isEmpty()) {
            CToastMessage::showMessage(tr("question id is invalid"), CToastMessage::TipError, this, 3000, QString());
            return true;
        }
        if (info->title.isEmpty()) {
            CToastMessage::showMessage(tr("title is empty"), CToastMessage::TipError, this, 3000, QString());
            return true;
        }
        // One student's panel gives way to the question's list. The SE_FB_USER_ANSWER_ACK case
        // does the reverse, so the two replace each other and do not stay open together.
        exams->closeCorrectingPanel();
        exams->showExamCorrecting(info, windowGlobalRect(), this);
        state.questionId = info->questionId;
        state.published = info->questionEnd;
        // Asked through the window's table, whose page number follows the reply.
        exams->requestCorrectingPage(1);
        return true;
    }
    case SE_FB_ANSWER_DETAIL_ACK: {
        ExamCorrectInfo* info = payload.as<ExamCorrectInfo>();
        if (status != 0 || !info) {
            fail(tr("failed to get answer detail info"));
            // The page request has to be ended on each path: a filled reply updates the list,
            // while a failed one or one without a question id is reported as failed, the latter
            // without a toast.
            exams->correctingPageFailed();
        } else if (!info->questionId.isEmpty()) {
            exams->updateCorrectingInfo(info);
        } else {
            exams->correctingPageFailed();
        }
        return true;
    }
    case SE_FB_USER_ANSWER_ACK: {
        UserAnswerInfo* info = payload.as<UserAnswerInfo>();
        if (status != 0 || !info) {
            fail(tr("failed to get user answer info"));
            return true;
        }
        exams->closeExamCorrecting();
        exams->showCorrectingPanel(info, windowGlobalRect(), this);
        return true;
    }
    case SE_FB_TEACHER_CORRECTION_ACK:
        if (status != 0) {
            // The panel stays, and "Corrected" can be pressed again.
            fail(tr("failed to correct answer"));
            exams->correctionFailed();
            return true;
        }
        // The question is asked for again so that the correction shows in its data. Without a
        // stored id nothing is asked, and the panel is just closed.
        if (!state.questionId.isEmpty())
            socket->getBlankAnswerInfo(state.questionId);
        exams->closeCorrectingPanel();
        return true;
    default:
        return handleQuestionRankResponse(code, text, status, payload);
    }
}
