#pragma once
// The error the audio layer raises: one status code.
#include "YqAudioHalTypes.h"

class CAException
{
public:
    explicit CAException(OSStatus error) : mError(error) {}
    OSStatus GetError() const { return mError; }

private:
    OSStatus mError;
};
