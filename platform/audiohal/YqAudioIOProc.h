#pragma once
// What a backend keeps of one IOProc: the id handed out is a pointer to it.
#include "YqAudioHalTypes.h"

#include <algorithm>
#include <memory>
#include <vector>

struct YqAudioIOProc
{
    AudioObjectID device = 0;
    AudioDeviceIOProc proc = nullptr;
    void* clientData = nullptr;
    bool started = false;
};

using YqAudioIOProcs = std::vector<std::unique_ptr<YqAudioIOProc>>;

inline YqAudioIOProcs::iterator yqFindIOProc(YqAudioIOProcs& procs, AudioDeviceIOProcID id)
{
    return std::find_if(procs.begin(), procs.end(), [id](const auto& item) { return item.get() == id; });
}

inline bool yqAnyIOProcStarted(const YqAudioIOProcs& procs)
{
    return std::any_of(procs.begin(), procs.end(), [](const auto& proc) { return proc->started; });
}
