#include "ClassroomMediaSeams.h"

#include "YavClientWiring.h"
#include "YqMacBridget.h"

#include <QByteArray>
#include <QDebug>
#include <QSet>

namespace {

void unavailable(const char* call)
{
    static QSet<QByteArray> told;
    if (told.contains(call))
        return;
    told.insert(call);
    qInfo().noquote() << "classroom:" << call << "is not available in this build";
}

template <typename Call, typename... Args>
void forward(const Call& call, const char* name, Args... args)
{
    if (call)
        call(args...);
    else
        unavailable(name);
}

} // namespace

ClassroomMediaSeams& ClassroomMediaSeams::instance()
{
    static ClassroomMediaSeams seams;
    return seams;
}

void ClassroomMediaSeams::declareHooks()
{
    const auto declare = [](const char* name, bool (*isSet)()) {
        YavClientWiring::declare(QLatin1String(name), QStringLiteral("players"), isSet);
    };
    declare("ClassroomMediaSeams::openMediaInClassRoomRes", [] { return bool(instance().openMediaInClassRoomRes); });
    declare("ClassroomMediaSeams::syncRefreshMediaProgress", [] { return bool(instance().syncRefreshMediaProgress); });
    declare("ClassroomMediaSeams::refreshMediaProgress", [] { return bool(instance().refreshMediaProgress); });
    declare("ClassroomMediaSeams::pauseMedia", [] { return bool(instance().pauseMedia); });
    declare("ClassroomMediaSeams::resumeMedia", [] { return bool(instance().resumeMedia); });
    declare("ClassroomMediaSeams::adjustMediaPosition", [] { return bool(instance().adjustMediaPosition); });
    declare("ClassroomMediaSeams::closeMedia", [] { return bool(instance().closeMedia); });
    declare("ClassroomMediaSeams::closeMediaAndSync", [] { return bool(instance().closeMediaAndSync); });
}

int ClassroomMediaSeams::screenRecordingAuth()
{
    const ClassroomMediaSeams& seams = instance();
    return seams.recordAuthCheck ? seams.recordAuthCheck() : YqMacBridget::macRecordAuthCheck();
}

void ClassroomMediaSeams::playerOpen(MediaInfo* info, const QRect& area, QWidget* parent)
{
    const ClassroomMediaSeams& seams = instance();
    forward(seams.openMediaInClassRoomRes, "CMediaPlayerManager::openMediaInClassRoomRes", info, area, parent, false);
    forward(seams.syncRefreshMediaProgress, "CMediaPlayerManager::syncRefreshMediaProgress", info, true);
}

void ClassroomMediaSeams::playerRefresh(MediaInfo* info)
{
    forward(instance().refreshMediaProgress, "CMediaPlayerManager::refreshMediaProgress", info);
}

void ClassroomMediaSeams::playerPause(MediaInfo* info)
{
    forward(instance().pauseMedia, "CMediaPlayerManager::pauseMedia", info);
}

void ClassroomMediaSeams::playerResume(MediaInfo* info)
{
    forward(instance().resumeMedia, "CMediaPlayerManager::resumeMedia", info);
}

void ClassroomMediaSeams::playerAdjust(MediaInfo* info)
{
    forward(instance().adjustMediaPosition, "CMediaPlayerManager::adjustMediaPosition", info);
}

void ClassroomMediaSeams::playerClose(MediaInfo* info)
{
    forward(instance().closeMedia, "CMediaPlayerManager::closeMedia", info);
}

void ClassroomMediaSeams::playersCloseAndSync()
{
    forward(instance().closeMediaAndSync, "CMediaPlayerManager::closeMediaAndSync");
}
