#pragma once
// Types and codes of the audio hardware layer: audio objects addressed by id, properties by
// (selector, scope, element), IO procedures called once per IO cycle with sample times.
// The four-character codes are the values callers and logs rely on.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

using UInt32 = uint32_t;
using SInt32 = int32_t;
using UInt64 = uint64_t;
using Float32 = float;
using Float64 = double;
using OSStatus = int32_t;
using Boolean = bool;
using AudioObjectID = UInt32;
using AudioObjectPropertySelector = UInt32;
using AudioObjectPropertyScope = UInt32;
using AudioObjectPropertyElement = UInt32;

constexpr UInt32 YqFourCC(const char (&code)[5])
{
    return (UInt32(uint8_t(code[0])) << 24) | (UInt32(uint8_t(code[1])) << 16) | (UInt32(uint8_t(code[2])) << 8)
           | UInt32(uint8_t(code[3]));
}

constexpr AudioObjectID kAudioObjectUnknown = 0;
constexpr AudioObjectID kAudioObjectSystemObject = 1;

// Status codes.
constexpr OSStatus kAudioHardwareNoError = 0;
constexpr OSStatus kAudioHardwareUnspecifiedError = OSStatus(YqFourCC("what"));
constexpr OSStatus kAudioHardwareUnknownPropertyError = OSStatus(YqFourCC("who?"));
constexpr OSStatus kAudioHardwareBadPropertySizeError = OSStatus(YqFourCC("!siz"));
constexpr OSStatus kAudioHardwareIllegalOperationError = OSStatus(YqFourCC("nope"));
constexpr OSStatus kAudioHardwareBadObjectError = OSStatus(YqFourCC("!obj"));
constexpr OSStatus kAudioHardwareBadDeviceError = OSStatus(YqFourCC("!dev"));
constexpr OSStatus kAudioHardwareUnsupportedOperationError = OSStatus(YqFourCC("unop"));

// Scopes and the main element.
constexpr AudioObjectPropertyScope kAudioObjectPropertyScopeGlobal = YqFourCC("glob");
constexpr AudioObjectPropertyScope kAudioObjectPropertyScopeInput = YqFourCC("inpt");
constexpr AudioObjectPropertyScope kAudioObjectPropertyScopeOutput = YqFourCC("outp");
constexpr AudioObjectPropertyElement kAudioObjectPropertyElementMaster = 0;

// System object.
constexpr AudioObjectPropertySelector kAudioHardwarePropertyDevices = YqFourCC("dev#");
constexpr AudioObjectPropertySelector kAudioHardwarePropertyDefaultOutputDevice = YqFourCC("dOut");
constexpr AudioObjectPropertySelector kAudioHardwarePropertyDefaultSystemOutputDevice = YqFourCC("sOut");
constexpr AudioObjectPropertySelector kAudioHardwarePropertyDeviceForUID = YqFourCC("duid");
constexpr AudioObjectPropertySelector kAudioHardwarePropertyPlugInForBundleID = YqFourCC("pibi");

// Every object.
constexpr AudioObjectPropertySelector kAudioObjectPropertyClass = YqFourCC("clas");

// Devices.
constexpr AudioObjectPropertySelector kAudioDevicePropertyDeviceUID = YqFourCC("uid ");
constexpr AudioObjectPropertySelector kAudioDevicePropertyDeviceIsAlive = YqFourCC("livn");
constexpr AudioObjectPropertySelector kAudioDevicePropertyDeviceIsRunning = YqFourCC("goin");
constexpr AudioObjectPropertySelector kAudioDevicePropertyDeviceCanBeDefaultDevice = YqFourCC("dflt");
constexpr AudioObjectPropertySelector kAudioDevicePropertyIsHidden = YqFourCC("hidn");
constexpr AudioObjectPropertySelector kAudioDevicePropertyLatency = YqFourCC("ltnc");
constexpr AudioObjectPropertySelector kAudioDevicePropertyNominalSampleRate = YqFourCC("nsrt");
constexpr AudioObjectPropertySelector kAudioDevicePropertyBufferFrameSize = YqFourCC("fsiz");
constexpr AudioObjectPropertySelector kAudioDevicePropertyStreamConfiguration = YqFourCC("slay");
constexpr AudioObjectPropertySelector kAudioDevicePropertyStreams = YqFourCC("stm#");
/// The current virtual format of the scope's first stream (our layer reads it on the device).
constexpr AudioObjectPropertySelector kAudioStreamPropertyVirtualFormat = YqFourCC("sfmt");
constexpr AudioObjectPropertySelector kAudioDeviceProcessorOverload = YqFourCC("over");
constexpr AudioObjectPropertySelector kAudioDevicePropertyVolumeScalar = YqFourCC("volm");
constexpr AudioObjectPropertySelector kAudioDevicePropertyMute = YqFourCC("mute");
constexpr AudioObjectPropertySelector kAudioHardwareServiceDeviceProperty_VirtualMasterVolume = YqFourCC("vmvc");
constexpr AudioObjectPropertySelector kAudioHardwareServiceDeviceProperty_VirtualMasterBalance = YqFourCC("vmbc");

// Object classes.
constexpr UInt32 kAudioDeviceClassID = YqFourCC("adev");
constexpr UInt32 kAudioPlugInClassID = YqFourCC("aplg");
constexpr UInt32 kAudioSystemObjectClassID = YqFourCC("asys");

struct AudioObjectPropertyAddress
{
    AudioObjectPropertySelector mSelector = 0;
    AudioObjectPropertyScope mScope = kAudioObjectPropertyScopeGlobal;
    AudioObjectPropertyElement mElement = kAudioObjectPropertyElementMaster;
};

/// A property of the whole object: global scope, main element.
inline AudioObjectPropertyAddress YqGlobalAddress(AudioObjectPropertySelector selector)
{
    return {selector, kAudioObjectPropertyScopeGlobal, kAudioObjectPropertyElementMaster};
}

inline bool operator==(const AudioObjectPropertyAddress& a, const AudioObjectPropertyAddress& b)
{
    return a.mSelector == b.mSelector && a.mScope == b.mScope && a.mElement == b.mElement;
}
inline bool operator<(const AudioObjectPropertyAddress& a, const AudioObjectPropertyAddress& b)
{
    if (a.mSelector != b.mSelector)
        return a.mSelector < b.mSelector;
    if (a.mScope != b.mScope)
        return a.mScope < b.mScope;
    return a.mElement < b.mElement;
}

/// Linear PCM, 32-bit float samples, channels interleaved: the only format of this layer.
struct AudioStreamBasicDescription
{
    Float64 mSampleRate = 0;
    UInt32 mBytesPerFrame = 0;
    UInt32 mChannelsPerFrame = 0;
    UInt32 mBitsPerChannel = 32;
};
inline bool operator==(const AudioStreamBasicDescription& a, const AudioStreamBasicDescription& b)
{
    return a.mSampleRate == b.mSampleRate && a.mBytesPerFrame == b.mBytesPerFrame
           && a.mChannelsPerFrame == b.mChannelsPerFrame && a.mBitsPerChannel == b.mBitsPerChannel;
}

struct AudioTimeStamp
{
    Float64 mSampleTime = 0;
    UInt64 mHostTime = 0;
};

/// One buffer of interleaved frames.
struct AudioBuffer
{
    UInt32 mNumberChannels = 0;
    UInt32 mDataByteSize = 0;
    void* mData = nullptr;
};

struct AudioBufferList
{
    UInt32 mNumberBuffers = 0;
    AudioBuffer mBuffers[1];
};

struct YqAudioIOProc;
using AudioDeviceIOProcID = YqAudioIOProc*;
using AudioDeviceIOProc = OSStatus (*)(AudioObjectID device, const AudioTimeStamp* now,
                                       const AudioBufferList* inputData, const AudioTimeStamp* inputTime,
                                       AudioBufferList* outputData, const AudioTimeStamp* outputTime,
                                       void* clientData);
using AudioObjectPropertyListenerProc = OSStatus (*)(AudioObjectID object, UInt32 numberAddresses,
                                                     const AudioObjectPropertyAddress* addresses, void* clientData);

/// A property's value. Which alternative a property holds is fixed per selector:
/// ids and flags UInt32, volumes Float32, rates Float64, UIDs std::string, the device list
/// std::vector<AudioObjectID>, a stream configuration std::vector<UInt32> (channels per stream),
/// a boolean array (the driver's enabled controls) std::vector<bool>, formats AudioStreamBasicDescription.
using YqHalValue = std::variant<std::monostate, UInt32, Float32, Float64, std::string, std::vector<AudioObjectID>,
                                std::vector<bool>, AudioStreamBasicDescription>;

/// "'code' " text of a status: its four bytes, most significant first, when they print; the
/// buffer ends in a zero.
void YqFourCCText(OSStatus code, char (&text)[5]);
