#pragma once
#include <QMetaType>

// State of the loading labels and the image button.
enum LoadingState {
    Loading = 1,
    Success = 2,
    Failure = 3,
    Idle = 4,
};
Q_DECLARE_METATYPE(LoadingState)
