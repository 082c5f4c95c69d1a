#include "YqOssSdk.h"

#include <curl/curl.h>

#include <atomic>
#include <mutex>

namespace YqOss {

namespace {
std::mutex g_sdkMutex;
int g_users = 0;
std::atomic<int> g_level{static_cast<int>(LogLevel::Off)};
std::atomic<LogCallback> g_callback{nullptr};
}

void InitializeSdk()
{
    std::lock_guard<std::mutex> lock(g_sdkMutex);
    if (g_users++ == 0)
        curl_global_init(CURL_GLOBAL_DEFAULT);
}

void ShutdownSdk()
{
    std::lock_guard<std::mutex> lock(g_sdkMutex);
    if (g_users == 0)
        return;
    // curl's global state stays once made: cleaning it up while another thread may start a
    // transfer is not safe, and the process keeps using it.
    --g_users;
}

int sdkUsers()
{
    std::lock_guard<std::mutex> lock(g_sdkMutex);
    return g_users;
}

void SetLogLevel(LogLevel level)
{
    g_level = static_cast<int>(level);
}

void SetLogCallback(LogCallback callback)
{
    g_callback = callback;
}

void detail::log(LogLevel level, const std::string& message)
{
    if (level == LogLevel::Off || static_cast<int>(level) > g_level.load())
        return;
    if (LogCallback callback = g_callback.load())
        callback(level, message);
}

} // namespace YqOss
