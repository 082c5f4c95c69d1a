// The event chain: every result and event of the room socket is offered to the handlers in a
// fixed order until one takes it. The payload is owned here from the first line on.
#include "CDovivavMainWindow.h"

#include "CTeamRankManager.h"
#include "CToastMessage.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "SocketPayloadTable.h"

#include <QDebug>

namespace {

using Handler = bool (CDovivavMainWindow::*)(SignalEventType, const QString&, int, SocketPayload&);

} // namespace

void CDovivavMainWindow::onSignalResponse(SignalEventType eventType, QString strValue, int nValue, void* pData)
{
    // Freed with its record's type when this returns, unless a handler hands it on.
    SocketPayload payload = socketpayload::adopt(eventType, pData);
    // A payload that adopt() did not take is reported and the event still goes on, so handlers
    // must cope with an empty payload.
    if (pData && !payload)
        qWarning() << "classroom: event" << int(eventType) << "came with a payload its code does not carry";
    // Tested after the adoption on purpose: a return before it would leave the raw record without
    // an owner.
    if (m_isQuitting)
        return;
    // Built once and shared by all calls. The order counts where two handlers claim the same code:
    // the earlier one wins and the later one is not asked. A new handler has to return false for
    // codes that are not its own, or it cuts off those behind it.
    static const Handler chain[] = {
        &CDovivavMainWindow::handleErrorResponse,
        &CDovivavMainWindow::handleConnectResponse,
        &CDovivavMainWindow::handleInitResponse,
        &CDovivavMainWindow::handleUpdateResponse,
        &CDovivavMainWindow::handleLessonResponse,
        &CDovivavMainWindow::handlOnTableResponse,
        &CDovivavMainWindow::handlDeviceResponse,
        &CDovivavMainWindow::handlInteractiveResponse,
        &CDovivavMainWindow::handleAnswerResponse,
        &CDovivavMainWindow::handleStudentResponse,
        &CDovivavMainWindow::handlMediaResponse,
        &CDovivavMainWindow::handlTimerResponse,
        &CDovivavMainWindow::handleRandomSelectionResponse,
        &CDovivavMainWindow::handleCompetitiveAnswerResponse,
        &CDovivavMainWindow::handleAiLessonResponse,
        &CDovivavMainWindow::handleClassroomExamResponse,
        &CDovivavMainWindow::handleSpuResponse,
        &CDovivavMainWindow::handleLittleBlackBoardResponse,
        &CDovivavMainWindow::handleBlankCorrectResponse,
        &CDovivavMainWindow::handleProhibitChatResponse,
        &CDovivavMainWindow::handleAiPlayerResponse,
        &CDovivavMainWindow::handleGroupRoomResponse,
        &CDovivavMainWindow::handleSelfStudyRoomResponse,
        &CDovivavMainWindow::handleVirtualCommodityResponse,
        &CDovivavMainWindow::handleVideoPKResponse,
        &CDovivavMainWindow::handleGroupAllocateResponse,
        &CDovivavMainWindow::handlePKRankResponse,
    };
    for (Handler handler : chain) {
        // True means taken, even if the handler did nothing with the event. When none takes it,
        // the event ends here silently and its payload is freed.
        if ((this->*handler)(eventType, strValue, nValue, payload))
            return;
    }
}

bool CDovivavMainWindow::handleErrorResponse(SignalEventType type, const QString& text, int, SocketPayload&)
{
    if (type != SE_GENERIC_ERROR)
        return false;
    // An error without text is still taken, but no empty message pops up.
    if (!text.isEmpty())
        CToastMessage::showMessage(text, CToastMessage::TipError, this, 3000, QString());
    return true;
}

bool CDovivavMainWindow::handlePKRankResponse(SignalEventType type, const QString&, int, SocketPayload& payload)
{
    if (type != SE_PKGROUP_RANK_ACK)
        return false;
    // For other roles the event ends here; the record stays with the payload and is freed by the
    // dispatcher.
    if (!CYqYavCore::instance()->isSelfStudent())
        return true;
    // The class is stopped before the ranking or the questionnaire request, so neither comes up
    // over a running lesson.
    stopClass(1);
    m_refreshLobbyOnQuit = true;
    // releaseAs takes the record out of the payload, so it outlives this call and is the rank
    // manager's from here on. With as() it would be freed when the dispatcher returns. Without a
    // record the questionnaire is requested instead, provided the request object exists.
    if (rankData* data = payload.releaseAs<rankData>())
        CTeamRankManager::instance()->creatRankWidget(data);
    else if (CYqNetworkRequest* request = CYqNetworkRequest::instance())
        request->getQuestionnaireTrigger();
    return true;
}
