#pragma once

#include "CYqYavOBSControl.h"
#include "yqyavobs_global.h"

// The recorder's end of the recorder channel (this library's own facade).
YQYAVOBS_EXPORT CYqYavOBSControl *RecorderChannel();
