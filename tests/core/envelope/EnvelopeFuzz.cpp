// Reply envelopes and long-number reading over arbitrary bodies: no crash, and the invariants
// the callers rely on hold.
#include "Response.h"
#include "UrlUtility.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <cstdlib>

// The same bytes are used three ways: as a reply body, as a JSON object whose members are each
// read, and as plain text split into a key and the text to search. A broken rule ends in abort(),
// which the fuzzer records as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An empty input may come with a null pointer.
    if (!data)
        return 0;
    const QByteArray body(reinterpret_cast<const char*>(data), int(size));

    const YqYavCore::Response fromSuccess(body, 0, QStringLiteral("given"), nullptr);
    // The body must be kept byte for byte, even when it is not valid JSON.
    if (fromSuccess.raw != body)
        std::abort();
    const YqYavCore::Response fromError(body, 10002, QStringLiteral("given"), nullptr);
    if (fromError.code != 10002)   // a starting failure is never overwritten
        std::abort();

    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (document.isObject()) {
        const QJsonObject object = document.object();
        for (const QString& key : object.keys()) {
            const QString digits = UrlUtility::getJsonLongNumber(object, key);
            for (const QChar c : digits)
                if (!c.isDigit())
                    std::abort();
        }
        if (!UrlUtility::getJsonLongNumber(object, QStringLiteral("\x01absent")).isEmpty())
            std::abort();
    }
    const QString text = QString::fromUtf8(body);
    // The body "abc12" gives the key "abc" and the text "12"; a body of up to three characters is
    // all key and leaves the text empty.
    const QString key = text.left(3);
    for (const QChar c : UrlUtility::getKeyNumberValue(text.mid(3), key))
        if (!c.isDigit())
            std::abort();
    return 0;
}
