/*
 * Hashes the whole message once, in the constructor, and keeps the 16 raw bytes, which toStr()
 * turns into text on demand.
 */
#include "MD5.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <cstring>

MD5::MD5(const std::string& message)
{
    // Borrows the message's bytes without copying them.
    const QByteArray digest = QCryptographicHash::hash(
        QByteArray::fromRawData(message.data(), int(message.size())), QCryptographicHash::Md5);
    std::memcpy(m_digest, digest.constData(), sizeof m_digest);
}

std::string MD5::toStr() const
{
    static const char digits[] = "0123456789abcdef";
    std::string text(32, '0');
    for (int i = 0; i < 16; ++i) {
        text[2 * i] = digits[m_digest[i] >> 4];
        text[2 * i + 1] = digits[m_digest[i] & 0x0f];
    }
    return text;
}
