// Random selection and competitive answer: the room's answers and events open, update and close
// the two panels through their managers.
#include "CDovivavMainWindow.h"

#include "CCompetitiveAnswerManager.h"
#include "CCoursewareWidget.h"
#include "CRandomSelectionManager.h"
#include "CStudyRoomManager.h"
#include "CToastMessage.h"
#include "CYqYavCore.h"
#include "ClassroomFailureText.h"

#include <QDebug>

namespace {

// Translated in the general context when shown; marked here for lupdate.
const char kBeginFailed[] = QT_TRANSLATE_NOOP("QObject", "failed to begin competitive answer");
const char kCloseFailed[] = QT_TRANSLATE_NOOP("QObject", "failed to close competitive answer");
const char kTryFailed[] = QT_TRANSLATE_NOOP("QObject", "failed to try compete");

// The failure constant is translated at call time in the QObject context, the one it was marked
// for, so the three marked texts above must keep passing through here to be shown in the user's
// language.
QString withText(const char* failure, const QString& text)
{
    return classroomtext::withServerText(QObject::tr(failure), text);
}

} // namespace

// Returns true when the type belongs to random selection, even if nothing was shown for it, and
// false to leave the message to the caller. The payload is read as RandomSelectionInfo and may be
// null, so each use checks it first.
bool CDovivavMainWindow::handleRandomSelectionResponse(SignalEventType type, const QString& text, int status,
                                                       SocketPayload& payload)
{
    CRandomSelectionManager* selection = CRandomSelectionManager::instance();
    switch (type) {
    case SE_SELECTOR_STATE:
        // This is a report of the present state, not an answer to a click, so a failed status or
        // absent data passes without a toast. A closed selector also takes down a panel still on
        // screen.
        if (RandomSelectionInfo* info = payload.as<RandomSelectionInfo>(); info && status == 0) {
            if (!info->selectorOpen)
                selection->closeRandomSelection();
            else if (m_coursewareWidget)
                selection->showRandomSelection(0, info, coursewareGlobalRect(), this);
        }
        return true;
    case SE_SELECTOR_BEGIN_ACK:
    case SE_SELECTOR_BEGIN_EVENT:
    case SE_SELECTOR_STUDENT_ACK:
    case SE_SELECTOR_STUDENT_EVENT: {
        RandomSelectionInfo* info = payload.as<RandomSelectionInfo>();
        // The failure is handled before the data is checked, because a refused request may carry
        // none. The text received wins over the fallback, which differs for beginning and for
        // choosing a student.
        if (status != 0) {
            const bool begin = type == SE_SELECTOR_BEGIN_ACK || type == SE_SELECTOR_BEGIN_EVENT;
            const QString fallback = begin ? QObject::tr("failed to begin selector") : QObject::tr("failed to select student");
            CToastMessage::showMessage(text.isEmpty() ? fallback : text, CToastMessage::TipError, this, 3000, QString());
            return true;
        }
        if (!info) {
            // A success without the selection's data: nothing to show, and no failure to tell.
            qWarning() << "classroom: a random selection answer" << type << "without its data";
            return true;
        }
        // The first argument of the panel call follows the message: 0 for a state report, 1 for a
        // begin, 2 once a student is chosen. An acknowledgement and its event give the same value.
        const bool chosen = type == SE_SELECTOR_STUDENT_ACK || type == SE_SELECTOR_STUDENT_EVENT;
        if (m_coursewareWidget)
            selection->showRandomSelection(chosen ? 2 : 1, info, coursewareGlobalRect(), this);
        return true;
    }
    case SE_SELECTOR_CLOSE_ACK:
    case SE_SELECTOR_CLOSE_EVENT:
        if (status == 0)
            selection->closeRandomSelection();
        else
            CToastMessage::showMessage(QObject::tr("failed to close selector"), CToastMessage::TipError, this, 3000,
                                       QString());
        return true;
    default:
        return false;
    }
}

// Works like the random selection handler: true means the type was consumed, also when it led to
// no visible change.
bool CDovivavMainWindow::handleCompetitiveAnswerResponse(SignalEventType type, const QString& text, int status,
                                                         SocketPayload& payload)
{
    CYqYavCore* core = CYqYavCore::instance();
    CompetitiveAnswerInfo* info = payload.as<CompetitiveAnswerInfo>();
    // Success needs both a zero status and the data, so the branches guarded by this flag may use
    // info without another check.
    const bool ok = status == 0 && info;
    switch (type) {
    case SE_CURRENT_COMPETITIVE_ANSWER:
        if (!ok)
            return true;
        if (info->status == QLatin1String("on") || info->status == QLatin1String("complete")) {
            // The class holder gets the panel whatever time remains; others need more than 500.
            // With "on" and 400 left, the holder sees stage 1 and another user sees nothing; with
            // 501 both see it. "complete" maps to stage 3.
            if (core->isSelfClassHolder() || info->remainTime > 500)
                showCompetitiveAnswer(true, info->status == QLatin1String("on") ? 1 : 3, info);
        } else if (info->status != QLatin1String("close")) {
            CCompetitiveAnswerManager::instance()->closeCompetitiveAnswer();
        }
        return true;
    case SE_COMPETITIVE_ANSWER_BEGIN_ACK:
        if (ok)
            showCompetitiveAnswer(true, 1, info);
        else
            CToastMessage::showMessage(withText(kBeginFailed, text), CToastMessage::TipError, this, 3000, QString());
        return true;
    case SE_COMPETITIVE_ANSWER_BEGIN_EVENT:
        if (ok)
            showCompetitiveAnswer(true, 1, info);
        return true;
    case SE_COMPETITIVE_ANSWER_CLOSED_ACK:
    case SE_COMPETITIVE_ANSWER_CLOSED_EVENT:
        // Closing needs no data, so only the status counts here. A failed close is told just for
        // the acknowledgement, and not while a classroom exam or the self-study room is running.
        if (status == 0)
            CCompetitiveAnswerManager::instance()->closeCompetitiveAnswer();
        else if (type == SE_COMPETITIVE_ANSWER_CLOSED_ACK && !core->isClassroomExamStarted()
                 && !CStudyRoomManager::instance()->isSelfStudyRoomStart())
            CToastMessage::showMessage(withText(kCloseFailed, text), CToastMessage::TipError, this, 3000, QString());
        return true;
    case SE_COMPETITIVE_ANSWER_TRY_COMPETE_ACK:
        // Status and data are tested apart: a refusal is told to the user, while a success without
        // data changes nothing on screen.
        if (status != 0)
            CToastMessage::showMessage(withText(kTryFailed, text), CToastMessage::TipError, this, 3000, QString());
        else if (info)
            showCompetitiveAnswer(true, 2, info);
        return true;
    case SE_COMPETITIVE_ANSWER_COMPLETED_EVENT:
        if (ok)
            showCompetitiveAnswer(true, 3, info);
        return true;
    default:
        return false;
    }
}
