/*
 * Construction empties one process-wide list and points YqHalLog's sink at it; the destructor
 * unhooks the sink but leaves the list readable. Each access to the list holds the same mutex, so
 * lines may arrive from other threads while a test reads.
 */
#pragma once
// Collects the audio layer's error and warning entries (LogError, LogWarning) while it exists.
#include "CADebugMacros.h"

#include <mutex>
#include <string>
#include <syslog.h>
#include <vector>

class YqTestHalLog
{
public:
    struct Entry
    {
        int priority;
        std::string line;
    };
    YqTestHalLog()
    {
        // Emptied before the sink is set, so a line logged right afterwards is kept and nothing
        // from an earlier instance is counted.
        clear();
        YqHalLog::setSink(&YqTestHalLog::collect);
    }
    ~YqTestHalLog() { YqHalLog::setSink(nullptr); }
    YqTestHalLog(const YqTestHalLog&) = delete;
    YqTestHalLog& operator=(const YqTestHalLog&) = delete;

    static std::vector<Entry> entries()
    {
        std::lock_guard<std::mutex> lock(mutex());
        return store();
    }
    static void clear()
    {
        std::lock_guard<std::mutex> lock(mutex());
        store().clear();
    }
    /// Entries of @p priority (LOG_ERR or LOG_WARNING) that contain @p text.
    static int count(int priority, const std::string& text)
    {
        // Searches the copy from entries(), which takes the lock itself; holding the non-recursive
        // mutex here would deadlock.
        int found = 0;
        for (const Entry& entry : entries())
            if (entry.priority == priority && entry.line.find(text) != std::string::npos)
                ++found;
        return found;
    }

private:
    static std::mutex& mutex()
    {
        static std::mutex instance;
        return instance;
    }
    static std::vector<Entry>& store()
    {
        static std::vector<Entry> instance;
        return instance;
    }
    static void collect(int priority, const char* line)
    {
        std::lock_guard<std::mutex> lock(mutex());
        store().push_back({priority, line});
    }
};
