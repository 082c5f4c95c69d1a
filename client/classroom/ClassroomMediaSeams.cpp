#include "ClassroomMediaSeams.h"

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

// An unset question is answered "no".
bool ask(const std::function<bool()>& call, const char* name)
{
    if (call)
        return call();
    unavailable(name);
    return false;
}

} // namespace

ClassroomMediaSeams& ClassroomMediaSeams::instance()
{
    static ClassroomMediaSeams seams;
    return seams;
}

bool ClassroomMediaSeams::audioDeviceManagerReady()
{
    return ask(instance().initAudioDeviceManager, "YqAudioMixBridget::initAudioDeviceManager");
}

bool ClassroomMediaSeams::outputDeviceReady()
{
    return ask(instance().setupInitialOutputDevice, "YqAudioMixBridget::setupInitialOutputDevice");
}

void ClassroomMediaSeams::makeVirtualDeviceDefault()
{
    forward(instance().setYLPDeviceAsDefault, "YqAudioMixBridget::setYLPDeviceAsDefault");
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
