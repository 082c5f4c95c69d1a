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

// The operations sit at the positions the vendor library gives them in its object's table of
// virtual functions (position 0 first, one per declaration, in declaration order). The positions
// the client never calls are held by placeholders, so that every operation keeps its place: do not
// reorder, add or remove a declaration. The destructor is not virtual, so it takes no position;
// the object is released with DestroyInstance().
class IRobotUsbWrapper
{
public:
    virtual void SetDataCallback(int deviceType, RobotUsb::DataCallback callback, void* context) = 0; // 0
    virtual void reserved1() {}
    // 0 on success.
    virtual int ConnectOpen() = 0; // 2
    virtual void Close() = 0;      // 3
    virtual bool IsOpen() = 0;     // 4
    virtual void reserved5() {}
    virtual void reserved6() {}
    virtual void reserved7() {}
    virtual void reserved8() {}
    virtual void reserved9() {}
    virtual void reserved10() {}
    virtual int GetDeviceCount() = 0; // 11
    virtual void reserved12() {}
    virtual bool GetDeviceInfo(int index, RobotUsb::UsbInfo* info) = 0;             // 13
    virtual bool GetDeviceTypeInfo(int index, RobotUsb::DeviceRecord* record) = 0; // 14
    virtual void reserved15() {}
    virtual void reserved16() {}
    virtual void reserved17() {}
    virtual void reserved18() {}
    virtual void SelectDeviceType(int deviceType) = 0; // 19
    virtual void reserved20() {}
    virtual void reserved21() {}
    virtual void reserved22() {}
    virtual void reserved23() {}
    virtual void reserved24() {}
    virtual void reserved25() {}
    virtual void SetScale(float scale) = 0; // 26
    virtual void reserved27() {}
    virtual void reserved28() {}
    virtual void reserved29() {}
    virtual void SetOutputMode(int mode) = 0;      // 30
    virtual void SetHandWriteOptimize(bool on) = 0; // 31
    virtual void reserved32() {}
    virtual void reserved33() {}
    virtual void reserved34() {}
    virtual void reserved35() {}
    virtual void reserved36() {}
    virtual void reserved37() {}
    virtual void reserved38() {}
    virtual void reserved39() {}
    virtual void reserved40() {}
    virtual void SetPointRate(int rate) = 0;  // 41
    virtual void SetPointGapTime(int ms) = 0; // 42
    virtual void reserved43() {}
    virtual void reserved44() {}
    virtual void reserved45() {}
    virtual void reserved46() {}
    virtual void reserved47() {}
    virtual void reserved48() {}
    virtual void reserved49() {}
    virtual void reserved50() {}
    virtual void reserved51() {}
    virtual void reserved52() {}
    virtual void reserved53() {}
    virtual void reserved54() {}
    virtual void reserved55() {}
    virtual void reserved56() {}
    virtual void reserved57() {}
    virtual void reserved58() {}
    virtual void SetDeviceMode(eDeviceMode mode) = 0; // 59
    virtual void SetReportEnabled(int on) = 0;        // 60

protected:
    ~IRobotUsbWrapper() = default;
};

extern "C" {
YQROBOTUSB_EXPORT IRobotUsbWrapper* GetInstance();
YQROBOTUSB_EXPORT void DestroyInstance();
}
