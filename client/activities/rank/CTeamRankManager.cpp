/*
 * Turns one ranking record into up to two rank windows and steers the user through them to the
 * questionnaire. The group page comes first if it has at least two groups; its Continue reveals
 * the hidden own-group page, whose confirm requests the questionnaire. The QPointers record which
 * windows exist, and a list whose window still exists is dropped.
 */
#include "CTeamRankManager.h"

#include "CTeamRankWidget.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"

#include <QDebug>

#include <memory>

CTeamRankManager* CTeamRankManager::instance()
{
    static CTeamRankManager manager;
    return &manager;
}

bool CTeamRankManager::isShowAfterClassRankWidget() const
{
    // A hidden window counts too, such as an own-group page waiting behind the group page.
    return m_pkGroupWidget || m_userGroupWidget;
}

void CTeamRankManager::requestQuestionnaire()
{
    if (CYqNetworkRequest* request = CYqNetworkRequest::instance())
        request->getQuestionnaireTrigger();
}

void CTeamRankManager::creatRankWidget(rankData* data)
{
    if (!data)
        return;
    // Frees the record with its matching destroy function on every return below; the lists are
    // copied into the members first.
    const std::unique_ptr<rankData, void (*)(rankData*)> owned(data, &SocketPayloadTraits<rankData>::destroy);
    QWidget* parent = CYqYavCore::instance()->classroomWindow;
    // Each window's confirm is connected once, when it is made, so a second ranking never
    // doubles the questionnaire request.
    CTeamRankWidget* pk = nullptr;
    CTeamRankWidget* own = nullptr;
    if (owned->groupList && m_pkGroupWidget) {
        qWarning() << "teamrank: the group rank is on show already; the new one is dropped";
    } else if (owned->groupList) {
        m_groups = *owned->groupList;
        pk = m_pkGroupWidget = new CTeamRankWidget(parent);
        pk->creatPKRankWidget(owned->groupList);
        // The own-group window is looked up at the click, not captured, so one that arrives in a
        // later ranking is found as well.
        connect(pk, &CTeamRankWidget::sigConfirm, this, [this, pk](const QString& kind) {
            if (m_userGroupWidget && kind == QLatin1String("PKGroup")) {
                m_userGroupWidget->show();
            } else {
                requestQuestionnaire();
                if (m_userGroupWidget)
                    m_userGroupWidget->deleteLater();
            }
            pk->deleteLater();
            // Cleared at once because deleteLater() leaves the object, and so the pointer, alive
            // until the event loop runs.
            m_pkGroupWidget.clear();
        });
    }
    if (owned->userList && m_userGroupWidget) {
        qWarning() << "teamrank: the own group's rank is on show already; the new one is dropped";
    } else if (owned->userList) {
        m_users = *owned->userList;
        own = m_userGroupWidget = new CTeamRankWidget(parent);
        own->creatUserRankWidget(owned->userList);
        connect(own, &CTeamRankWidget::sigConfirm, this, [this, own] {
            requestQuestionnaire();
            own->deleteLater();
        });
    }
    if (pk && owned->groupList->size() >= 2) {
        pk->show();
        if (own)
            own->hide();
        return;
    }
    // A ranking with fewer than two groups has no contest to show, so its page is discarded
    // unseen.
    if (pk)
        pk->deleteLater();
    if (own) {
        // A group page on show leads to the new own-group page with its Continue.
        if (m_pkGroupWidget && m_pkGroupWidget->isVisible())
            own->hide();
        else
            own->show();
    } else if (pk)
        requestQuestionnaire(); // no page to show: the lesson still ends with its questionnaire
}

void CTeamRankManager::closeRankWidget()
{
    for (CTeamRankWidget* window : {m_pkGroupWidget.data(), m_userGroupWidget.data()}) {
        if (window)
            window->deleteLater();
    }
    // Clearing now makes isShowAfterClassRankWidget() false at once, before the deferred deletions
    // happen.
    m_pkGroupWidget.clear();
    m_userGroupWidget.clear();
    m_groups.clear();
    m_users.clear();
}
