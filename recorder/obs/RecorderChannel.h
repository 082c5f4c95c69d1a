#pragma once

#include "CYqYavOBSControl.h"

// The recorder's end of the recorder channel (this library's own facade).
CYqYavOBSControl *RecorderChannel();
