/*
 * Decides whether a blackboard is shown by this client itself or first requested from the room,
 * and keeps the panel in step with that. The board's number, page and opened flag live in
 * CYqYavCore, where a negative number or page means that none is set; m_isOpen only tells whether
 * the panel is up here. Panels receive their orders through the signals, which they connect to in
 * their constructor, so a panel must exist before a signal meant for it is emitted.
 */
#include "CBlackBoardManager.h"

#include "CBlackBoardWidget.h"
#include "CClassroomServices.h"
#include "CSocketControl.h"
#include "CYqYavCore.h"

#include <QDebug>

namespace {
const char* flag(bool value)
{
    return value ? "true" : "false";
}
} // namespace

CBlackBoardManager* CBlackBoardManager::instance()
{
    static CBlackBoardManager manager;
    return &manager;
}

void CBlackBoardManager::showBlackBoard(int seq, int page, QWidget* parent)
{
    qDebug().noquote() << "==showBlackBoard :" << seq << page;
    // An existing panel, perhaps only hidden by closeBlackBoard, is centred again and reused,
    // which keeps its web page; `parent` matters only when a new one is made.
    if (m_blackBoard) {
        if (QWidget* host = m_blackBoard->parentWidget())
            m_blackBoard->move((host->width() - CBlackBoardWidget::kPanelWidth) / 2, (host->height() - 427) / 2);
        m_blackBoard->show();
    } else if (parent) {
        m_blackBoard = creatBlackBoard(seq, page, parent);
    } else {
        qWarning() << "showBlackBoard: no window to show the blackboard in";
        return;
    }
    m_isOpen = true;
    // Emitted after creation, so a new panel hears both: first its counter is set, then its web
    // page is told to open the board.
    emit sigSetPage(seq, page);
    emit sigOpenBlackBoard(seq, page);
}

CBlackBoardPanel* CBlackBoardManager::creatBlackBoard(int seq, int page, QWidget* parent)
{
    auto* panel = new CBlackBoardPanel(parent);
    // A panel that goes with its window (the teacher left the lesson) is no longer open; one
    // closed and replaced at once leaves the new one open.
    // The going panel tells of its end from its QWidget part, when it is no panel any more:
    // it is known by its number.
    const quint64 generation = ++m_boardGeneration;
    // Example: panel 1 is closed and panel 2 made before panel 1 is really deleted. The late
    // signal carries 1, the counter stands at 2, and m_isOpen stays true.
    connect(panel, &QObject::destroyed, this, [this, generation] {
        if (generation == m_boardGeneration)
            m_isOpen = false;
    });
    panel->setSeq(seq);
    panel->setPageNum(page);
    // The window's frame, 570 pixels wider on each side and 327 deeper; the panel keeps inside
    // its centred 16:9 region.
    const QPoint origin = parent->mapToGlobal(QPoint(0, 0));
    const QRect frame = parent->frameGeometry();
    // The corners are inclusive, hence the -1. A 1280 x 720 frame with its origin at (100, 50)
    // gives (-470, 50) to (1949, 1096), which is 2420 x 1047.
    panel->updateLimitRect(QRect(QPoint(origin.x() - 570, origin.y()),
                                 QPoint(origin.x() + frame.width() - 1 + 570, origin.y() + frame.height() - 1 + 327)));
    panel->setMoveAreaHeight(panel->headerHeight());
    panel->move((parent->width() - panel->width()) / 2, (parent->height() - panel->height()) / 2);
    panel->show();
    return panel;
}

// Without a board, `open` false clears up and true asks the room for board 0. With number and page
// both set, students, and tutors during the lesson, show the panel at once, while others send the
// room a request. A false `open` then stops only if the core's opened flag is down; otherwise it
// goes on like a true one.
void CBlackBoardManager::openLittleBlackBoard(bool open)
{
    CYqYavCore* core = CYqYavCore::instance();
    const int seq = core->blackboardSeq;
    const int page = core->blackboardPage;
    qDebug().noquote() << "open littleBlackBoard:" << seq << page << flag(core->blackboardOpened);
    if (seq < 0 || page < 0) {
        if (!open) {
            deleteLittleBlackBoard();
            return;
        }
        if (seq < 0) {
            CSocketControl::instance()->openFlexibleBlackboard(0);
            return;
        }
        // Here the number is known and only the page is missing, so the request at the end names
        // that board.
        if (m_isOpen)
            return;
    } else {
        if (open && m_isOpen)
            return;
        if (!open && !core->blackboardOpened)
            return;
        if (core->isSelfStudent() || (core->isSelfTutor() && core->courseInfo.progress == QLatin1String("IN_LESSON"))) {
            showBlackBoard(seq, page, core->classroomWindow.data());
            return;
        }
    }
    CSocketControl::instance()->openFlexibleBlackboard(seq);
}

void CBlackBoardManager::deleteLittleBlackBoard()
{
    CYqYavCore* core = CYqYavCore::instance();
    qDebug().noquote() << "==delete black board:" << core->blackboardSeq << core->blackboardPage
                       << flag(core->blackboardOpened);
    if (m_blackBoard) {
        m_blackBoard->close();
        // close() only schedules the deletion (WA_DeleteOnClose), so the QPointer would stay set
        // until the event loop runs and a quick reopen would pick up the dying panel.
        m_blackBoard = nullptr;
    }
    m_isOpen = false;
    // Back to "none set", so that the next openLittleBlackBoard(true) asks the room again.
    core->blackboardSeq = -1;
    core->blackboardPage = -1;
    core->blackboardOpened = false;
}

// Sends no request to the room. A board already set reopens at its remembered page, otherwise
// board 0 starts at page 0; the argument has no effect.
void CBlackBoardManager::openLocalLittleBlackBoard(bool)
{
    CYqYavCore* core = CYqYavCore::instance();
    qDebug().noquote() << "open local littleBlackBoard:" << core->blackboardSeq << core->blackboardPage
                       << flag(core->blackboardOpened);
    QWidget* parent = CClassroomServices::instance()->recNativeWidget();
    if (core->blackboardSeq >= 0 && core->blackboardPage >= 0) {
        showBlackBoard(core->blackboardSeq, core->blackboardPage, parent);
        return;
    }
    core->blackboardSeq = 0;
    core->blackboardPage = 0;
    core->blackboardOpened = true;
    showBlackBoard(0, 0, parent);
}

// In a recording room the panel is only hidden and can be shown again as it was. Elsewhere the
// room is told first, while the panel can still give its number.
void CBlackBoardManager::closeBlackBoard()
{
    if (m_blackBoard) {
        if (CYqYavCore::instance()->isRECRoom()) {
            m_blackBoard->hide();
        } else {
            CSocketControl::instance()->closeFlexibleBlackboard(m_blackBoard->seq());
            m_blackBoard->close();
            m_blackBoard = nullptr;
        }
    }
    m_isOpen = false;
}

void CBlackBoardManager::switchLittleBlackBoard(int seq, int page, QWidget*)
{
    if (m_blackBoard)
        emit sigSwitchBlackBoard(seq, page);
}

void CBlackBoardManager::SwitchBlackBoardTool(const QString& eventType, const QString& msg)
{
    emit sigSwitchBlackBoardTool(eventType, msg);
}

// Acts on the start of an exam only; the end does not bring the board back.
void CBlackBoardManager::ClassroomExamStatusChanged()
{
    if (CYqYavCore::instance()->isClassroomExamStarted())
        closeBlackBoard();
}

void CBlackBoardManager::raiseBlackBoard()
{
    if (m_blackBoard)
        m_blackBoard->raise();
}
