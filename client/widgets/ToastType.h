#pragma once
#include <QMetaType>

// Toast kinds of the device check. The widget library itself only raises its no-data kind;
// the device test's pages map it to their own bubbles (1 to 6).
enum ToastType {
    ToastNoData = 0,
    ToastNetworkHelp = 1,
    ToastMicrophoneHelp = 2,
    ToastSpeakerHelp = 3,
    ToastMicrophoneNoData = 4,
    ToastSpeakerNoData = 5,
    ToastCameraNoData = 6,
};
Q_DECLARE_METATYPE(ToastType)
