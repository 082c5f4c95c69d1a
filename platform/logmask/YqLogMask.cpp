#include "YqLogMask.h"

#include <cstring>
#include <mutex>

namespace YqLogMask {

namespace {

std::mutex secretMutex; // guards the three below
std::string streamKey;
std::string userName;
std::string password;

void maskEverywhere(std::string& text, const std::string& secret)
{
    if (secret.size() < 4)
        return;
    for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + std::strlen(kMask)))
        text.replace(at, secret.size(), kMask);
}

// Where a URL's authority ends: at its path, query, fragment, or a character no URL in a log
// line would hold there.
bool endsAuthority(char c)
{
    return c == '/' || c == '?' || c == '#' || c == '"' || c == '\'' || c == '<' || c == '>' || c == '\\'
        || static_cast<unsigned char>(c) <= ' ';
}

// The authority of the URL whose "://" is at `scheme`: [start, end); `at` is its last '@', or
// npos when it has no user information.
void findAuthority(const std::string& text, size_t scheme, size_t* start, size_t* at, size_t* end)
{
    *start = scheme + 3;
    *end = *start;
    while (*end < text.size() && !endsAuthority(text[*end]))
        ++*end;
    const size_t last = text.rfind('@', *end == 0 ? 0 : *end - 1);
    *at = last != std::string::npos && last >= *start && last < *end ? last : std::string::npos;
}

} // namespace

std::string maskUserInfo(std::string text)
{
    size_t from = 0;
    while ((from = text.find("://", from)) != std::string::npos) {
        size_t start = 0, at = 0, end = 0;
        findAuthority(text, from, &start, &at, &end);
        if (at != std::string::npos) {
            text.replace(start, at - start, kMask);
            end = start + std::strlen(kMask) + (end - at);
        }
        from = end;
    }
    return text;
}

void setSecret(const std::string& key)
{
    std::lock_guard<std::mutex> lock(secretMutex);
    streamKey = key;
}

void setPushAddress(const std::string& url)
{
    std::string user;
    std::string pass;
    const size_t scheme = url.find("://");
    if (scheme != std::string::npos) {
        size_t start = 0, at = 0, end = 0;
        findAuthority(url, scheme, &start, &at, &end);
        if (at != std::string::npos) {
            const std::string info = url.substr(start, at - start);
            const size_t colon = info.find(':');
            user = info.substr(0, colon);
            pass = colon == std::string::npos ? std::string() : info.substr(colon + 1);
        }
    }
    const size_t slash = url.rfind('/');
    std::lock_guard<std::mutex> lock(secretMutex);
    streamKey = slash == std::string::npos ? url : url.substr(slash + 1);
    userName = user;
    password = pass;
}

std::string maskSecrets(std::string text)
{
    text = maskUserInfo(std::move(text));
    std::lock_guard<std::mutex> lock(secretMutex);
    // The password first: it may hold the user name.
    maskEverywhere(text, password);
    maskEverywhere(text, streamKey);
    maskEverywhere(text, userName);
    return text;
}

} // namespace YqLogMask
