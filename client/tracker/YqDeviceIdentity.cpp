/*
 * Connects the identity source to the running machine and derives the values an event is stamped
 * with.
 */
#include "YqDeviceIdentity.h"

#include "MD5.h"
#include "UrlUtility.h"

#include <QSysInfo>
#include <QUuid>

#include <chrono>

YqTrackIdentitySource YqTrackIdentitySource::system()
{
    YqTrackIdentitySource source;
    source.serialNumber = &YqDeviceIdentity::getMacDeviceSeries;
    source.macAddress = &UrlUtility::getHostMacAddress;
    source.model = &YqDeviceIdentity::machineModel;
    source.osName = [] { return QSysInfo::prettyProductName(); };
    return source;
}

namespace YqDeviceIdentity {

// The fixed prefix is part of the hashed text, so changing it would give every machine without a
// serial number a new device id.
QString deviceId(const QString& serialNumber, const QString& macAddress)
{
    if (!serialNumber.isEmpty())
        return serialNumber;
    const QByteArray text = QByteArrayLiteral("virsual_did|") + macAddress.toUtf8();
    return QString::fromStdString(MD5(text.toStdString()).toStr());
}

QString newRunId()
{
    // Id128 leaves out the braces and hyphens.
    return QUuid::createUuid().toString(QUuid::Id128).toLower();
}

QString modelOrFallback(const QString& model)
{
    return model.isEmpty() ? QStringLiteral("unknow mac") : model;
}

qint64 nowMs()
{
    using namespace std::chrono;
    // The division drops the fraction: 1999 microseconds give 1 ms.
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count() / 1000;
}

} // namespace YqDeviceIdentity
