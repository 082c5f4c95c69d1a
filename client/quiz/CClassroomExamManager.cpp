/*
 * Runs the exam, correcting and per-student windows through two shared templates: showWrapped
 * creates a window on first use, fills it and shows it, and closeAndForget closes it and clears
 * its pointer. Those guarded pointers are the whole state, so a record or request that arrives
 * while its pointer is null is dropped. The menu goes its own way: it is placed against the tool
 * bar button and needs an explicit deletion.
 */
#include "CClassroomExamManager.h"

#include "CExamDataInfo.h"
#include "CYqYavCore.h"
#include "QuizWindowPlacement.h"

#include <QCursor>
#include <QWidget>

namespace {

// Creates the window on first use, centred in rect; then sets its limit from rect and shows it
// once the record is handed in.
template <class T, class Fill>
void showWrapped(QPointer<CExamToolWindow<T>>& window, const QRect& rect, QWidget* parent, Fill fill)
{
    // A window that still exists keeps the place the user dragged it to; a new rect then changes
    // its limit alone.
    if (!window) {
        window = new CExamToolWindow<T>(parent);
        window->setMoveAreaHeight(50);
        window->move(quizplacement::centreIn(rect, window->size()));
    }
    // With a room of 1000 x 700 at (0, 0) and a window of 400 x 300 the limit runs from (-300, 0)
    // to (1299, 899).
    window->setLimitRect(quizplacement::teacherWindowLimit(rect, window->size()));
    fill(window.data());
    window->show();
}

template <class T>
void closeAndForget(QPointer<T>& window)
{
    if (window)
        window->close();
    // Cleared at once, whatever becomes of the closed window, so the next showing builds a new
    // one.
    window = nullptr;
}

} // namespace

CClassroomExamManager* CClassroomExamManager::instance()
{
    static CClassroomExamManager manager;
    return &manager;
}

// The windows belong to their parents.
CClassroomExamManager::~CClassroomExamManager() = default;

void CClassroomExamManager::showClassroomExam(ExamSettingInfo* info, const QRect& rect, QWidget* parent)
{
    // A null info still shows the window, with whatever settings it already has. The fill runs
    // before showWrapped returns, so the captured pointer need not outlive the call.
    showWrapped(m_exam, rect, parent, [info](FormClassroomExam* window) {
        if (info)
            window->setExamSettingInfo(*info);
    });
}

void CClassroomExamManager::updateRecordInfo(const ExamRecordInfo& info)
{
    if (m_exam)
        m_exam->updateExamRecordInfo(info);
}

void CClassroomExamManager::closeClassroomExam()
{
    closeAndForget(m_exam);
}

void CClassroomExamManager::raiseClassroomExam()
{
    if (m_exam)
        m_exam->raise();
}

// Centres the menu over the button: a button at 500, 40 wide, and a menu 100 wide give x = 500 -
// 60 / 2 = 470.
void CClassroomExamManager::openExamSettingMenu(const QRect& buttonRect)
{
    QWidget* parent = CYqYavCore::instance()->classroomWindow.data();
    if (!m_menu)
        m_menu = new CExamSettingMenu(parent);
    m_menu->updateExamTypeName();
    // Shown before it is measured: until its layout has run, a new widget reports a default size,
    // and the position below would be worked out from that.
    m_menu->show();
    const int width = m_menu->width();
    int x = buttonRect.left() - (width - buttonRect.width()) / 2;
    if (parent) {
        const int roomRight = parent->mapToGlobal(QPoint(0, 0)).x() + parent->width() - 1;
        // A menu that would pass the room's right edge is pulled back to end about 10 px inside
        // it: with roomRight 999 and width 100, x becomes 889. In a room too narrow for that (g of
        // 10 or less) the centred x stays.
        if (roomRight < x + width) {
            const int g = roomRight - width;
            if (g > 10)
                x = g - 10;
        }
    }
    // The menu sits above the button and overlaps its top by 3 px.
    const int y = buttonRect.top() - m_menu->height() + 3;
    m_menu->move(x, y);
}

void CClassroomExamManager::closeExamSettingMenu()
{
    // The menu does not delete itself on close: a forgotten one would linger hidden until the
    // room window goes.
    if (m_menu)
        m_menu->deleteLater();
    closeAndForget(m_menu);
}

bool CClassroomExamManager::containsExamSettingMenu() const
{
    if (!m_menu)
        return false;
    // The pointer is mapped into the menu's own coordinates, so the test holds wherever the menu
    // was moved.
    const QPoint local = m_menu->mapFromGlobal(QCursor::pos());
    return QRect(0, 0, m_menu->width(), m_menu->height()).contains(local);
}

void CClassroomExamManager::showExamCorrecting(BlankAnswerInfo* info, const QRect& rect, QWidget* parent)
{
    showWrapped(m_correcting, rect, parent, [info](FormExamCorrecting* window) { window->setBlankAnswerInfo(info); });
}

void CClassroomExamManager::updateCorrectingInfo(ExamCorrectInfo* info)
{
    if (m_correcting)
        m_correcting->updateExamDataInfo(info);
}

void CClassroomExamManager::requestCorrectingPage(int page)
{
    if (m_correcting)
        m_correcting->dataInfo()->requestPage(page);
}

void CClassroomExamManager::requestShownCorrectingPage()
{
    // Asks again for the page the window is on, which refreshes the table without turning the
    // page.
    if (m_correcting)
        m_correcting->dataInfo()->requestPage(m_correcting->dataInfo()->curPageIndex());
}

void CClassroomExamManager::correctingPageFailed()
{
    if (m_correcting)
        m_correcting->dataInfo()->pageRequestUnanswered();
}

void CClassroomExamManager::closeExamCorrecting()
{
    closeAndForget(m_correcting);
}

void CClassroomExamManager::showCorrectingPanel(UserAnswerInfo* info, const QRect& rect, QWidget* parent)
{
    showWrapped(m_panel, rect, parent, [info](FormCorrectingPanel* panel) { panel->setUserAnswerInfo(info); });
}

void CClassroomExamManager::closeCorrectingPanel()
{
    closeAndForget(m_panel);
}

void CClassroomExamManager::correctionFailed()
{
    if (m_panel)
        m_panel->correctionFailed();
}
