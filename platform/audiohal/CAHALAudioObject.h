#pragma once
// An audio object by id. Reads that fail give zero, false or no value; writes that fail are
// ignored: callers see no errors from device access.
#include "YqAudioHalTypes.h"

class CAHALAudioObject
{
public:
    explicit CAHALAudioObject(AudioObjectID objectID = kAudioObjectUnknown) : mObjectID(objectID) {}
    virtual ~CAHALAudioObject();

    AudioObjectID GetObjectID() const { return mObjectID; }
    void SetObjectID(AudioObjectID objectID) { mObjectID = objectID; }

    /// Whether an object with @p objectID is there: a non-zero id whose class the layer answers.
    static bool ObjectExists(AudioObjectID objectID);

    bool HasProperty(const AudioObjectPropertyAddress& address) const;
    /// False when not settable or when the query fails.
    bool IsPropertySettable(const AudioObjectPropertyAddress& address) const;

    UInt32 GetPropertyData_UInt32(const AudioObjectPropertyAddress& address) const;
    Float32 GetPropertyData_Float32(const AudioObjectPropertyAddress& address) const;
    Float64 GetPropertyData_Float64(const AudioObjectPropertyAddress& address) const;
    /// Empty when the read fails.
    std::string GetPropertyData_String(const AudioObjectPropertyAddress& address) const;
    std::vector<UInt32> GetPropertyData_UInt32Array(const AudioObjectPropertyAddress& address) const;
    /// False when the read fails; @p value untouched then.
    bool GetPropertyData_BoolArray(const AudioObjectPropertyAddress& address, std::vector<bool>& value) const;

    void SetPropertyData_UInt32(const AudioObjectPropertyAddress& address, UInt32 value);
    void SetPropertyData_Float32(const AudioObjectPropertyAddress& address, Float32 value);
    void SetPropertyData_Float64(const AudioObjectPropertyAddress& address, Float64 value);
    void SetPropertyData_BoolArray(const AudioObjectPropertyAddress& address, const std::vector<bool>& value);

    void AddPropertyListener(const AudioObjectPropertyAddress& address, AudioObjectPropertyListenerProc proc,
                             void* clientData);
    void RemovePropertyListener(const AudioObjectPropertyAddress& address, AudioObjectPropertyListenerProc proc,
                                void* clientData);

protected:
    AudioObjectID mObjectID;
};
