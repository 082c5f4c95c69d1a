#pragma once

#include <cstdint>
#include <string>

namespace YqOss {

/// The record of a multipart upload in progress, kept in the checkpoint folder under a name
/// that never ends in ".ini". The access key is not part of it: a refreshed credential
/// resumes the same upload.
struct CheckpointRecord
{
    std::string uploadId;
    std::string filePath;
    std::string bucket;
    std::string key;
    int64_t mtime = 0;
    int64_t size = 0;
    uint64_t partSize = 0;
};

std::string checkpointPath(const std::string& dir, const std::string& filePath, const std::string& bucket,
                           const std::string& key);
/// False for a missing, unreadable or tampered record (its checksum does not match).
bool loadCheckpoint(const std::string& path, CheckpointRecord& record);
bool saveCheckpoint(const std::string& path, const CheckpointRecord& record);
void removeCheckpoint(const std::string& path);

} // namespace YqOss
