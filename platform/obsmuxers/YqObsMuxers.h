#pragma once
// libobs writes a recording through a muxer process of its own (obs-ffmpeg-mux, started through a
// shell). Now and then that muxer hangs at the end of its input instead of exiting, and libobs
// waits for it for ever; these find it and end it.
#include <string>
#include <vector>

#include <sys/types.h>

// The running muxer processes @p root started (directly or through a shell; not those of a server
// it runs), in pid order; only those that write @p file (their first argument) unless it is empty.
std::vector<pid_t> yqMuxersUnder(pid_t root, const std::string &file);

// The muxer processes under this process that write @p file; none for an empty name.
std::vector<pid_t> yqMuxersWriting(const std::string &file);

// Ends them (SIGKILL): the file keeps what they wrote. How many were ended.
size_t yqEndMuxersWriting(const std::string &file);

// For a process that exits: its muxers still running get @p graceMs to end by themselves (a muxer
// finishing its file does so at once); those left then hang, and are ended. How many were ended.
size_t yqEndMuxersLeftAtExit(int graceMs);
