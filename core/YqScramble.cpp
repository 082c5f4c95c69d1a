/*
 * Turns text into its scrambled form and back. Both directions use the same XOR step and one
 * cached key, so decodeString undoes encodeString by running the steps in reverse order.
 */
#include "YqScramble.h"

#include "YqPlatformPaths.h"

#include <QFile>
#include <QSettings>

namespace {

QByteArray scrambleKey()
{
    // Read once per process, so a later change to either file takes effect only after a restart;
    // the local file wins over the built-in value.
    static const QByteArray key = [] {
        const QString name = QStringLiteral("login/legacy_scramble_key");
        QSettings builtIn(QStringLiteral(":/core_res/setting_core.ini"), QSettings::IniFormat);
        QString value = builtIn.value(name).toString();
        const QString localPath = YqPlatformPaths::appDataDir() + QStringLiteral("/config/setting_core.ini");
        if (QFile::exists(localPath)) {
            QSettings local(localPath, QSettings::IniFormat);
            value = local.value(name, value).toString();
        }
        return value.toLatin1();
    }();
    return key;
}

} // namespace

void xorCalculation(QByteArray& data, const QByteArray& key)
{
    if (key.isEmpty())
        return;
    for (int i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(data.at(i) ^ key.at(i % key.size()));
}

QString encodeString(const QString& text)
{
    QByteArray bytes = text.toUtf8().toHex().toHex().toBase64();
    xorCalculation(bytes, scrambleKey());
    return QString::fromLatin1(bytes.toBase64());
}

QString decodeString(const QString& text)
{
    QByteArray bytes = QByteArray::fromBase64(text.toUtf8());
    xorCalculation(bytes, scrambleKey());
    bytes = QByteArray::fromHex(QByteArray::fromHex(QByteArray::fromBase64(bytes)));
    // The text ends at the first zero byte: bytes 41 42 00 43 give "AB".
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QString::fromUtf8(bytes);
}
