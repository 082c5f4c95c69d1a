#pragma once

#include <string>

// The MD5 digest of RFC 1321, computed by Qt's cryptographic hash.
class MD5
{
public:
    explicit MD5(const std::string& message);

    // 32 lower-case hex digits, high nibble first.
    std::string toStr() const;
    // The 16 digest bytes.
    const unsigned char* getDigest() const { return m_digest; }

private:
    unsigned char m_digest[16];
};
