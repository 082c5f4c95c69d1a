#pragma once
// The muxer processes a push server starts (through a shell), read from /proc.
#include <QList>

#include <sys/types.h>

// The running muxers under @p server, in pid order.
QList<pid_t> yqMuxersUnder(pid_t server);

// True while @p pid runs (a zombie has ended).
bool yqProcessRuns(pid_t pid);
