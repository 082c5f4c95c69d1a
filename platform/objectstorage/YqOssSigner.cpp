/*
 * Builds the text that a V1 request signature covers, signs it with HMAC-SHA1 and wraps the result
 * in the Authorization value. authorization calls signature, which runs stringToSign and then
 * base64. The MD5 helpers stand apart from that chain; md5OfFileRange shares only base64 with it.
 * Nothing is kept between calls.
 */
#include "YqOssSigner.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <ctime>
#include <unistd.h>
#include <vector>

namespace YqOss {

// The maps iterate in key order, which puts the headers and sub-resources in the sorted order the
// signature needs. Bucket b, key k, partNumber 1 and uploadId x end the text with
// /b/k?partNumber=1&uploadId=x. Without a bucket the resource is a lone / and the key is left out.
std::string stringToSign(const SignInput& input)
{
    std::string text = input.verb + "\n" + input.contentMd5 + "\n" + input.contentType + "\n" + input.date + "\n";
    for (const auto& header : input.ossHeaders)
        text += header.first + ":" + header.second + "\n";
    text += "/";
    if (!input.bucket.empty())
        text += input.bucket + "/" + input.key;
    bool first = true;
    for (const auto& item : input.subResources) {
        text += first ? "?" : "&";
        first = false;
        text += item.first;
        // An item with an empty value is signed as its bare name: ?uploads, not ?uploads=.
        if (!item.second.empty())
            text += "=" + item.second;
    }
    return text;
}

std::string base64(const unsigned char* data, size_t size)
{
    // Four characters for each started group of three bytes, plus the NUL that EVP_EncodeBlock
    // appends: a 20-byte SHA-1 digest takes 28 + 1.
    std::vector<unsigned char> out(4 * ((size + 2) / 3) + 1);
    const int written = EVP_EncodeBlock(out.data(), data, static_cast<int>(size));
    return std::string(reinterpret_cast<const char*>(out.data()), written > 0 ? written : 0);
}

std::string signature(const std::string& secret, const SignInput& input)
{
    const std::string text = stringToSign(input);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestSize = 0;
    HMAC(EVP_sha1(), secret.data(), static_cast<int>(secret.size()),
         reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest, &digestSize);
    return base64(digest, digestSize);
}

std::string authorization(const std::string& accessKeyId, const std::string& secret, const SignInput& input)
{
    return "OSS " + accessKeyId + ":" + signature(secret, input);
}

std::string httpDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buffer[64];
    std::strftime(buffer, sizeof buffer, "%a, %d %b %Y %H:%M:%S GMT", &tm);
    return buffer;
}

std::string md5Hex(const std::string& data)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(data.data(), data.size(), digest, &size, EVP_md5(), nullptr);
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

bool md5OfFileRange(int fd, long long offset, long long length, std::string* hex, std::string* base64Text)
{
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    if (!context || EVP_DigestInit_ex(context, EVP_md5(), nullptr) != 1) {
        // EVP_MD_CTX_free accepts null, so both failures can share this exit.
        EVP_MD_CTX_free(context);
        return false;
    }
    std::vector<char> buffer(1 << 20);
    bool ok = true;
    for (long long done = 0; done < length && ok;) {
        const size_t want = static_cast<size_t>(std::min<long long>(length - done, static_cast<long long>(buffer.size())));
        // pread takes its own offset and leaves the descriptor's position alone, so other reads of
        // the same descriptor are not disturbed.
        const ssize_t got = pread(fd, buffer.data(), want, offset + done);
        // A short read just goes round again; a read error, or the file ending before length
        // bytes, gives got <= 0 and ends the loop as failed.
        ok = got > 0 && EVP_DigestUpdate(context, buffer.data(), static_cast<size_t>(got)) == 1;
        done += got > 0 ? got : 0;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    ok = ok && EVP_DigestFinal_ex(context, digest, &size) == 1;
    EVP_MD_CTX_free(context);
    // The outputs are written only past this point, so a failure leaves them as they were.
    if (!ok)
        return false;
    static const char digits[] = "0123456789abcdef";
    hex->clear();
    for (unsigned int i = 0; i < size; ++i) {
        *hex += digits[digest[i] >> 4];
        *hex += digits[digest[i] & 15];
    }
    *base64Text = base64(digest, size);
    return true;
}

} // namespace YqOss
