/*
 * Creates, places and closes the quiz windows of teacher and student, with at most one remembered
 * window of each kind. A show call builds the window when none is remembered, then refreshes its
 * content and limits; the parent matters only at that creation. Most close calls also forget the
 * window, so the next show starts with a new one, while the answer result can be closed and kept.
 * The calls ending in InREC act only in a recording room and need the matching window to exist.
 */
#include "CAnswerMachineManager.h"

#include "CAnswerPanel.h"
#include "CPanelBar.h"
#include "CPublishPanel.h"
#include "CYqYavCore.h"
#include "FormAnswerResult.h"
#include "FormQuestionSetting.h"
#include "QuizWindowPlacement.h"

#include <QWidget>

namespace {

using quizplacement::centreIn;
using quizplacement::teacherWindowLimit;

// The recording-room window, known by its class name: it comes with a later library.
bool isRecordingRoomWindow(const QWidget* parent)
{
    // inherits compares class names at run time, so this code needs neither the header nor the
    // library of that window. A null parent gives false.
    return CYqYavCore::instance()->isRECRoom() && parent && parent->inherits("CDovivavStudyRoomWindow");
}

// The strip height is set once, at creation: the student panels and the bar pass 0, the teacher's
// windows normally 50.
template <class T>
CAnswerToolWindow<T>* createWindow(QWidget* parent, int dragStripHeight)
{
    auto* window = new CAnswerToolWindow<T>(parent);
    window->setMoveAreaHeight(dragStripHeight);
    return window;
}

// A student panel in a band as high as itself whose lower edge lies 30 px above the rectangle's
// bottom: it follows its old limit, then goes to the band's top centre.
template <class T>
void placeInBand(CAnswerToolWindow<T>* panel, const QRect& rect)
{
    const QSize size = panel->size();
    // The offset is 29 and not 30 because QRect's bottom is the last row inside it. For a
    // rectangle at 0,0 of 1000 by 600 and a panel of 400 by 100, bottom is 599, top is 470 and the
    // band ends at 569, exactly 100 rows. The panel then starts at x 300.
    const int top = rect.bottom() - size.height() - 29;
    panel->resetLimitRect(QRect(QPoint(rect.left(), top), QPoint(rect.right(), rect.bottom() - 30)));
    panel->moveToLimitPos(QPoint(rect.left() + (rect.width() - size.width()) / 2, top));
    panel->show();
}

// Takes the member by reference so that it is cleared for the caller. A window already destroyed
// by its parent reads as null here and is not closed again.
template <class T>
void closeAndForget(QPointer<T>& window)
{
    if (window)
        window->close();
    window = nullptr;
}

} // namespace

CAnswerMachineManager* CAnswerMachineManager::instance()
{
    static CAnswerMachineManager manager;
    return &manager;
}

// The windows belong to their parents.
CAnswerMachineManager::~CAnswerMachineManager() = default;

// ---- the teacher's windows ---------------------------------------------------------------------

void CAnswerMachineManager::showQuestionSetting(const QRect& rect, const QuestionCategory& category, QWidget* parent)
{
    // Centring happens only at creation, so a window that is shown again keeps the place it was
    // moved to.
    if (!m_questionSetting) {
        const int strip = CYqYavCore::instance()->isAILessonTutor() ? 0 : 50;
        m_questionSetting = createWindow<FormQuestionSetting>(parent, strip);
        m_questionSetting->moveToLimitPos(centreIn(rect, m_questionSetting->size()));
        // The signal and slot are connected by name because the window's type is not known here; a
        // wrong name shows up only at run time, as a failed connect.
        if (isRecordingRoomWindow(parent))
            QObject::connect(m_questionSetting.data(), SIGNAL(sigStartAnswer()), parent, SLOT(onAnswerStart()));
    }
    // Computed on each show, since the rectangle may differ from the last one.
    m_questionSetting->setLimitRect(teacherWindowLimit(rect, m_questionSetting->size()));
    m_questionSetting->updateQuestionType(category == QuestionCategoryCompound);
    m_questionSetting->show();
}

void CAnswerMachineManager::closeQuestionSetting()
{
    closeAndForget(m_questionSetting);
}

void CAnswerMachineManager::lowerQuestionSetting()
{
    if (m_questionSetting)
        m_questionSetting->lower();
}

void CAnswerMachineManager::showAnswerResult(const QRect& rect, const YqGlobal::AnswerState& state, QWidget* parent)
{
    if (!m_answerResult) {
        m_answerResult = createWindow<FormAnswerResult>(parent, 50);
        m_answerResult->moveToLimitPos(centreIn(rect, m_answerResult->size()));
        if (isRecordingRoomWindow(parent))
            QObject::connect(m_answerResult.data(), SIGNAL(sigAnswerEnd()), parent, SLOT(onAnswerEnd()));
    }
    // The window may still hold the previous question. The reset comes before the new state is
    // set, so that it cannot undo it.
    m_answerResult->resetUI();
    m_answerResult->setAnswerState(state, true);
    m_answerResult->setLimitRect(teacherWindowLimit(rect, m_answerResult->size()));
    m_answerResult->show();
}

// The pointer is kept, so while the window exists the next showAnswerResult uses it again;
// clearAnswerResult is the call that gives it up.
void CAnswerMachineManager::closeAnswerResult()
{
    if (m_answerResult)
        m_answerResult->close();
}

void CAnswerMachineManager::clearAnswerResult()
{
    if (m_answerResult) {
        m_answerResult->close();
        m_answerResult->deleteLater();
    }
    // deleteLater destroys the window only when the event loop runs, and the guarded pointer stays
    // set until then. Clearing it now keeps a show in between from reusing a window about to be
    // deleted.
    m_answerResult = nullptr;
}

void CAnswerMachineManager::lowerAnswerResult()
{
    if (m_answerResult)
        m_answerResult->lower();
}

bool CAnswerMachineManager::isShowAnswerResult() const
{
    // False both when there is no window and when it exists but is hidden.
    return m_answerResult && m_answerResult->isVisible();
}

void CAnswerMachineManager::endAnswer()
{
    if (m_answerResult)
        m_answerResult->answerEnded();
}

void CAnswerMachineManager::endAnswerFailed()
{
    if (m_answerResult)
        m_answerResult->endFailed();
}

// ---- the student's panels ----------------------------------------------------------------------

void CAnswerMachineManager::showAnswerPanel(const QRect& rect, int questionIndex, QWidget* parent)
{
    if (!m_answerPanel)
        m_answerPanel = createWindow<CAnswerPanel>(parent, 0);
    // Initialised on each show, and before the placing, which reads the panel's size.
    m_answerPanel->initAnswerPanel(questionIndex);
    placeInBand(m_answerPanel.data(), rect);
}

void CAnswerMachineManager::moveAnswerPanelCenter()
{
    if (!m_answerPanel)
        return;
    // The limit stored by the last placing is the band itself, so the panel can be centred again
    // without the outer rectangle. In a band 1000 wide starting at 0, a panel of 400 goes to x
    // 300.
    const QRect limit = m_answerPanel->limitRect();
    m_answerPanel->moveToLimitPos(QPoint(limit.left() + (limit.width() - m_answerPanel->width()) / 2, limit.top()));
}

void CAnswerMachineManager::saveQuestion()
{
    if (m_answerPanel)
        m_answerPanel->saveQuestion();
}

void CAnswerMachineManager::closeAnswerPanel()
{
    closeAndForget(m_answerPanel);
}

void CAnswerMachineManager::lowerAnswerPanel()
{
    if (m_answerPanel)
        m_answerPanel->lower();
}

void CAnswerMachineManager::raiseAnswerPanel()
{
    if (m_answerPanel)
        m_answerPanel->raise();
}

void CAnswerMachineManager::showPublishPanel(const QRect& rect, int questionIndex, QWidget* parent)
{
    if (!m_publishPanel)
        m_publishPanel = createWindow<CPublishPanel>(parent, 0);
    // Follows the answer panel's order: content first, then placing by the resulting size.
    m_publishPanel->initPublishPanel(questionIndex);
    placeInBand(m_publishPanel.data(), rect);
}

void CAnswerMachineManager::closePublishPanel()
{
    closeAndForget(m_publishPanel);
}

void CAnswerMachineManager::lowerPublishPanel()
{
    if (m_publishPanel)
        m_publishPanel->lower();
}

void CAnswerMachineManager::showPanelBar(const QRect& rect, const PanelType& type, const QString& title, QWidget* parent)
{
    if (!m_panelBar)
        m_panelBar = createWindow<CPanelBar>(parent, 0);
    m_panelBar->setPanelType(type);
    m_panelBar->setShowText(title);
    // The bar may move in the whole rectangle, not in a band at the bottom as the panels do.
    m_panelBar->resetLimitRect(rect);
    // The width is read after the type and text are set, so a change they make to it is taken into
    // account. With left 100, width 800 and a bar of 300 the bar starts at x 350.
    m_panelBar->moveToLimitPos(QPoint(rect.left() + (rect.width() - m_panelBar->width()) / 2, rect.top()));
    m_panelBar->show();
}

void CAnswerMachineManager::closePanelBar()
{
    closeAndForget(m_panelBar);
}

void CAnswerMachineManager::lowerPanelBar()
{
    if (m_panelBar)
        m_panelBar->lower();
}

// ---- the recording room ------------------------------------------------------------------------

void CAnswerMachineManager::startAnswerInREC(int startTime)
{
    // The answer is started through the question setting window, so without one the call leaves
    // the start time unchanged.
    if (!CYqYavCore::instance()->isRECRoom() || !m_questionSetting)
        return;
    // Stored before the call below, so code reached from it already finds the new time.
    m_answerStartTime = startTime;
    m_questionSetting->showAnswerResult(1);
}

void CAnswerMachineManager::pauseAnswerInREC(bool pause)
{
    if (CYqYavCore::instance()->isRECRoom() && m_answerResult)
        m_answerResult->answerTimerPause(pause);
}

void CAnswerMachineManager::endAnswerInREC()
{
    if (!CYqYavCore::instance()->isRECRoom() || !m_answerResult)
        return;
    // Unlike endAnswer, this also resets the start time, and only when a result window exists.
    m_answerStartTime = 0;
    m_answerResult->answerEnded();
}

void CAnswerMachineManager::enableAnswerAnotherQuestion(bool enable)
{
    if (CYqYavCore::instance()->isRECRoom() && m_answerResult)
        m_answerResult->enableAnotherQuestion(enable);
}

// Covers the teacher's two windows and the start time, in any room; the student's panels and the
// bar stay and have close calls of their own.
void CAnswerMachineManager::clear()
{
    clearAnswerResult();
    closeQuestionSetting();
    m_answerStartTime = 0;
}
