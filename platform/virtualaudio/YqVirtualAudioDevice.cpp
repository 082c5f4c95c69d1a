#include "YqVirtualAudioDevice.h"

#include <QDebug>
#include <QtGlobal>

namespace YqVirtualAudioDevice {

bool forcedAbsent()
{
    return qEnvironmentVariable("YQ_VIRTUAL_AUDIO_DEVICE") == QLatin1String("absent");
}

bool openInstaller(const QString& path)
{
    qWarning().noquote() << "virtual audio device: no installer on this system for" << path;
    return false;
}

} // namespace YqVirtualAudioDevice
