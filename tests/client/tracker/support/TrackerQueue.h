#pragma once

// The event queue as tests and benchmarks see it: copies of the rows, and emptying it.

#include "YqStore.h"

#include <list>

namespace TrackerWire {

inline std::list<YqStore::EventRow> queued()
{
    std::list<YqStore::EventRow> rows;
    YqStore::instance()->getTrackEventList(&rows);
    return rows;
}

inline void drainStore()
{
    std::list<int> ids;
    for (const auto& row : queued())
        ids.push_back(row.id);
    YqStore::instance()->delTrackEventById(ids, true);
}

} // namespace TrackerWire
