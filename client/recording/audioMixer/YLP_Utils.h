#pragma once
// Guarded steps: run a step whose error must not escape (HAL callbacks, queued blocks,
// destructors, steps of a larger operation), log what it raised with the caller's location to the
// system log, and give a status instead. No allocation: they also wrap steps of an IO cycle.
#include "CAException.h"
#include "CADebugMacros.h"
#include "YqDispatch.h"

namespace YLP_Utils {

/// The issue-tracker address that closes the wrappers' entries.
extern const char* const kIssueTrackerURL;

void LogException(const char* file, int line, const char* function, const CAException& exception);

namespace detail {
void LogCAException(const char* file, int line, const char* function, const char* message, bool expected,
                    const CAException& exception);
void LogUnknownException(const char* file, int line, const char* function, const char* message, bool expected);

template <typename Step>
OSStatus Guard(const char* file, int line, const char* function, const char* message, bool expected, Step&& step)
{
    try {
        step();
        return 0;
    } catch (const CAException& exception) {
        LogCAException(file, line, function, message, expected, exception);
        return exception.GetError();
    } catch (...) {
        LogUnknownException(file, line, function, message, expected);
        return -1;
    }
}
} // namespace detail

/// 0 when the step returned; the code of a CAException it raised; -1 for anything else.
template <typename Step>
OSStatus LogAndSwallowExceptions(const char* file, int line, const char* function, Step&& step)
{
    return detail::Guard(file, line, function, nullptr, true, step);
}

template <typename Step>
OSStatus LogAndSwallowExceptions(const char* file, int line, const char* function, const char* message, Step&& step)
{
    return detail::Guard(file, line, function, message, true, step);
}

/// As LogAndSwallowExceptions, for errors that should never happen.
template <typename Step>
OSStatus LogUnexpectedExceptions(const char* file, int line, const char* function, Step&& step)
{
    return detail::Guard(file, line, function, nullptr, false, step);
}

} // namespace YLP_Utils

/// A guarded step at the caller's place: YLP_GUARD("Class::Function", [&] { ... }) or with a
/// message before the step.
#define YLP_GUARD(function, ...) YLP_Utils::LogAndSwallowExceptions(__FILE__, __LINE__, function, __VA_ARGS__)
#define YLP_UNEXPECTED(function, ...) YLP_Utils::LogUnexpectedExceptions(__FILE__, __LINE__, function, __VA_ARGS__)

/// The high-priority global queue: user-interactive quality of service.
dispatch_queue_t YLPGetDispatchQueue_PriorityUserInteractive();
