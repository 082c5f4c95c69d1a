/*
 * Turns the XML replies of multipart uploads, and error replies, into plain values, and escapes
 * text for XML that is sent. The parsers share walk, which streams through the document and hands
 * each element's path and text to a callback; the parsers pick out the paths they need. Values are
 * stored while the document is still being read, so they count only when the parser returns true.
 */
#include "YqOssXml.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>
#include <QStringList>

#include <functional>

namespace YqOss {

namespace {

// Reads the whole document; calls `onText(path, text)` for every element's text, where path is
// the chain of element names from the root ("ListPartsResult/Part/PartNumber"). False when the
// document is not well-formed or has no root element named `root`.
using TextFn = std::function<void(const std::string&, const std::string&)>;

// Calls onText and then onEnd as each element closes, so children are reported before their
// parent. For a Part holding a Size of 5 the calls are onText(ListPartsResult/Part/Size, 5), its
// onEnd, then both for ListPartsResult/Part. onEnd's second argument is always empty.
bool walk(const std::string& xml, const char* root, const TextFn& onText, const TextFn& onEnd)
{
    QXmlStreamReader reader(QByteArray::fromStdString(xml));
    QStringList path;
    QString text;
    bool sawRoot = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (path.isEmpty()) {
                if (reader.name() != QLatin1String(root))
                    return false;
                sawRoot = true;
            }
            path << reader.name().toString();
            // Starts afresh for each element, so a child never inherits the white space or text
            // before it.
            text.clear();
        } else if (reader.isCharacters()) {
            // The reader may deliver one element's text in several pieces, so they are joined
            // until the element ends.
            text += reader.text();
        } else if (reader.isEndElement()) {
            const std::string joined = path.join(QLatin1Char('/')).toStdString();
            onText(joined, text.trimmed().toStdString());
            onEnd(joined, std::string());
            path.removeLast();
            text.clear();
        }
    }
    return !reader.hasError() && sawRoot;
}

// On text that is no number, value becomes 0 and the result is false.
bool toInt(const std::string& text, long long& value)
{
    bool ok = false;
    value = QString::fromStdString(text).toLongLong(&ok);
    return ok;
}

} // namespace

bool parseInitiate(const std::string& xml, std::string& uploadId)
{
    uploadId.clear();
    auto onText = [&](const std::string& path, const std::string& text) {
        if (path == "InitiateMultipartUploadResult/UploadId")
            uploadId = text;
    };
    auto onEnd = [](const std::string&, const std::string&) {};
    return walk(xml, "InitiateMultipartUploadResult", TextFn(onText),
                TextFn(onEnd))
        && !uploadId.empty();
}

// Collects one Part at a time in current and moves it to the page when that Part closes. An
// unreadable part number or size fails the whole page, while an unreadable marker only becomes 0.
// A listing without parts is valid and gives an empty page.
bool parseListParts(const std::string& xml, ListPartsPage& page)
{
    page = ListPartsPage();
    ListedPart current;
    bool good = true;
    auto onText = [&](const std::string& path, const std::string& text) {
        long long value = 0;
        if (path == "ListPartsResult/IsTruncated")
            page.truncated = text == "true";
        else if (path == "ListPartsResult/NextPartNumberMarker")
            page.nextMarker = toInt(text, value) ? static_cast<int>(value) : 0;
        else if (path == "ListPartsResult/Part/PartNumber")
        {
            // toInt stands before good so that it still runs after an earlier failure and sets
            // value.
            good = toInt(text, value) && good;
            current.partNumber = static_cast<int>(value);
        }
        else if (path == "ListPartsResult/Part/Size")
        {
            good = toInt(text, value) && good;
            current.size = value;
        }
        else if (path == "ListPartsResult/Part/ETag")
            current.eTag = text;
    };
    auto onEnd = [&](const std::string& path, const std::string&) {
        if (path == "ListPartsResult/Part") {
            page.parts.push_back(current);
            // Reset so that a field missing from the next Part shows its default, not this Part's
            // value.
            current = ListedPart();
        }
    };
    return walk(xml, "ListPartsResult", TextFn(onText),
                TextFn(onEnd))
        && good;
}

// Success needs the right root element and a non-empty ETag; an Error document fails at its root.
bool parseComplete(const std::string& xml)
{
    std::string eTag;
    auto onText = [&](const std::string& path, const std::string& text) {
        if (path == "CompleteMultipartUploadResult/ETag")
            eTag = text;
    };
    auto onEnd = [](const std::string&, const std::string&) {};
    return walk(xml, "CompleteMultipartUploadResult", TextFn(onText),
                TextFn(onEnd))
        && !eTag.empty();
}

// The three strings are not cleared first: an element the reply lacks leaves the caller's value in
// place. Only the code is required.
bool parseError(const std::string& xml, std::string& code, std::string& message, std::string& requestId)
{
    auto onText = [&](const std::string& path, const std::string& text) {
        if (path == "Error/Code")
            code = text;
        else if (path == "Error/Message")
            message = text;
        else if (path == "Error/RequestId")
            requestId = text;
    };
    auto onEnd = [](const std::string&, const std::string&) {};
    return walk(xml, "Error", TextFn(onText),
                TextFn(onEnd))
        && !code.empty();
}

// Works character by character, so the & of an entity just written is not escaped again: a<b&c
// becomes a&lt;b&amp;c. Apostrophes pass unchanged.
std::string escapeXml(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace YqOss
