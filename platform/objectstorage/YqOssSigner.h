#pragma once

#include <map>
#include <string>

namespace YqOss {

/// The V1 request signature:
/// base64(HMAC-SHA1(secret, VERB\nContent-MD5\nContent-Type\nDate\n<x-oss-* headers><resource>)).
struct SignInput
{
    std::string verb;
    std::string contentMd5;
    std::string contentType;
    std::string date;
    std::map<std::string, std::string> ossHeaders;    ///< names in lower case, x-oss-* only
    std::string bucket;
    std::string key;                                    ///< not encoded
    std::map<std::string, std::string> subResources;  ///< uploads, uploadId, partNumber
};

std::string stringToSign(const SignInput& input);
std::string signature(const std::string& secret, const SignInput& input);
/// "OSS <id>:<signature>"
std::string authorization(const std::string& accessKeyId, const std::string& secret, const SignInput& input);
/// RFC 1123 date in GMT, as the Date header wants it.
std::string httpDate();
std::string base64(const unsigned char* data, size_t size);
std::string md5Hex(const std::string& data);

/// The MD5 of `length` bytes of a file from `offset`, as lower-case hex and as the base64 a
/// Content-MD5 header carries; false when the bytes can't be read.
bool md5OfFileRange(int fd, long long offset, long long length, std::string* hex, std::string* base64Text);

} // namespace YqOss
