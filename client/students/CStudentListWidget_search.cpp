// The roster's side of the name search: the box's signals become runs of the search worker, a
// newer request replaces a running one, and the newest result fills the result list.
#include "CStudentListWidget.h"

#include "CYqYavCore.h"
#include "search/CStudentSearchListWidget.h"
#include "search/CStudentSearchWidget.h"
#include "search/StudentSearchWorker.h"

#include <QLabel>
#include <QScrollArea>
#include <QThread>
#include <QVBoxLayout>

namespace {

CYqYavCore* core()
{
    return CYqYavCore::instance();
}

} // namespace

CStudentSearchListWidget* CStudentListWidget::searchList() const
{
    return m_searchList.data();
}

int CStudentListWidget::searchRunCount() const
{
    return m_searchWorker ? m_searchWorker->runsStarted() : 0;
}

QThread* CStudentListWidget::searchThread() const
{
    return m_searchWorker ? m_searchWorker->searchThread() : nullptr;
}

void CStudentListWidget::onStartSearch()
{
    if (!m_searchList) {
        m_searchList = new CStudentSearchListWidget(this, this);
        m_containerLayout->addWidget(m_searchList, 1);
    }
    m_searchList->show();
    m_searchList->setSearchFinished(false);
    m_headerWidget->hide();
    m_scrollArea->hide();
    m_bottomWidget->hide();
    if (m_classView && m_tutorScroll)
        m_tutorScroll->hide();
    if (m_emptyWidget && m_groups.isEmpty())
        m_emptyWidget->hide();
}

void CStudentListWidget::onCancelSearch()
{
    m_headerWidget->show();
    m_scrollArea->show();
    if (m_classView && m_tutorScroll)
        m_tutorScroll->show();
    CYqYavCore* c = core();
    if (c->isAiLesson()) {
        m_bottomWidget->show();
    } else {
        bool shown = false;
        bool disabled = true;
        c->getOperationControl(YqGlobal::OperationControlType(1), shown, disabled);
        m_bottomWidget->setVisible(shown && !bottomHiddenByClassView());
    }
    if (m_emptyWidget && m_groups.isEmpty())
        m_emptyWidget->show();
    if (m_searchList) {
        m_containerLayout->removeWidget(m_searchList);
        m_searchList->setAttribute(Qt::WA_DeleteOnClose);
        m_searchList->close();
        m_searchList = nullptr;
    }
    m_searchText.clear();
}

void CStudentListWidget::finishSearchRequested(const QString& text, bool fromBox)
{
    if (!m_searchList)
        return;
    // The focus left the box for a click on a result: the click's own search follows.
    if (fromBox && m_searchList->isExistItemUnderMouse())
        return;
    m_searchList->setSearchFinished(true);
    createSearchThread(text, true);
}

void CStudentListWidget::onSearchItemClicked(const QString& name)
{
    if (!m_searchBox)
        return;
    m_searchBox->setSearchText(name);
    emit m_searchBox->finishSearch(name, false);
}

void CStudentListWidget::createSearchThread(const QString& text, bool finished)
{
    if (text == m_searchText && finished == m_searchFinished)
        return;
    m_searchText = text;
    m_searchFinished = finished;
    if (!m_searchWorker) {
        m_searchWorker = std::make_unique<StudentSearchWorker>();
        connect(m_searchWorker.get(), &StudentSearchWorker::completed, this, &CStudentListWidget::onSearchResultReady,
                Qt::QueuedConnection);
        // Connected before the first run, so that no end of the thread goes unseen: each end
        // starts the run still asked for, if any.
        connect(m_searchWorker->searchThread(), &QThread::finished, this, &CStudentListWidget::onRunSearchThread,
                Qt::QueuedConnection);
    }
    m_searchRunPending = true;
    onRunSearchThread();
}

void CStudentListWidget::onRunSearchThread()
{
    if (!m_searchWorker || !m_searchRunPending)
        return;
    if (m_searchWorker->isRunning()) {
        if (!m_searchWorker->isFinishing()) {
            // A live run stops at its next group; its end comes back here with the newest text.
            m_searchWorker->interrupt();
            return;
        }
        m_searchWorker->searchThread()->wait();
    }
    m_searchRunPending = false;
    // The snapshot: only what the run reads, taken here on the GUI thread.
    CYqYavCore* c = core();
    StudentSearchWorker::Request request;
    request.text = m_searchText;
    request.finished = m_searchFinished;
    request.teacher = c->isSelfTeacher();
    request.tutor = c->isSelfTutor();
    request.selfId = c->loginInfo.selfInfo.userId;
    request.run = m_searchWorker->runsStarted() + 1;
    if (!request.text.isEmpty()) {
        request.groups.reserve(m_groups.size());
        for (const StudentGroup& group : qAsConst(m_groups)) {
            QVector<StudentSearchWorker::Entry> entries;
            entries.reserve(group.students.size());
            for (YqUserInfo* user : group.students) {
                if (user)
                    entries.append({user->name, user->tutorId, user->online, user->robot, QPointer<YqUserInfo>(user)});
            }
            request.groups.append(std::move(entries));
        }
    }
    m_searchWorker->start(std::move(request));
}

void CStudentListWidget::onSearchResultReady()
{
    if (!m_searchWorker)
        return;
    int run = 0;
    const QList<QPointer<YqUserInfo>> results = m_searchWorker->takeResult(run);
    if (run)
        onSearchCompleted(results, run);
}

void CStudentListWidget::onSearchCompleted(const QList<QPointer<YqUserInfo>>& results, int run)
{
    // Only the newest run counts, and none while a newer one waits to start.
    if (!m_searchWorker || run != m_searchWorker->runsStarted() || m_searchRunPending)
        return;
    if (!m_searchList)
        return;
    m_searchList->setData(results, m_searchText);
    emit sigSearchCompleted(results);
}

bool CStudentListWidget::sortSearchCompletedList(const QPointer<YqUserInfo>& a, const QPointer<YqUserInfo>& b)
{
    if (!a || !b)
        return bool(a) && !b;
    if (a->online && b->online)
        return a->name < b->name;
    return a->online && !b->online;
}

void CStudentListWidget::refreshSearchUI()
{
    if (!m_searchList || !m_searchBox)
        return;
    const QString text = m_searchText;
    m_searchText.clear();
    emit m_searchBox->finishSearch(text, false);
}

void CStudentListWidget::stopSearchThread()
{
    // The worker's destructor interrupts and waits; its results only ever queue.
    m_searchWorker.reset();
}
