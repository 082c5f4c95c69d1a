/*
 * Lets a plain callable run wherever a Task is expected.
 */
#pragma once

#include "Task.h"

#include <functional>

namespace YqYavCore {

/// Runs one stored callable, then finishes.
class YQYAVCORE_EXPORT FunctionTask : public Task
{
    Q_OBJECT
public:
    FunctionTask(std::function<void()> function, int id = 0, bool autoDelete = false,
                 int timeoutMsecs = 0, QObject* parent = nullptr);

protected:
    // Blocks until the callable returns; work it leaves pending is not waited for.
    void startImpl() override;

private:
    std::function<void()> function;
};

} // namespace YqYavCore
