#pragma once
// A classroom test's stand-in for the players the hub opens with force.
#include "SocketEventRecords.h"
#include "Uifeatures.h"

#include <QStringList>

namespace classroomtest {

// The addresses of the players the hub opens with force while this lives; the hook it stood in
// for comes back after.
class ForcedPlayerOpens
{
public:
    ForcedPlayerOpens()
        : m_kept(UifeaturesHooks::instance().openMediaInClassRoomWithForce)
    {
        UifeaturesHooks::instance().openMediaInClassRoomWithForce = [this](MediaInfo* media, const QRect&, QWidget*) {
            m_urls << media->mediaUrl;
        };
    }
    ~ForcedPlayerOpens() { UifeaturesHooks::instance().openMediaInClassRoomWithForce = m_kept; }
    ForcedPlayerOpens(const ForcedPlayerOpens&) = delete;
    ForcedPlayerOpens& operator=(const ForcedPlayerOpens&) = delete;

    QStringList urls() const { return m_urls; }

private:
    decltype(UifeaturesHooks::openMediaInClassRoomWithForce) m_kept;
    QStringList m_urls;
};

} // namespace classroomtest
