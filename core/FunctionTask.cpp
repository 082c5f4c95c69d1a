/*
 * Runs the stored callable inside startImpl() and emits finished() as soon as it returns.
 */
#include "FunctionTask.h"

#include <utility>

namespace YqYavCore {

FunctionTask::FunctionTask(std::function<void()> function, int id, bool autoDelete,
                           int timeoutMsecs, QObject* parent)
    : Task(id, autoDelete, timeoutMsecs, parent), function(std::move(function))
{
}

void FunctionTask::startImpl()
{
    // Calling an empty std::function would throw; such a task just finishes.
    if (function)
        function();
    emit finished();
}

} // namespace YqYavCore
