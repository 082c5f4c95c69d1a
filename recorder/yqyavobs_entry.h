#pragma once
// What the client program needs of the recorder library: its entry.
#include "yqyavobs_global.h"

// The recorder's entry: argv[0] is the log level word ("error", "warn", "info", "debug").
// Runs the whole start-up on the calling (GUI) thread; -1 after a successful start, 0 after a
// failed one. The outcome also reaches the client as a channel message.
YQYAVOBS_EXPORT int StartRecordProgram(int argc, char *argv[]);
