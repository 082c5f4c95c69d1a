#include "YqVirtualAudioDevice.h"

#include <QDebug>
#include <QtGlobal>

namespace {
int forced = -1;
int outputForced = -1;
bool inUse = false;
}

namespace YqVirtualAudioDevice {

bool isPresent()
{
    if (forced >= 0)
        return forced == 1;
    return qEnvironmentVariable("YQ_VIRTUAL_AUDIO_DEVICE") != QLatin1String("absent");
}

bool initAudioDeviceManager()
{
    inUse = isPresent();
    return inUse;
}

void setupTerminationCleanUp()
{
    if (!inUse)
        return;
    inUse = false;
    qInfo() << "virtual audio device: previous system output restored";
}

bool isInUse()
{
    return inUse;
}

bool openInstaller(const QString& path)
{
    qWarning().noquote() << "virtual audio device: no installer on this system for" << path;
    return false;
}

void setPresentForTest(int present)
{
    forced = present;
}

bool hasRealOutputDevice()
{
    if (outputForced >= 0)
        return outputForced == 1;
    return qEnvironmentVariable("YQ_AUDIO_OUTPUT_DEVICE") != QLatin1String("absent");
}

void setRealOutputForTest(int present)
{
    outputForced = present;
}

} // namespace YqVirtualAudioDevice
