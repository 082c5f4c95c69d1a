#pragma once

#include <QString>

#include <functional>

// Where the sender's identity comes from: the machine's serial number (slow, never asked on the
// GUI thread), network hardware address, model and system name. Tests put their own in.
struct YqTrackIdentitySource {
    std::function<QString()> serialNumber;
    std::function<QString()> macAddress;
    std::function<QString()> model;
    std::function<QString()> osName;

    // The running machine's.
    static YqTrackIdentitySource system();
};

namespace YqDeviceIdentity {

// The machine's serial number, 12 characters, or empty when it cannot be read.
// Linux has no serial number for programs to read; it stands in with 12 upper-case hex digits
// of an application-keyed SHA-256 of the system's machine id (the id itself must not leave the
// machine, machine-id(5)).
QString getMacDeviceSeries();
// The stand-in serial for a machine id; empty for an empty id.
QString serialForMachineId(const QString& machineId);

// The serial number when there is one, else the MD5 hex of "virsual_did|" + the MAC address.
QString deviceId(const QString& serialNumber, const QString& macAddress);
// A new random run id: 32 lower-case hex digits.
QString newRunId();
// The machine model, "unknow mac" when the system does not tell.
QString machineModel();
QString modelOrFallback(const QString& model);
// Milliseconds since the epoch, from the system clock.
qint64 nowMs();

} // namespace YqDeviceIdentity
