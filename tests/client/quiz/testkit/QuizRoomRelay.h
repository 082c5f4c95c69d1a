/*
 * Turns each room result into changes of the core's running question and calls to the
 * answer-machine manager, and each hub request into a manager call with one fixed area and parent.
 * A result is first recorded, then offered to relayResultRecords(), and only when that declines it
 * does onResult() handle it by code. Payloads arrive as untyped pointers, and the case that knows
 * the type takes ownership. Two relays must not live at once, because both would free the same
 * payload. A relay has to exist before the results and requests it should see.
 */
#pragma once
// In place of the classroom's handling of the answer machine, for tests that run it against a
// room: room results and the hub's requests become the answer-machine manager's calls in one
// room window, and payloads are freed. Records the result codes and statuses that arrive.
#include "AnswerQuestionRecords.h"
#include "CAnswerMachineManager.h"
#include "CSocketControl.h"
#include "CYqYavCore.h"
#include "SignalEventType.h"
#include "Uifeatures.h"

#include <QDebug>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace quiztest {

// The statistics and result pages of the room (codes 68 to 71) to the hub, their payloads freed;
// false for other codes.
inline bool relayResultRecords(SignalEventType code, void* payload)
{
    Uifeatures* hub = Uifeatures::instance();
    switch (code) {
    case SE_SUBMIT_QUESTION_EVENT:
    case SE_QUESTION_STAT_ACK: {
        // Takes the payload over before the signal goes out and frees it when the block ends, so a
        // directly connected receiver must copy what it wants to keep.
        std::unique_ptr<QuestionStatistics> statistics(static_cast<QuestionStatistics*>(payload));
        Q_EMIT hub->sigUpdateAnswerStatistics(*statistics);
        return true;
    }
    case SE_SUBMIT_QUESTION_CHUNK_EVENT: {
        std::unique_ptr<QuestionStatisticsList> list(static_cast<QuestionStatisticsList*>(payload));
        Q_EMIT hub->sigUpdateAnswerStatisticsList(*list);
        return true;
    }
    case SE_QUESTION_RESULT_PAGE_ACK: {
        std::unique_ptr<QuestionResultPage> page(static_cast<QuestionResultPage*>(payload));
        Q_EMIT hub->sigUpdateAnswerResultPage(*page);
        return true;
    }
    // The payload is untouched here, and its ownership stays with the caller.
    default:
        return false;
    }
}

// All connections use the relay as their context object, so they end with it and the lambdas
// cannot run on a destroyed relay. The manager and the core are singletons and keep their state
// beyond it.
class RoomRelay : public QObject
{
public:
    RoomRelay(QWidget* room, const QRect& area)
        : m_room(room)
        , m_area(area)
    {
        connect(CSocketControl::instance(), &CSocketControl::sigSignalResponse, this,
                [this](SignalEventType code, const QString&, int status, void* payload) { onResult(code, status, payload); });
        Uifeatures* hub = Uifeatures::instance();
        CAnswerMachineManager* m = CAnswerMachineManager::instance();
        // The old result window is cleared or closed before a new one is shown, so a show starts
        // afresh. AnswerDiscard clears the results; other states just close the window.
        connect(hub, &Uifeatures::sigShowAnswerResult, this, [this, m](bool show, YqGlobal::AnswerState state) {
            if (state == YqGlobal::AnswerDiscard)
                m->clearAnswerResult();
            else
                m->closeAnswerResult();
            if (show)
                m->showAnswerResult(m_area, state, m_room);
        });
        connect(hub, &Uifeatures::sigShowQuestionSetting, this, [this, m](bool show, QuestionCategory category) {
            show ? m->showQuestionSetting(m_area, category, m_room) : m->closeQuestionSetting();
        });
        connect(hub, &Uifeatures::sigShowAnswerPanel, this, [this, m](bool show, int number) {
            show ? m->showAnswerPanel(m_area, number, m_room) : m->closeAnswerPanel();
        });
        // Hiding the publish panel also closes the answer panel and the bar, while the hide
        // requests of those two close just themselves.
        connect(hub, &Uifeatures::sigShowPublishPanel, this, [this, m](bool show, int number) {
            if (show) {
                m->showPublishPanel(m_area, number, m_room);
                return;
            }
            m->closeAnswerPanel();
            m->closePanelBar();
            m->closePublishPanel();
        });
        connect(hub, &Uifeatures::sigShowPanelBar, this, [this, m](bool show, PanelType type, const QString& text) {
            show ? m->showPanelBar(barArea(), type, text, m_room) : m->closePanelBar();
        });
    }

    // bottom() is the last row inside the rectangle. An area of 800 x 600 at 0,0 has bottom 599,
    // so the bar starts at y 539 and ends at 565.
    QRect barArea() const { return QRect(m_area.left(), m_area.bottom() - 60, m_area.width(), 27); }
    // Counts results of any status, failed ones included.
    int count(int code) const { return m_codes.count(code); }
    // The status of the last result @p code, or -2 when none came.
    int lastStatus(int code) const
    {
        // Searches from the newest entry back, so a repeated code gives its latest status. One
        // index serves both lists because onResult() appends to them together.
        for (int i = m_codes.size() - 1; i >= 0; --i) {
            if (m_codes.at(i) == code)
                return m_statuses.at(i);
        }
        return -2;
    }
    int resultCount() const { return m_codes.size(); }

private:
    // The events that start, end, publish, hide or clear a question change something for a student
    // only.
    static bool student() { return CYqYavCore::instance()->isSelfStudent(); }

    void onResult(SignalEventType code, int status, void* payload)
    {
        // Recorded before any handling, so that codes without a case below can be counted too.
        m_codes << code;
        m_statuses << status;
        if (relayResultRecords(code, payload))
            return;
        CAnswerMachineManager* m = CAnswerMachineManager::instance();
        CurrentQuestionInfo& current = CYqYavCore::instance()->currentQuestion;
        Uifeatures* hub = Uifeatures::instance();
        switch (code) {
        case SE_START_QUESTION_EVENT: {
            // Owned before the role check, so the payload is freed on the early break as well.
            std::unique_ptr<QuestionInfo> set(static_cast<QuestionInfo*>(payload));
            if (!student())
                break;
            // A full reset drops the flags and answers of the previous question. The new fields
            // are in place before the answer panel opens.
            current = CurrentQuestionInfo();
            current.seq = set->seq;
            current.category = set->category;
            current.questionInfos = set->questionInfos;
            m->closeAnswerPanel();
            m->closePublishPanel();
            m->closePanelBar();
            m->showAnswerPanel(m_area, 1, m_room);
            break;
        }
        case SE_SUBMIT_QUESTION_ACK: {
            // Owned before the status check, so a refused submit frees its payload too.
            std::unique_ptr<QList<AnswerProofResult>> proofs(static_cast<QList<AnswerProofResult>*>(payload));
            if (status != 0)
                break;
            current.questionSubmitted = true;
            // Grades are matched by question index, not by position: a grade for index 2 goes to
            // the own entry with index 2. Own entries without a grade keep their values, and a
            // null payload counts as an empty list.
            for (AnswerProofResult& mine : current.answerProofResults) {
                for (const AnswerProofResult& graded : proofs ? *proofs : QList<AnswerProofResult>()) {
                    if (graded.index == mine.index) {
                        mine.correct = graded.correct;
                        mine.awardCoin = graded.awardCoin;
                    }
                }
            }
            m->closeAnswerPanel();
            m->closePanelBar();
            break;
        }
        case SE_END_QUESTION_ACK:
            if (status == 0) {
                Q_EMIT hub->sigUpdateAnswerState(YqGlobal::AnswerEnded);
                // The ended state is announced at once and endAnswer() follows a second later.
                // With the relay as context, the timer's call is dropped if the relay is destroyed
                // first.
                QTimer::singleShot(1000, this, [] { CAnswerMachineManager::instance()->endAnswer(); });
            }
            break;
        case SE_END_QUESTION_EVENT: {
            std::unique_ptr<int> seq(static_cast<int*>(payload));
            // The seq is read through the payload, so a null one is skipped.
            if (student() && seq) {
                current.questionEnded = true;
                Q_EMIT hub->sigEndQuestion(*seq);
            }
            break;
        }
        case SE_PUBLISH_QUESTION_ANSWER_EVENT: {
            // The content is not used, the question being in the core already; it is held just to
            // be freed.
            std::unique_ptr<QuestionInfo> set(static_cast<QuestionInfo*>(payload));
            if (!student())
                break;
            current.questionPublished = true;
            m->showPublishPanel(m_area, 1, m_room);
            break;
        }
        case SE_HIDE_QUESTION_ANSWER_EVENT: {
            std::unique_ptr<int> seq(static_cast<int*>(payload));
            if (!student())
                break;
            current.questionPublished = false;
            m->closeAnswerPanel();
            m->closePanelBar();
            m->closePublishPanel();
            break;
        }
        case SE_CLEAR_QUESTION_EVENT:
            if (!student())
                break;
            current = CurrentQuestionInfo();
            m->closeAnswerPanel();
            m->closePanelBar();
            m->closePublishPanel();
            break;
        // An unknown payload cannot be deleted without its type, so the warning names the code
        // that needs a case of its own.
        default:
            if (payload)
                qWarning() << "result" << code << "with a payload nobody frees";
            break;
        }
    }

    // Becomes null when the room widget is destroyed, so later calls pass a null parent and not a
    // dangling one.
    QPointer<QWidget> m_room;
    QRect m_area;
    // Parallel to m_statuses: entry i of both belongs to the same result.
    QList<int> m_codes;
    QList<int> m_statuses;
};

} // namespace quiztest
