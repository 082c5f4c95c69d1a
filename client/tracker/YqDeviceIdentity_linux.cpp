// Linux: the machine id and the firmware tables stand where the serial number and hw.model were.
#include "YqDeviceIdentity.h"

#include "hostinfo/YqHostInfo.h"

#include <QCryptographicHash>

namespace YqDeviceIdentity {

QString serialForMachineId(const QString& machineId)
{
    if (machineId.isEmpty())
        return QString();
    const QByteArray keyed = QByteArrayLiteral("YqYavClient device|") + machineId.toLatin1();
    return QString::fromLatin1(QCryptographicHash::hash(keyed, QCryptographicHash::Sha256).toHex().left(12)).toUpper();
}

QString getMacDeviceSeries()
{
    return serialForMachineId(YqHostInfo::machineId());
}

QString machineModel()
{
    return modelOrFallback(YqHostInfo::machineModel());
}

} // namespace YqDeviceIdentity
