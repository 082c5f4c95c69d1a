/*
 * Holds the state of a video PK: its stage, names, times and the two member lists, which the other
 * operations search by user id. updatePKUserInfo() or showPkEndWidget() supplies the lists; coins,
 * thumbs, media, images and volumes for an id in neither list are dropped, so the lists have to
 * come first. clear() returns to no PK and empties both sides.
 */
#include "CVideoPKManager.h"

#include "CSocketControl.h"
#include "CYqYavCore.h"

#include <QDateTime>

CVideoPKManager* CVideoPKManager::instance()
{
    static CVideoPKManager manager;
    return &manager;
}

void CVideoPKManager::setPkStage(const PK_Stage& stage)
{
    m_stage = stage;
}

// Only CLOSE looks at the UI state: with UI_OPEN the result is still on screen, otherwise the PK
// is over. An unknown state also counts as no PK.
void CVideoPKManager::setPkStage(const QString& state, const QString& uiState)
{
    if (state == QLatin1String("READY"))
        m_stage = PkReady;
    else if (state == QLatin1String("BEGIN"))
        m_stage = PkRunning;
    else if (state == QLatin1String("CLOSE"))
        m_stage = uiState == QLatin1String("UI_OPEN") ? PkResult : PkNone;
    else
        m_stage = PkNone;
}

void CVideoPKManager::setGroupName(const QString& left, const QString& right)
{
    m_leftName = left;
    m_rightName = right;
}

void CVideoPKManager::setPkTime(qint64 beginMs, qint64 serverNowMs, qint64 endMs)
{
    m_beginMs = beginMs;
    m_endMs = endMs;
    // Server time minus local time, to be added to the local clock: a server at 1,000,500 and a
    // local clock at 1,000,000 give 500.
    m_serverOffsetMs = serverNowMs - QDateTime::currentMSecsSinceEpoch();
}

// Ready counts as started here, while isPkingStage() accepts the running stage alone.
bool CVideoPKManager::isPkStartStage() const
{
    return m_stage == PkReady || m_stage == PkRunning;
}

bool CVideoPKManager::isPkingStage() const
{
    return m_stage == PkRunning;
}

bool CVideoPKManager::isPkStartOrPkResultStage() const
{
    return isPkStartStage() || m_stage == PkResult;
}

bool CVideoPKManager::isSelfInPk() const
{
    // Self is looked up at each call, so the answer follows both the login and the current lists.
    return member(CYqYavCore::instance()->loginInfo.selfInfo.userId) != nullptr;
}

void CVideoPKManager::getPKMemberUid(QStringList& out) const
{
    // Whatever the caller had in the list is dropped; left members come before right ones.
    out.clear();
    for (const QList<PKUserExtraInfo>* side : {&m_left, &m_right}) {
        for (const PKUserExtraInfo& user : *side)
            out.append(user.userId);
    }
}

void CVideoPKManager::updatePKUserInfo(const QList<PKUserExtraInfo>& left, const QList<PKUserExtraInfo>& right)
{
    m_left = left;
    m_right = right;
}

void CVideoPKManager::refreshData() {}

// Sets totals rather than adding to them; members missing from the map keep their count.
void CVideoPKManager::refreshCoin(const QMap<QString, int>& coins)
{
    for (auto it = coins.cbegin(); it != coins.cend(); ++it) {
        if (PKUserExtraInfo* user = member(it.key()))
            user->coinCount = it.value();
    }
}

void CVideoPKManager::showPkMemberWidget()
{
    m_memberShown = true;
}

void CVideoPKManager::closePkMemberWidget()
{
    m_memberShown = false;
}

void CVideoPKManager::showPkStartWidget(quint64) {}

void CVideoPKManager::showPkEndWidget(const QList<PKUserExtraInfo>& left, const QList<PKUserExtraInfo>& right)
{
    // The final lists replace the running ones, so later lookups see the result's members.
    m_left = left;
    m_right = right;
    m_resultShown = true;
}

void CVideoPKManager::closePkResultWidget()
{
    m_resultShown = false;
}

void CVideoPKManager::closePkModelSelection()
{
    m_modelSelectionShown = false;
}

void CVideoPKManager::clear()
{
    m_stage = PkNone;
    m_pkId = -1;
    m_pvpCount = 0;
    m_leftName.clear();
    m_rightName.clear();
    m_beginMs = 0;
    m_endMs = 0;
    m_left.clear();
    m_right.clear();
    m_memberShown = false;
    m_resultShown = false;
    m_allStepDown = false;
    m_allMicDown = false;
    m_memberImages.clear();
    m_memberVolumes.clear();
}

// On false, the user being on neither side, both outputs are left untouched. The left side is
// searched first.
bool CVideoPKManager::getSeatInfo(bool& opsLeft, int& seat) const
{
    const QString& self = CYqYavCore::instance()->loginInfo.selfInfo.userId;
    for (const PKUserExtraInfo& user : m_left) {
        if (user.userId == self) {
            opsLeft = true;
            seat = user.seat;
            return true;
        }
    }
    for (const PKUserExtraInfo& user : m_right) {
        if (user.userId == self) {
            opsLeft = false;
            seat = user.seat;
            return true;
        }
    }
    return false;
}

void CVideoPKManager::updatePKUserMedia(const QString& userId, int mediaType, bool off)
{
    PKUserExtraInfo* user = member(userId);
    if (!user)
        return;
    // Type 1 is video and 2 is the microphone; other types are ignored. `off` is the opposite of
    // the stored flag, so off = true stores false.
    if (mediaType == 1)
        user->onVideo = !off;
    else if (mediaType == 2)
        user->onMic = !off;
}

void CVideoPKManager::userConnectOrDisconnect(bool connected, const YqUserInfo& user)
{
    // Connection changes matter only while the member widget is shown.
    if (!m_memberShown)
        return;
    PKUserExtraInfo* pkUser = member(user.userId);
    if (!pkUser)
        return;
    // Before the start a member who leaves makes the client ask for the users again; during the PK
    // just the online flag changes. A connection in the ready stage does nothing.
    if (m_stage == PkReady && !connected)
        CSocketControl::instance()->pkRefreshUsersInfo(m_pkId);
    else if (m_stage == PkRunning)
        pkUser->online = connected;
}

void CVideoPKManager::userConnectOrDisconnect(bool connected, const QList<YqUserInfo>& users)
{
    for (const YqUserInfo& user : users)
        userConnectOrDisconnect(connected, user);
}

void CVideoPKManager::setMemberCameraImage(const QString& uid, const QImage& image)
{
    if (member(uid))
        m_memberImages.insert(uid, image);
}

void CVideoPKManager::setMemberAudioVolumeIndication(const QString& uid, int volume)
{
    // Volumes are held to 0..255, so 300 is stored as 255 and -5 as 0.
    if (member(uid))
        m_memberVolumes.insert(uid, qBound(0, volume, 255));
}

bool CVideoPKManager::getPKMemberPosition(const QString&, QRect&, QWidget*&) const
{
    // Reports no position and leaves both outputs as the caller set them.
    return false;
}

void CVideoPKManager::refreshThumb(const QString& uid, int count)
{
    if (PKUserExtraInfo* user = member(uid))
        user->thumbUp = count;
}

// Returns a pointer into the list itself, so don't keep it past a call that replaces or clears the
// lists. An id on both sides resolves to the left; null means neither.
const PKUserExtraInfo* CVideoPKManager::member(const QString& uid) const
{
    for (const QList<PKUserExtraInfo>* side : {&m_left, &m_right}) {
        for (const PKUserExtraInfo& user : *side) {
            if (user.userId == uid)
                return &user;
        }
    }
    return nullptr;
}

PKUserExtraInfo* CVideoPKManager::member(const QString& uid)
{
    return const_cast<PKUserExtraInfo*>(static_cast<const CVideoPKManager*>(this)->member(uid));
}

bool CVideoPKManager::isInGroup(const QPoint&) const
{
    // No point counts as inside a group, which is also what the seats get through SeatServices.
    return false;
}

void CVideoPKManager::setSeatInfo(const QRect&) {}
