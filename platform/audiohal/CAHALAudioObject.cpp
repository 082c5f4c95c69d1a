/*
 * Wraps one object id and moves typed values between callers and the variant-based C layer. The
 * scalar, string and array getters all go through one template that checks both the call's status
 * and the type of the value that came back, then fall back to zero or empty. Setters wrap their
 * argument in a YqHalValue and drop the status. The id is the only state, so each call addresses
 * whatever object the id names at that moment.
 */
#include "CAHALAudioObject.h"

#include "YqAudioHal.h"

namespace {
// Succeeds only when the variant holds exactly T. Nothing is converted, so a Float64 property
// asked for as Float32 counts as a failed read. On failure out keeps its value.
template <typename T>
bool read(AudioObjectID object, const AudioObjectPropertyAddress& address, T& out)
{
    YqHalValue value;
    if (AudioObjectGetPropertyValue(object, &address, &value) != kAudioHardwareNoError)
        return false;
    if (const T* typed = std::get_if<T>(&value)) {
        out = *typed;
        return true;
    }
    return false;
}
} // namespace

// Only an id is held, so destruction removes no listener and touches no device.
CAHALAudioObject::~CAHALAudioObject() = default;

bool CAHALAudioObject::ObjectExists(AudioObjectID objectID)
{
    if (objectID == kAudioObjectUnknown)
        return false;
    const AudioObjectPropertyAddress address{kAudioObjectPropertyClass, kAudioObjectPropertyScopeGlobal,
                                             kAudioObjectPropertyElementMaster};
    Boolean settable = false;
    // Only the status counts: an object that answers is there, whether or not its class can be
    // set.
    return AudioObjectIsPropertySettable(objectID, &address, &settable) == kAudioHardwareNoError;
}

bool CAHALAudioObject::HasProperty(const AudioObjectPropertyAddress& address) const
{
    return mObjectID != kAudioObjectUnknown && AudioObjectHasProperty(mObjectID, &address);
}

bool CAHALAudioObject::IsPropertySettable(const AudioObjectPropertyAddress& address) const
{
    Boolean settable = false;
    return mObjectID != kAudioObjectUnknown
           && AudioObjectIsPropertySettable(mObjectID, &address, &settable) == kAudioHardwareNoError && settable;
}

UInt32 CAHALAudioObject::GetPropertyData_UInt32(const AudioObjectPropertyAddress& address) const
{
    UInt32 value = 0;
    return read(mObjectID, address, value) ? value : 0;
}

Float32 CAHALAudioObject::GetPropertyData_Float32(const AudioObjectPropertyAddress& address) const
{
    Float32 value = 0;
    return read(mObjectID, address, value) ? value : 0;
}

Float64 CAHALAudioObject::GetPropertyData_Float64(const AudioObjectPropertyAddress& address) const
{
    Float64 value = 0;
    return read(mObjectID, address, value) ? value : 0;
}

std::string CAHALAudioObject::GetPropertyData_String(const AudioObjectPropertyAddress& address) const
{
    std::string value;
    return read(mObjectID, address, value) ? value : std::string();
}

// An empty result can mean an empty property or a failed read.
std::vector<UInt32> CAHALAudioObject::GetPropertyData_UInt32Array(const AudioObjectPropertyAddress& address) const
{
    std::vector<UInt32> value;
    return read(mObjectID, address, value) ? value : std::vector<UInt32>();
}

bool CAHALAudioObject::GetPropertyData_BoolArray(const AudioObjectPropertyAddress& address,
                                                 std::vector<bool>& value) const
{
    // The caller's vector goes straight in, so an empty array that was read (true) can be told
    // from a failure (false).
    return read(mObjectID, address, value);
}

void CAHALAudioObject::SetPropertyData_UInt32(const AudioObjectPropertyAddress& address, UInt32 value)
{
    // The variant takes its alternative from the argument's type, so the setter chosen must match
    // the type the property holds.
    AudioObjectSetPropertyValue(mObjectID, &address, YqHalValue(value));
}

void CAHALAudioObject::SetPropertyData_Float32(const AudioObjectPropertyAddress& address, Float32 value)
{
    AudioObjectSetPropertyValue(mObjectID, &address, YqHalValue(value));
}

void CAHALAudioObject::SetPropertyData_Float64(const AudioObjectPropertyAddress& address, Float64 value)
{
    AudioObjectSetPropertyValue(mObjectID, &address, YqHalValue(value));
}

void CAHALAudioObject::SetPropertyData_BoolArray(const AudioObjectPropertyAddress& address, const std::vector<bool>& value)
{
    AudioObjectSetPropertyValue(mObjectID, &address, YqHalValue(value));
}

// Registers on the id held now. After SetObjectID(), RemovePropertyListener() would address a
// different object.
void CAHALAudioObject::AddPropertyListener(const AudioObjectPropertyAddress& address,
                                           AudioObjectPropertyListenerProc proc, void* clientData)
{
    AudioObjectAddPropertyListener(mObjectID, &address, proc, clientData);
}

void CAHALAudioObject::RemovePropertyListener(const AudioObjectPropertyAddress& address,
                                              AudioObjectPropertyListenerProc proc, void* clientData)
{
    AudioObjectRemovePropertyListener(mObjectID, &address, proc, clientData);
}
