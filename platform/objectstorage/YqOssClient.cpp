/*
 * Uploads local files to object storage, either in one PUT or as a multipart upload that can be
 * resumed, by building HttpRequest values and handing them to perform. A multipart upload runs in
 * a fixed order: size the parts, adopt or initiate an upload, send the parts from worker threads,
 * then complete it. The workers share one UploadRun and one file descriptor, and the calling
 * thread reads their results after joining them. The atomic m_disabled flag is consulted before
 * requests and inside progress callbacks, so another thread or a progress handler can pause or
 * cancel. Failures come back in the outcome.
 */
#include "YqOssClient.h"

#include "YqOssCheckpoint.h"
#include "YqOssHttp.h"
#include "YqOssSigner.h"
#include "YqOssXml.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace YqOss {

const char* const kErrorRequestDisabled = "ClientError:100002";
const char* const kErrorLocalFile = "ClientError:100001";
const char* const kErrorBadReply = "ClientError:100003";
const char* const kErrorNetwork = "ClientError:200000";
const char* const kErrorPartDigest = "ClientError:100004";

UploadObjectRequest::UploadObjectRequest(std::string bucket, std::string key, std::string filePath,
                                         std::string checkpointDir)
    : m_bucket(std::move(bucket)), m_key(std::move(key)), m_filePath(std::move(filePath)),
      m_checkpointDir(std::move(checkpointDir))
{
}

// Filled in by the constructor and only read afterwards, which is why concurrent calls use it
// without a lock.
struct OssClient::Private
{
    Credentials credentials;
    ClientConfiguration conf;
};

namespace {

// A curl easy handle must not be used by two threads at once, so each call and each part worker
// owns one. Keeping it across several perform calls lets curl reuse the open connection.
struct CurlHandle
{
    CURL* handle = curl_easy_init();
    ~CurlHandle() { curl_easy_cleanup(handle); }
};

// The order of the cases matters. A transport failure while requests are disabled counts as a
// cancel, not a network error, but a reply that arrived in full is still read for the server's own
// code. A 503 whose body cannot be parsed becomes "ServerError:503".
Error errorOf(const HttpResponse& response, bool disabled)
{
    Error error;
    error.httpStatus = response.status;
    error.requestId = response.requestId;
    if (response.aborted || (disabled && !response.transportOk)) {
        error.code = kErrorRequestDisabled;
        error.message = "requests are disabled";
    } else if (!response.transportOk) {
        error.code = kErrorNetwork;
        error.message = "network error " + std::to_string(response.curlCode) + ": " + response.curlError;
    } else if (!parseError(response.body, error.code, error.message, error.requestId)) {
        error.code = "ServerError:" + std::to_string(response.status);
        error.message = "unexpected reply";
    }
    return error;
}

// A lost connection or a 5xx may succeed on another try, while a 4xx such as 403 would be refused
// again. An abort is deliberate and must not be retried.
bool isRetryable(const HttpResponse& response)
{
    if (response.aborted)
        return false;
    return !response.transportOk || response.status >= 500;
}

std::string contentTypeFor(const std::string& key)
{
    // The text after the last dot is lowered and looked up: "a/clip.MP4" gives "mp4" and so
    // video/mp4. A key without a dot, or with a dot only in a folder name, finds no entry and
    // falls back to the generic binary type.
    const size_t dot = key.rfind('.');
    std::string ext = dot == std::string::npos ? std::string() : key.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    static const std::map<std::string, std::string> types{
        {"png", "image/png"}, {"jpg", "image/jpeg"}, {"jpeg", "image/jpeg"}, {"mp4", "video/mp4"},
        {"flv", "video/x-flv"}, {"json", "application/json"}, {"txt", "text/plain"}};
    const auto it = types.find(ext);
    return it == types.end() ? "application/octet-stream" : it->second;
}

void logLine(LogLevel level, const std::string& text)
{
    detail::log(level, "[oss] " + text);
}

// The hex digest an ETag of a part carries, in lower case, without its quotes.
std::string eTagDigest(const std::string& eTag)
{
    std::string digest;
    for (char c : eTag) {
        if (c != '"')
            digest += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return digest;
}

// Separates the one 400 reply that is worth repeating, a body damaged on the way, from the other
// 4xx replies that end a part's attempts.
bool isDigestRefusal(const HttpResponse& response)
{
    if (!response.transportOk || response.status != 400)
        return false;
    std::string code, message, requestId;
    return parseError(response.body, code, message, requestId) && code == "InvalidDigest";
}

} // namespace

OssClient::OssClient(const std::string& endpoint, const std::string& accessKeyId, const std::string& accessKeySecret,
                     const std::string& securityToken, const ClientConfiguration& conf)
    : d(new Private)
{
    std::string host = endpoint;
    std::string scheme = "https";
    const size_t schemeEnd = host.find("://");
    if (schemeEnd != std::string::npos) {
        scheme = host.substr(0, schemeEnd);
        host = host.substr(schemeEnd + 3);
    }
    // perform puts its own slash between host and key, so a trailing one here would double it.
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    // Only TLS: an endpoint given as plain http is still reached over https.
    d->credentials.endpointScheme = "https";
    (void)scheme;
    d->credentials.endpointHost = host;
    d->credentials.accessKeyId = accessKeyId;
    d->credentials.accessKeySecret = accessKeySecret;
    d->credentials.securityToken = securityToken;
    d->conf = conf;
}

OssClient::~OssClient() = default;

const std::string& OssClient::endpointHost() const
{
    return d->credentials.endpointHost;
}

// Only sets the flag and returns without waiting. Transfers with a progress callback stop when
// curl next calls it, and paused part workers poll the flag.
void OssClient::DisableRequest()
{
    m_disabled = true;
}

void OssClient::EnableRequest()
{
    m_disabled = false;
}

// Sends the whole file as one request and does not retry; the result of the single perform call
// decides the outcome.
Outcome OssClient::PutObject(const std::string& bucket, const std::string& key, const std::string& filePath) const
{
    Outcome outcome;
    if (m_disabled) {
        outcome.error.code = kErrorRequestDisabled;
        outcome.error.message = "requests are disabled";
        return outcome;
    }
    const int fd = ::open(filePath.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info{};
    // The size is taken from the open descriptor, so it belongs to the file being sent even if the
    // path is replaced meanwhile.
    if (fd < 0 || fstat(fd, &info) != 0) {
        if (fd >= 0)
            ::close(fd);
        outcome.error.code = kErrorLocalFile;
        outcome.error.message = "cannot open the local file";
        return outcome;
    }
    HttpRequest request;
    request.verb = "PUT";
    request.bucket = bucket;
    request.key = key;
    request.contentType = contentTypeFor(key);
    request.fileDescriptor = fd;
    request.bodyLength = info.st_size;
    // The byte count is ignored; the callback exists only so that disabling requests aborts the
    // running transfer.
    request.onProgress = [this](long long) { return !m_disabled.load(); };
    CurlHandle handle;
    const HttpResponse response = perform(handle.handle, d->credentials, d->conf, request);
    ::close(fd);
    if (response.transportOk && response.status == 200) {
        outcome.ok = true;
        outcome.eTag = response.eTag;
        logLine(LogLevel::Debug, "put object done, bucket " + bucket + ", key " + key);
    } else {
        outcome.error = errorOf(response, m_disabled);
        logLine(LogLevel::Warn, "put object failed, code " + outcome.error.code);
    }
    return outcome;
}

// Collects the stored parts page by page over one handle, moving the part-number marker forward
// until the server reports the list as complete.
ListPartsOutcome OssClient::ListParts(const std::string& bucket, const std::string& key,
                                      const std::string& uploadId) const
{
    ListPartsOutcome outcome;
    CurlHandle handle;
    int marker = 0;
    // Bounds the loop whatever the server answers. With 1000 parts a page, the ten pages needed
    // for kMaxParts fit easily.
    for (int page = 0; page < 1000; ++page) {
        if (m_disabled) {
            outcome.error.code = kErrorRequestDisabled;
            return outcome;
        }
        HttpRequest request;
        request.verb = "GET";
        request.bucket = bucket;
        request.key = key;
        request.subResources["uploadId"] = uploadId;
        request.queryItems["max-parts"] = "1000";
        if (marker > 0)
            request.queryItems["part-number-marker"] = std::to_string(marker);
        const HttpResponse response = perform(handle.handle, d->credentials, d->conf, request);
        if (!response.transportOk || response.status != 200) {
            outcome.error = errorOf(response, m_disabled);
            // Parts from earlier pages are dropped, so a failed listing does not look like a short
            // but valid one.
            outcome.parts.clear();
            return outcome;
        }
        ListPartsPage result;
        if (!parseListParts(response.body, result)) {
            outcome.error.code = kErrorBadReply;
            outcome.error.message = "malformed part list";
            outcome.parts.clear();
            return outcome;
        }
        for (const ListedPart& part : result.parts)
            outcome.parts.push_back(PartInfo{part.partNumber, part.size, part.eTag});
        if (!result.truncated)
            break;
        // The next page must start beyond the last one. A reply that names marker 1000 again after
        // 1000 would fetch the same page and add its parts twice.
        if (result.nextMarker <= marker) {
            outcome.error.code = kErrorBadReply;
            outcome.error.message = "part list does not advance";
            outcome.parts.clear();
            return outcome;
        }
        marker = result.nextMarker;
    }
    outcome.ok = true;
    return outcome;
}

namespace {

// Shared state of one resumable upload's part workers.
struct UploadRun
{
    std::mutex mutex;                 // guards everything below but progress
    std::condition_variable changed;
    std::deque<int> queue;            // part numbers still to send
    std::map<int, std::string> eTags; // parts stored
    int active = 0;                   // workers not waiting for requests to be enabled
    bool failed = false;
    Error error;

    // Kept apart from the other mutex because the user's handler runs under it and may block for a
    // long time; the queue stays usable meanwhile.
    std::mutex progressMutex;         // serialises the progress handler
    // One slot per worker, set back to 0 when the part's attempts end, so that a stored part is
    // not counted here and in completedBytes.
    std::vector<long long> inFlight;  // bytes sent of each worker's current part
    long long completedBytes = 0;
    // Total given in the previous report. It starts at 0, so the first increment of a resumed
    // upload includes the parts already stored.
    long long lastReported = 0;
};

} // namespace

// Sizes the parts, tries to adopt the recorded upload, initiates a new one otherwise, and then
// lets the workers drain the queue before completing. A failure while sending or completing leaves
// the checkpoint record in place, so a later call with the same file and target can pick up the
// stored parts.
Outcome OssClient::ResumableUploadObject(const UploadObjectRequest& request) const
{
    Outcome outcome;
    if (m_disabled) {
        outcome.error.code = kErrorRequestDisabled;
        outcome.error.message = "requests are disabled";
        return outcome;
    }
    const int fd = ::open(request.filePath().c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info{};
    if (fd < 0 || fstat(fd, &info) != 0) {
        if (fd >= 0)
            ::close(fd);
        outcome.error.code = kErrorLocalFile;
        outcome.error.message = "cannot open the local file";
        return outcome;
    }
    // Closes the descriptor on every return below. The workers read from it, but they are joined
    // before the function leaves.
    struct FdCloser { int fd; ~FdCloser() { ::close(fd); } } closer{fd};
    const long long size = info.st_size;
    // Nanoseconds, so that a rewrite within the same second still differs from the recorded time
    // where the file system keeps such precision.
    const int64_t mtime = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
    uint64_t partSize = std::max<uint64_t>(request.partSize(), UploadObjectRequest::kMinPartSize);
    // Doubles the part size until the count fits the limit. A 100 GiB file in 8 MiB parts would
    // need 12800, so it is sent as 6400 parts of 16 MiB. An empty file skips the loop and becomes
    // a single part of length 0.
    while (size > 0 && (size + static_cast<long long>(partSize) - 1) / static_cast<long long>(partSize) > UploadObjectRequest::kMaxParts)
        partSize *= 2;
    const int partCount = size == 0 ? 1 : static_cast<int>((size + partSize - 1) / partSize);
    // Valid for numbers 1 to partCount only. A 20 MiB file in 8 MiB parts has three: the last
    // starts at 16 MiB and is 4 MiB long.
    auto partLength = [&](int number) -> long long {
        if (size == 0)
            return 0;
        const long long offset = static_cast<long long>(number - 1) * partSize;
        return std::min<long long>(partSize, size - offset);
    };

    const std::string recordPath =
        checkpointPath(request.checkpointDir(), request.filePath(), request.bucket(), request.key());
    CurlHandle control;
    UploadRun run;

    // Resume only an upload of this very file, target and part size.
    CheckpointRecord record;
    std::string uploadId;
    // The part size has to match as well, because a part number stands for a file offset only
    // together with it. Size and time guard against mixing parts of two versions of the file.
    if (!request.checkpointDir().empty() && loadCheckpoint(recordPath, record) && record.bucket == request.bucket()
        && record.key == request.key() && record.size == size && record.mtime == mtime
        && record.partSize == partSize && record.filePath == request.filePath()) {
        // The record holds no list of parts; the server is asked which ones it has.
        const ListPartsOutcome listed = ListParts(request.bucket(), request.key(), record.uploadId);
        if (listed.ok) {
            uploadId = record.uploadId;
            for (const PartInfo& part : listed.parts) {
                // The number is checked before partLength is called with it. A part skipped here
                // is simply queued again and overwritten under the same number.
                if (part.partNumber < 1 || part.partNumber > partCount || part.eTag.empty()
                    || part.size != partLength(part.partNumber))
                    continue;
                // A stored part whose digest is not our part's is sent again.
                std::string hex, base64Text;
                const long long offset = static_cast<long long>(part.partNumber - 1) * static_cast<long long>(partSize);
                // Reads the part's range from disk again, so resuming costs a read of everything
                // already stored but sends none of the matching parts.
                if (md5OfFileRange(fd, offset, part.size, &hex, &base64Text) && eTagDigest(part.eTag) == hex)
                    run.eTags[part.partNumber] = part.eTag;
                else
                    logLine(LogLevel::Warn, "stored part " + std::to_string(part.partNumber) + " differs from the file, sending it again");
            }
            logLine(LogLevel::Info, "resuming upload, " + std::to_string(run.eTags.size()) + " of "
                                        + std::to_string(partCount) + " parts stored");
        } else if (listed.error.code == kErrorRequestDisabled) {
            // Disabled requests say nothing about the stored upload, so the record is kept for a
            // later call. Any other listing error leads to a new upload.
            return Outcome{false, listed.error, {}};
        } else {
            logLine(LogLevel::Warn, "stored upload cannot be listed (" + listed.error.code + "), starting again");
        }
    }
    if (uploadId.empty()) {
        // The old record goes first; if initiating then fails, no record of an abandoned upload
        // remains to be tried next time.
        if (!request.checkpointDir().empty())
            removeCheckpoint(recordPath);
        HttpRequest initiate;
        initiate.verb = "POST";
        initiate.bucket = request.bucket();
        initiate.key = request.key();
        initiate.subResources["uploads"] = "";
        // The object's type is given once, when the upload is created; the part requests below set
        // none.
        initiate.contentType = contentTypeFor(request.key());
        const HttpResponse response = perform(control.handle, d->credentials, d->conf, initiate);
        if (!response.transportOk || response.status != 200) {
            outcome.error = errorOf(response, m_disabled);
            logLine(LogLevel::Warn, "initiate failed, code " + outcome.error.code);
            return outcome;
        }
        if (!parseInitiate(response.body, uploadId)) {
            outcome.error.code = kErrorBadReply;
            outcome.error.message = "malformed initiate reply";
            outcome.error.requestId = response.requestId;
            return outcome;
        }
        record = CheckpointRecord{uploadId, request.filePath(), request.bucket(), request.key(), mtime, size, partSize};
        // Written before the first part is sent, so an interruption at any later point can be
        // resumed. A failed write costs only that ability, and the upload goes on.
        if (!request.checkpointDir().empty() && !saveCheckpoint(recordPath, record))
            logLine(LogLevel::Warn, "checkpoint record cannot be written");
    }

    // Each part is either counted as done or queued, in ascending order.
    for (int number = 1; number <= partCount; ++number) {
        if (run.eTags.count(number))
            run.completedBytes += partLength(number);
        else
            run.queue.push_back(number);
    }
    const TransferProgress progress = request.transferProgress();
    // No more workers than queued parts: 3 requested and 2 queued gives 2. At least one is started
    // even when everything is already stored; it finds the queue empty and leaves.
    const int threads = std::max(1, std::min<int>(request.threadNum(), static_cast<int>(run.queue.size())));
    run.inFlight.assign(threads, 0);
    // Set before any thread starts, so that an early worker that has to wait does not take the
    // others for gone.
    run.active = threads;

    // Runs inside curl's progress callback on the worker's thread, with the bytes sent so far of
    // its current part. Returning false aborts that transfer.
    auto report = [&](int worker, long long sent) -> bool {
        if (m_disabled)
            return false;
        std::unique_lock<std::mutex> lock(run.progressMutex, std::defer_lock);
        // Polls instead of blocking on the mutex: another worker's handler may be holding it
        // through a pause, and this worker must still notice that requests were disabled.
        while (!lock.try_lock()) {
            if (m_disabled)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        run.inFlight[worker] = sent;
        long long transferred = run.completedBytes;
        for (long long bytes : run.inFlight)
            transferred += bytes;
        // With 8 MiB stored and 2 and 1 MiB in flight the total is 11 MiB; after a report of 10
        // MiB the increment is 1 MiB. A retry can make the total fall, and the increment is then
        // 0, since the handler takes an unsigned value.
        const long long increment = std::max<long long>(0, transferred - run.lastReported);
        run.lastReported = transferred;
        if (progress.handler)
            progress.handler(static_cast<size_t>(increment), transferred, size, progress.userData);
        // The handler may have paused here; a pause that ended in a cancel stops this part.
        return !m_disabled.load();
    };

    // Takes parts until the queue is empty or the run has failed. Each part ends in one of three
    // ways: stored, put back because requests were disabled, or failing the whole upload.
    auto workerLoop = [&](int worker) {
        CurlHandle handle;
        while (true) {
            int number = 0;
            {
                // Held only to take a number; hashing and sending run without it, so the workers
                // proceed in parallel.
                std::unique_lock<std::mutex> lock(run.mutex);
                if (run.failed || run.queue.empty())
                    break;
                number = run.queue.front();
                run.queue.pop_front();
            }
            HttpRequest part;
            part.verb = "PUT";
            part.bucket = request.bucket();
            part.key = request.key();
            part.subResources["partNumber"] = std::to_string(number);
            part.subResources["uploadId"] = uploadId;
            part.fileDescriptor = fd;
            part.fileOffset = static_cast<long long>(number - 1) * static_cast<long long>(partSize);
            part.bodyLength = partLength(number);
            part.onProgress = [&, worker](long long sent) { return report(worker, sent); };
            // The part's digest goes with it (the service checks it on arrival) and comes back
            // as its ETag (checked here): a part changed on the way is sent again.
            std::string digest;
            // One pass yields both forms of the digest, the hex text compared with the ETag and
            // the base64 text sent as Content-MD5. If the range cannot be read, no attempt is made
            // and the part fails as a local file error.
            const bool digested = md5OfFileRange(fd, part.fileOffset, part.bodyLength, &digest, &part.contentMd5);
            HttpResponse response;
            bool stored = false;
            bool changed = false;
            // With 3 retries a part is sent up to 4 times, with waits of 200, 400 and 600 ms at
            // the default delay.
            for (int attempt = 0; digested && attempt <= d->conf.maxPartRetries; ++attempt) {
                if (attempt > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(d->conf.retryDelayMs * attempt));
                // Checked after the wait, so that disabling requests during it prevents the next
                // attempt.
                if (m_disabled)
                    break;
                response = perform(handle.handle, d->credentials, d->conf, part);
                // Describes the latest attempt only, so the final error names the last cause and
                // not an earlier one.
                changed = false;
                if (response.transportOk && response.status == 200 && !response.eTag.empty()) {
                    if (eTagDigest(response.eTag) == digest) {
                        stored = true;
                        break;
                    }
                    changed = true;
                    logLine(LogLevel::Warn, "part " + std::to_string(number) + " stored with another digest");
                } else if (isDigestRefusal(response)) {
                    changed = true;
                    logLine(LogLevel::Warn, "part " + std::to_string(number) + " arrived changed");
                } else if (response.transportOk && response.status == 200) {
                    logLine(LogLevel::Warn, "part " + std::to_string(number) + " stored without an ETag");
                } else if (!isRetryable(response)) {
                    break;
                }
                logLine(LogLevel::Info, "part " + std::to_string(number) + " failed, retrying");
            }
            {
                // Clearing the slot and adding to the completed bytes happen under one lock, so no
                // report sees the part twice or not at all.
                std::lock_guard<std::mutex> progressLock(run.progressMutex);
                run.inFlight[worker] = 0;
                if (stored)
                    run.completedBytes += part.bodyLength;
            }
            std::unique_lock<std::mutex> lock(run.mutex);
            if (stored) {
                // Stored as received, quotes included, since the same text is sent back when
                // completing.
                run.eTags[number] = response.eTag;
                continue;
            }
            if (m_disabled || response.aborted) {
                // Requests disabled: a pause held by another worker's report, or a cancel.
                // Wait for them to be enabled again; when no worker is left transferring,
                // nothing will enable them from inside this upload and it fails.
                run.queue.push_front(number);
                // The part has gone back to the front of the queue, and whoever takes it starts
                // with a full set of attempts. This worker no longer counts as one that could lead
                // to requests being enabled.
                --run.active;
                run.changed.notify_all();
                // EnableRequest sets the flag without notifying, hence the 50 ms timeout. With
                // three workers, two wait here while the third sits in a paused handler; if that
                // one stops too, the count reaches 0 and the waiting ends.
                while (m_disabled && run.active > 0 && !run.failed)
                    run.changed.wait_for(lock, std::chrono::milliseconds(50));
                if (run.failed)
                    break;
                if (m_disabled) {
                    run.failed = true;
                    run.error.code = kErrorRequestDisabled;
                    run.error.message = "requests are disabled";
                    run.changed.notify_all();
                    break;
                }
                ++run.active;
                continue;
            }
            // Picks the most specific cause first. The general case passes false to errorOf
            // because disabled requests were dealt with above.
            if (!digested) {
                run.error.code = kErrorLocalFile;
                run.error.message = "cannot read the local file";
            } else if (changed) {
                run.error.code = kErrorPartDigest;
                run.error.message = "part " + std::to_string(number) + " kept arriving changed";
                run.error.requestId = response.requestId;
                run.error.httpStatus = response.status;
            } else if (response.transportOk && response.status == 200) {
                run.error.code = kErrorBadReply;
                run.error.message = "part stored without an ETag";
                run.error.requestId = response.requestId;
            } else {
                run.error = errorOf(response, false);
            }
            // Keeps the other workers from taking further parts; a part one of them is already
            // sending runs to its end first.
            run.failed = true;
            run.changed.notify_all();
            break;
        }
        // The lock taken in the loop body was released on leaving it, so locking the mutex again
        // here does not deadlock.
        std::lock_guard<std::mutex> lock(run.mutex);
        --run.active;
        run.changed.notify_all();
    };

    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i)
        workers.emplace_back(workerLoop, i);
    // The threads hold references to locals of this function, so all must end before it returns.
    // After the joins, run is read without locks.
    for (std::thread& worker : workers)
        worker.join();

    if (run.failed || static_cast<int>(run.eTags.size()) != partCount) {
        outcome.error = run.failed ? run.error : Error{kErrorRequestDisabled, "requests are disabled", {}, 0};
        logLine(LogLevel::Warn, "multipart upload failed, code " + outcome.error.code);
        return outcome;
    }

    std::string xml = "<CompleteMultipartUpload>";
    // The map yields the parts in ascending number, the order the service requires, whatever order
    // they finished in.
    for (const auto& part : run.eTags)
        xml += "<Part><PartNumber>" + std::to_string(part.first) + "</PartNumber><ETag>" + escapeXml(part.second)
            + "</ETag></Part>";
    xml += "</CompleteMultipartUpload>";
    HttpRequest complete;
    complete.verb = "POST";
    complete.bucket = request.bucket();
    complete.key = request.key();
    complete.subResources["uploadId"] = uploadId;
    complete.contentType = "application/xml";
    complete.body = xml;
    if (m_disabled) {
        outcome.error = Error{kErrorRequestDisabled, "requests are disabled", {}, 0};
        return outcome;
    }
    const HttpResponse response = perform(control.handle, d->credentials, d->conf, complete);
    if (!response.transportOk || response.status != 200) {
        outcome.error = errorOf(response, m_disabled);
        logLine(LogLevel::Warn, "complete failed, code " + outcome.error.code);
        return outcome;
    }
    // Status 200 alone is not taken as success; the body has to be a completion reply too.
    if (!parseComplete(response.body)) {
        outcome.error = Error{kErrorBadReply, "malformed complete reply", response.requestId, response.status};
        return outcome;
    }
    // Only after the confirmed completion. Until then the record is the means of finding the
    // stored parts again.
    if (!request.checkpointDir().empty())
        removeCheckpoint(recordPath);
    outcome.ok = true;
    logLine(LogLevel::Info, "multipart upload done, " + std::to_string(partCount) + " parts");
    return outcome;
}

} // namespace YqOss
