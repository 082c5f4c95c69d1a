#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

typedef void CURL;

namespace YqOss {

struct ClientConfiguration;

/// One signed request over one curl handle. The body is either `body` or `bodyLength` bytes
/// of `fileDescriptor` from `fileOffset` (streamed, never held whole).
struct HttpRequest
{
    std::string verb;
    std::string bucket;
    std::string key;
    std::map<std::string, std::string> subResources;   ///< signed query items
    std::map<std::string, std::string> queryItems;     ///< further query items, not signed
    std::string contentType;
    std::string contentMd5;                            ///< base64 of the body's MD5, signed; empty: none
    std::string body;
    int fileDescriptor = -1;
    long long fileOffset = 0;
    long long bodyLength = 0;
    /// Called with the bytes of the body sent so far; returning false aborts the request.
    std::function<bool(long long sent)> onProgress;
};

struct HttpResponse
{
    bool transportOk = false;   ///< a reply arrived
    bool aborted = false;       ///< stopped by onProgress (requests disabled)
    int curlCode = 0;
    std::string curlError;
    long status = 0;
    std::string body;
    std::string eTag;
    std::string requestId;
};

struct Credentials
{
    std::string endpointScheme;  ///< "https"
    std::string endpointHost;    ///< host[:port]
    std::string accessKeyId;
    std::string accessKeySecret;
    std::string securityToken;
};

/// Sends `request` on `handle` (reset first; its connections are kept for the next request).
HttpResponse perform(CURL* handle, const Credentials& credentials, const ClientConfiguration& conf,
                     const HttpRequest& request);
std::string encodeKey(const std::string& key);

} // namespace YqOss
