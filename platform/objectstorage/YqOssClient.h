#pragma once

#include "YqOssSdk.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace YqOss {

/// Error codes of this client (server errors carry the server's own code).
extern const char* const kErrorRequestDisabled;   // "ClientError:100002"
extern const char* const kErrorLocalFile;         // "ClientError:100001"
extern const char* const kErrorBadReply;          // "ClientError:100003"
extern const char* const kErrorNetwork;           // "ClientError:200000"
extern const char* const kErrorPartDigest;        // "ClientError:100004": a part kept arriving changed

struct ClientConfiguration
{
    /// Certificate authorities to trust; empty: $SSL_CERT_FILE, else the system's store.
    /// Peer and host verification are always on.
    std::string caFile;
    long connectTimeoutMs = 10000;
    /// A transfer that moves no byte for this long is given up (and a part retried).
    long stallTimeoutSec = 30;
    /// Retries of one part after a dropped connection, a stall or a 5xx reply.
    int maxPartRetries = 3;
    long retryDelayMs = 200;
};

struct Error
{
    std::string code;
    std::string message;
    std::string requestId;
    long httpStatus = 0;
};

struct Outcome
{
    bool ok = false;
    Error error;
    std::string eTag;
    bool isSuccess() const { return ok; }
};

using TransferProgressHandler = void (*)(size_t increment, int64_t transferred, int64_t total, void* userData);
struct TransferProgress
{
    TransferProgressHandler handler = nullptr;
    void* userData = nullptr;
};

class UploadObjectRequest
{
public:
    static constexpr uint64_t kDefaultPartSize = 8u << 20;
    static constexpr uint64_t kMinPartSize = 100u << 10;
    static constexpr int kMaxParts = 10000;
    static constexpr int kDefaultThreads = 3;

    UploadObjectRequest(std::string bucket, std::string key, std::string filePath, std::string checkpointDir);

    void setPartSize(uint64_t size) { m_partSize = size; }
    void setThreadNum(int threads) { m_threads = threads < 1 ? 1 : threads; }
    void setTransferProgress(const TransferProgress& progress) { m_progress = progress; }

    const std::string& bucket() const { return m_bucket; }
    const std::string& key() const { return m_key; }
    const std::string& filePath() const { return m_filePath; }
    const std::string& checkpointDir() const { return m_checkpointDir; }
    uint64_t partSize() const { return m_partSize; }
    int threadNum() const { return m_threads; }
    const TransferProgress& transferProgress() const { return m_progress; }

private:
    std::string m_bucket;
    std::string m_key;
    std::string m_filePath;
    std::string m_checkpointDir;
    uint64_t m_partSize = kDefaultPartSize;
    int m_threads = kDefaultThreads;
    TransferProgress m_progress;
};

struct PartInfo
{
    int partNumber = 0;
    long long size = 0;
    std::string eTag;
};

struct ListPartsOutcome : Outcome
{
    std::vector<PartInfo> parts;
};

/// A client of one endpoint and one set of (temporary) credentials. Thread-safe: each call
/// uses its own connections. Between DisableRequest and EnableRequest no request starts and
/// running ones stop with kErrorRequestDisabled.
class OssClient
{
public:
    OssClient(const std::string& endpoint, const std::string& accessKeyId, const std::string& accessKeySecret,
              const std::string& securityToken, const ClientConfiguration& conf);
    ~OssClient();
    OssClient(const OssClient&) = delete;
    OssClient& operator=(const OssClient&) = delete;

    /// One request; Content-Type from the key's extension.
    Outcome PutObject(const std::string& bucket, const std::string& key, const std::string& filePath) const;
    /// Multipart upload streamed from the file, resumed from the checkpoint record in the
    /// request's folder when that record is for the same bucket, key, size and modification
    /// time and is intact; otherwise a fresh upload. Blocks until done.
    Outcome ResumableUploadObject(const UploadObjectRequest& request) const;
    ListPartsOutcome ListParts(const std::string& bucket, const std::string& key, const std::string& uploadId) const;

    void DisableRequest();
    void EnableRequest();
    bool isRequestDisabled() const { return m_disabled.load(); }

    /// Endpoint host without scheme, as used in public URLs.
    const std::string& endpointHost() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
    std::atomic<bool> m_disabled{false};
};

} // namespace YqOss
