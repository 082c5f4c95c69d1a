#pragma once
// The classroom's pictures and animations. Those named ":res/...", ":res1/..." are resources of
// the client; those the overlays read from the data folder ("gif/...", "apng/...") are copied
// there from the client's own copy the first time one is asked for (a file already there with
// the same size is kept). GUI thread.
#include <QString>

namespace classroomresources {

// Registers the client's classroom resources; cheap after the first call.
void init();

// The data folder's path of @p relative ("/gif/endlesson.gif"), its file installed.
QString dataFile(const QString& relative);

} // namespace classroomresources
