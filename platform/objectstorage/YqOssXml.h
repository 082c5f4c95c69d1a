#pragma once

#include <string>
#include <vector>

namespace YqOss {

struct ListedPart
{
    int partNumber = 0;
    long long size = 0;
    std::string eTag;
};

struct ListPartsPage
{
    std::vector<ListedPart> parts;
    bool truncated = false;
    int nextMarker = 0;
};

/// Each returns false for XML that does not parse or lacks what the reply must hold.
bool parseInitiate(const std::string& xml, std::string& uploadId);
bool parseListParts(const std::string& xml, ListPartsPage& page);
bool parseComplete(const std::string& xml);
bool parseError(const std::string& xml, std::string& code, std::string& message, std::string& requestId);
std::string escapeXml(const std::string& text);

} // namespace YqOss
