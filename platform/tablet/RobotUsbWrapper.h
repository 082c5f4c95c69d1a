#pragma once
// The USB handwriting tablet's library: GetInstance() returns its one object, DestroyInstance()
// releases it. The client asks for the object before every call and never keeps the pointer.
// The library calls the data callback with a block (byte 0 the event code), its length and the
// context given at registration, on a thread of its own.
#include "yqrobotusb_global.h"

#include <cstdint>

namespace RobotUsb {

using DataCallback = void (*)(const unsigned char* data, int length, void* context);

// The tablet's USB identity, filled by GetDeviceInfo.
struct UsbInfo {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    char serial[64] = {};
};

// The device record filled by GetDeviceTypeInfo: the device type is the 32-bit integer at
// byte offset 260; 0 is an unknown type.
constexpr int kDeviceRecordSize = 264;
constexpr int kDeviceTypeOffset = 260;
struct DeviceRecord {
    unsigned char bytes[kDeviceRecordSize] = {};
};

// The device type the callback is registered for while no tablet is known.
constexpr int kAnyDeviceType = 37;

} // namespace RobotUsb

enum eDeviceMode { DEVICE_MOUSE = 0, DEVICE_HAND = 1 };

class IRobotUsbWrapper
{
public:
    virtual void SetDataCallback(int deviceType, RobotUsb::DataCallback callback, void* context) = 0;
    // 0 on success.
    virtual int ConnectOpen() = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() = 0;
    virtual int GetDeviceCount() = 0;
    virtual bool GetDeviceInfo(int index, RobotUsb::UsbInfo* info) = 0;
    virtual bool GetDeviceTypeInfo(int index, RobotUsb::DeviceRecord* record) = 0;
    virtual void SelectDeviceType(int deviceType) = 0;
    virtual void SetScale(float scale) = 0;
    virtual void SetOutputMode(int mode) = 0;
    virtual void SetHandWriteOptimize(bool on) = 0;
    virtual void SetPointRate(int rate) = 0;
    virtual void SetPointGapTime(int ms) = 0;
    virtual void SetDeviceMode(eDeviceMode mode) = 0;
    virtual void SetReportEnabled(int on) = 0;

protected:
    virtual ~IRobotUsbWrapper() = default;
};

extern "C" {
YQROBOTUSB_EXPORT IRobotUsbWrapper* GetInstance();
YQROBOTUSB_EXPORT void DestroyInstance();
}
