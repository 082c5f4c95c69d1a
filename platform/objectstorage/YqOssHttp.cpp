/*
 * Carries out one signed HTTP request on a curl handle supplied by the caller and returns the
 * reply as a value. perform builds the URL, the signature and the headers, then blocks in curl,
 * which calls back into the functions here to read the file, collect the reply and report
 * progress. Those callbacks share a Transfer on perform's stack. Retrying is left to the caller.
 */
#include "YqOssHttp.h"

#include "YqOssClient.h"
#include "YqOssSigner.h"

#include <curl/curl.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace YqOss {

namespace {

// Links curl's callbacks to the request and reply. They run only during curl_easy_perform, so
// pointers to locals of perform stay valid.
struct Transfer
{
    const HttpRequest* request = nullptr;
    HttpResponse* response = nullptr;
    long long sent = 0;
};

size_t readBody(char* buffer, size_t size, size_t count, void* userData)
{
    auto* transfer = static_cast<Transfer*>(userData);
    const HttpRequest& request = *transfer->request;
    const long long left = request.bodyLength - transfer->sent;
    if (left <= 0)
        return 0;
    const size_t want = static_cast<size_t>(std::min<long long>(left, static_cast<long long>(size * count)));
    // Reading at an explicit offset leaves the descriptor's file position alone, which lets
    // several workers stream different parts through one descriptor.
    const ssize_t got = pread(request.fileDescriptor, buffer, want, request.fileOffset + transfer->sent);
    if (got < 0)
        return CURL_READFUNC_ABORT;
    transfer->sent += got;
    return static_cast<size_t>(got);
}

// Returning less than was handed in makes curl fail the transfer, so an oversized reply ends as a
// transport error and not as a cut-off body.
size_t writeBody(char* data, size_t size, size_t count, void* userData)
{
    auto* transfer = static_cast<Transfer*>(userData);
    // Replies of this protocol are small; a reply beyond 4 MiB is not one of ours.
    if (transfer->response->body.size() + size * count > (4u << 20))
        return 0;
    transfer->response->body.append(data, size * count);
    return size * count;
}

std::string trim(std::string text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    return text.substr(start);
}

// Curl passes one header line per call. The status line has no colon and is skipped; names are
// lowered because their case may vary, and trim removes the line ending. The full size must be
// returned or curl ends the transfer.
size_t readHeader(char* data, size_t size, size_t count, void* userData)
{
    auto* transfer = static_cast<Transfer*>(userData);
    const std::string line(data, size * count);
    const size_t colon = line.find(':');
    if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::string value = trim(line.substr(colon + 1));
        if (name == "etag")
            transfer->response->eTag = value;
        else if (name == "x-oss-request-id")
            transfer->response->requestId = value;
    }
    return size * count;
}

// Curl also calls this while no data moves, so a stop is noticed on an idle connection. A nonzero
// return aborts the transfer, and the mark set first tells a deliberate stop from a network
// failure.
int onTransferInfo(void* userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded)
{
    auto* transfer = static_cast<Transfer*>(userData);
    if (transfer->request->onProgress && !transfer->request->onProgress(static_cast<long long>(uploaded))) {
        transfer->response->aborted = true;
        return 1;
    }
    return 0;
}

// Works on bytes: a space becomes %20, not a plus sign, and a multi-byte character becomes one
// escape per byte.
std::string encodeQuery(const std::string& text)
{
    std::string out;
    static const char hex[] = "0123456789ABCDEF";
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace

// Encodes the segments between slashes and keeps the slashes themselves: "a b/c" gives "a%20b/c".
// Empty segments survive, so a trailing slash is kept.
std::string encodeKey(const std::string& key)
{
    std::string out;
    size_t start = 0;
    while (true) {
        const size_t slash = key.find('/', start);
        out += encodeQuery(key.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos)
            break;
        out += '/';
        start = slash + 1;
    }
    return out;
}

HttpResponse perform(CURL* handle, const Credentials& credentials, const ClientConfiguration& conf,
                     const HttpRequest& request)
{
    HttpResponse response;
    Transfer transfer;
    transfer.request = &request;
    transfer.response = &response;

    // Clears the previous request's options, including pointers to its finished Transfer, while
    // curl keeps the open connection for reuse.
    curl_easy_reset(handle);
    // Virtual-hosted addressing: https://<bucket>.<endpoint host>/<key>
    std::string url = credentials.endpointScheme + "://";
    if (!request.bucket.empty())
        url += request.bucket + ".";
    url += credentials.endpointHost + "/" + encodeKey(request.key);
    // The first parameter written gets the question mark and later ones an ampersand, across both
    // loops: "?uploadId=X&max-parts=1000".
    char separator = '?';
    for (const auto& item : request.subResources) {
        url += separator + encodeQuery(item.first);
        if (!item.second.empty())
            url += "=" + encodeQuery(item.second);
        separator = '&';
    }
    for (const auto& item : request.queryItems) {
        url += separator + encodeQuery(item.first) + "=" + encodeQuery(item.second);
        separator = '&';
    }

    SignInput sign;
    sign.verb = request.verb;
    sign.contentMd5 = request.contentMd5;
    sign.contentType = request.contentType;
    // The same text is signed and sent as the Date header; asking for the time twice could give
    // two different seconds and a rejected signature.
    sign.date = httpDate();
    if (!credentials.securityToken.empty())
        sign.ossHeaders["x-oss-security-token"] = credentials.securityToken;
    sign.bucket = request.bucket;
    sign.key = request.key;
    // Only these parameters enter the signature input; queryItems are sent but not signed, so a
    // parameter the service expects to be signed belongs in subResources.
    sign.subResources = request.subResources;

    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, ("Date: " + sign.date).c_str());
    headers = curl_slist_append(headers, ("Content-Type: " + request.contentType).c_str());
    if (!request.contentMd5.empty())
        headers = curl_slist_append(headers, ("Content-MD5: " + request.contentMd5).c_str());
    // An empty value removes the header curl would add to larger uploads, so the body is sent
    // without waiting for an interim reply.
    headers = curl_slist_append(headers, "Expect:");
    if (!credentials.securityToken.empty())
        headers = curl_slist_append(headers, ("x-oss-security-token: " + credentials.securityToken).c_str());
    headers = curl_slist_append(
        headers, ("Authorization: " + authorization(credentials.accessKeyId, credentials.accessKeySecret, sign)).c_str());

    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    // Keeps curl from using signals for timeouts, which would be unsafe with several threads
    // transferring.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    std::string caFile = conf.caFile;
    if (caFile.empty()) {
        if (const char* env = std::getenv("SSL_CERT_FILE"))
            caFile = env;
    }
    if (!caFile.empty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.c_str());
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(conf.connectTimeoutMs));
    // Limits silence, not total time: a slow part may take as long as it needs while bytes move. A
    // value of 0 or less sets no stall limit.
    if (conf.stallTimeoutSec > 0) {
        curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, static_cast<long>(conf.stallTimeoutSec));
    }
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, readHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer);
    // Progress callbacks are off by default; without this, aborting through onProgress would not
    // work.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, onTransferInfo);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_UPLOAD_BUFFERSIZE, 512L * 1024L);

    if (request.fileDescriptor >= 0) {
        curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
        if (request.verb != "PUT")
            curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.verb.c_str());
        curl_easy_setopt(handle, CURLOPT_READFUNCTION, readBody);
        curl_easy_setopt(handle, CURLOPT_READDATA, &transfer);
        // Announces the exact body length, which for a part is its own length and not the file's.
        curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(request.bodyLength));
    } else if (request.verb == "POST" || request.verb == "PUT") {
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        if (request.verb != "POST")
            curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.verb.c_str());
        // Curl keeps the pointer without copying, so request.body must stay unchanged until the
        // transfer ends.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    } else if (request.verb != "GET") {
        curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.verb.c_str());
    }

    const CURLcode code = curl_easy_perform(handle);
    // Curl refers to the header list during the transfer, so it can be freed only now.
    curl_slist_free_all(headers);
    response.curlCode = static_cast<int>(code);
    // Means that a complete reply arrived, whatever its status; a 403 also sets transportOk, and
    // callers check the status themselves.
    if (code == CURLE_OK) {
        response.transportOk = true;
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &response.status);
    } else {
        response.curlError = curl_easy_strerror(code);
        if (code != CURLE_ABORTED_BY_CALLBACK)
            response.aborted = false;
    }
    return response;
}

} // namespace YqOss
