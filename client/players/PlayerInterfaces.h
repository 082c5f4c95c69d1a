#pragma once
// The kit's observer interfaces as Qt interfaces, so that qobject_cast and qt_metacast reach
// them by name on the player classes that implement them.
#include "AgoraMediaBase.h"
#include "IAgoraMediaPlayer.h"

#include <QObject>

Q_DECLARE_INTERFACE(agora::rtc::IMediaPlayerObserver, "agora::rtc::IMediaPlayerObserver")
Q_DECLARE_INTERFACE(agora::media::base::IVideoFrameObserver, "agora::media::base::IVideoFrameObserver")
