/*
 * Formats what the guarded steps caught into one log entry each, using constant strings and a
 * small stack buffer, and hands out the global queue for urgent work.
 */
#include "YLP_Utils.h"

namespace YLP_Utils {

const char* const kIssueTrackerURL = "https://support.yqyav.com/feedback/loopback";

namespace {
// Passing null for %s is undefined behaviour, and message is null when a step is guarded without
// one.
const char* orEmpty(const char* text)
{
    return text ? text : "";
}
const char* closingPhrase(bool expected)
{
    return expected ? "If you think this might be a bug:" : "Feel free to report this at";
}
} // namespace

void LogException(const char* file, int line, const char* function, const CAException& exception)
{
    char code[5];
    YqFourCCText(exception.GetError(), code);
    LogError("%s:%d:%s: CAException, code: '%s' (%d).", orEmpty(file), line, orEmpty(function), code,
             int(exception.GetError()));
}

namespace detail {
// The full stop after message appears only when there is a message. expected false puts
// "Unexpected " before the exception's name and changes the closing phrase.
void LogCAException(const char* file, int line, const char* function, const char* message, bool expected,
                    const CAException& exception)
{
    char code[5];
    YqFourCCText(exception.GetError(), code);
    LogError("%s:%d:%s: %sCAException, code: '%s' (%d). %s%s %s %s ", orEmpty(file), line, orEmpty(function),
             expected ? "" : "Unexpected ", code, int(exception.GetError()), orEmpty(message), message && *message ? "." : "",
             closingPhrase(expected), kIssueTrackerURL);
}

void LogUnknownException(const char* file, int line, const char* function, const char* message, bool expected)
{
    LogError("%s:%d:%s: %s exception. %s%s %s %s", orEmpty(file), line, orEmpty(function),
             expected ? "Unknown" : "Unexpected unknown", orEmpty(message), message && *message ? "." : "", closingPhrase(expected),
             kIssueTrackerURL);
}
} // namespace detail

} // namespace YLP_Utils

// This global queue is concurrent: blocks put on it may overlap and finish in any order, so steps
// that depend on each other need their own ordering.
dispatch_queue_t YLPGetDispatchQueue_PriorityUserInteractive()
{
    // Every system this runs on has quality-of-service classes.
    return dispatch_get_global_queue(QOS_CLASS_USER_INTERACTIVE, 0);
}
