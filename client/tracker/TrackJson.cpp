/*
 * Turns a stamped event into JSON by appending bytes straight to the caller's buffer, with no
 * document tree in between. appendEvent builds the inner object in scratch.inner, with the
 * parameter text made in scratch.params on the way, then writes the outer members and embeds the
 * inner text as the string value of "ep". Each embedding escapes the text once more. Key order
 * comes purely from the order of the statements and of the member table, so a new member must be
 * put in its sorted place. String values go through appendQuoted, which makes room first and lets
 * the writers use a bare pointer.
 */
#include "TrackJson.h"

#include "TrackEvent.h"

#include <QStringList>

namespace TrackJson {

namespace {

const char kHex[] = "0123456789abcdef";

inline void appendKey(QByteArray& out, const char* key, int length)
{
    out.append('"');
    out.append(key, length);
    out.append("\":", 2);
}

// N includes the literal's terminating zero, hence N - 1. The comma is unconditional, so this
// cannot write an object's first member; appendEvent writes "aid" by hand for that reason.
template <int N>
inline void key(QByteArray& out, const char (&name)[N])
{
    out.append(',');
    appendKey(out, name, N - 1);
}

inline char* writeEscapedAscii(char* w, uchar c)
{
    *w++ = '\\';
    switch (c) {
    case '"': *w++ = '"'; return w;
    case '\\': *w++ = '\\'; return w;
    case '\b': *w++ = 'b'; return w;
    case '\f': *w++ = 'f'; return w;
    case '\n': *w++ = 'n'; return w;
    case '\r': *w++ = 'r'; return w;
    case '\t': *w++ = 't'; return w;
    default:
        *w++ = 'u';
        *w++ = '0';
        *w++ = '0';
        *w++ = kHex[c >> 4];
        *w++ = kHex[c & 0xf];
        return w;
    }
}

// Encodes a code point from U+0080 up as two to four UTF-8 bytes and returns the position after
// them. U+20AC takes the middle branch and gives e2 82 ac. ASCII must be handled before, since it
// would come out here as two bytes.
inline char* writeCodePoint(char* w, uint cp)
{
    if (cp < 0x800) {
        *w++ = char(0xc0 | (cp >> 6));
        *w++ = char(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        *w++ = char(0xe0 | (cp >> 12));
        *w++ = char(0x80 | ((cp >> 6) & 0x3f));
        *w++ = char(0x80 | (cp & 0x3f));
    } else {
        *w++ = char(0xf0 | (cp >> 18));
        *w++ = char(0x80 | ((cp >> 12) & 0x3f));
        *w++ = char(0x80 | ((cp >> 6) & 0x3f));
        *w++ = char(0x80 | (cp & 0x3f));
    }
    return w;
}

void appendInt(QByteArray& out, qint64 value)
{
    // Filled from the end backwards, as the digits come out lowest first. The longest qint64 takes
    // 19 digits and a sign, so 24 bytes are enough.
    char buffer[24];
    char* end = buffer + sizeof buffer;
    char* p = end;
    const bool negative = value < 0;
    // Negating as unsigned keeps the smallest qint64 correct, whose positive counterpart does not
    // fit in a qint64.
    quint64 magnitude = negative ? quint64(0) - quint64(value) : quint64(value);
    // The test comes last so that zero still writes one digit.
    do {
        *--p = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (negative)
        *--p = '-';
    out.append(p, int(end - p));
}

bool containsNoCase(const QString& text, QLatin1String word)
{
    return text.size() >= word.size() && text.contains(word, Qt::CaseInsensitive);
}

// One parameter member, or nothing when a typed value does not have exactly two parts.
void appendParam(QByteArray& out, bool& first, const QString& name, const QString& value)
{
    // The marker may stand anywhere in the value and in any letter case, and "json_int" wins when
    // both occur. "json_int|42" is written as the bare number 42, "jsonbool|false" as the literal
    // false.
    const bool isInt = containsNoCase(value, QLatin1String("json_int"));
    const bool isBool = !isInt && containsNoCase(value, QLatin1String("jsonbool"));
    if (isInt || isBool) {
        const QStringList parts = value.split(QLatin1Char('|'));
        // Leaves before the comma and before `first` changes, so a skipped parameter leaves no
        // stray separator behind.
        if (parts.size() != 2)
            return;
        if (!first)
            out.append(',');
        first = false;
        appendString(out, name);
        out.append(':');
        if (isInt) {
            bool ok = false;
            const qint64 number = parts.at(1).toLongLong(&ok);
            // Text that is not a whole number in the qint64 range is written as 0, which keeps the
            // member numeric.
            appendInt(out, ok ? number : 0);
        } else if (parts.at(1) == QLatin1String("false")) {
            // Just the exact lower-case "false" gives false; "False", "0" and an empty part all
            // give true.
            out.append("false", 5);
        } else {
            out.append("true", 4);
        }
        return;
    }
    if (!first)
        out.append(',');
    first = false;
    appendString(out, name);
    out.append(':');
    appendString(out, value);
}

// Inner ("ep") members in ascending key order; a null value is written as JSON null.
struct InnerMember {
    QLatin1String name;
    // Borrowed from the event, which must outlive the table.
    const QString* value;
};

// Writes a quoted string into room made ahead for the worst case (6 bytes per unit, "\\u00XX"),
// then trims to what was written.
template <typename Body>
inline void appendQuoted(QByteArray& out, int units, Body body)
{
    // The pointer is taken after the resize, which may move the buffer. For the same reason `body`
    // must not touch `out` while it writes; it returns the position after its last byte, from
    // which the final size is computed. A text of 3 units gets 20 bytes of room, and if all are
    // plain letters 5 of them stay.
    const int oldSize = out.size();
    out.resize(oldSize + units * 6 + 2);
    char* w = out.data() + oldSize;
    *w++ = '"';
    w = body(w);
    *w++ = '"';
    out.resize(int(w - out.constData()));
}

// Bytes from 0x80 up pass unchanged, which lets appendUtf8String feed it the parts of multi-byte
// characters.
inline char* writeAscii(char* w, uchar c)
{
    if (c >= 0x20 && c != '"' && c != '\\') {
        *w++ = char(c);
        return w;
    }
    return writeEscapedAscii(w, c);
}

} // namespace

void appendString(QByteArray& out, const QString& text)
{
    appendQuoted(out, text.size(), [&text](char* w) {
        const ushort* p = reinterpret_cast<const ushort*>(text.constData());
        const ushort* end = p + text.size();
        while (p < end) {
            const ushort u = *p;
            if (u < 0x80) {
                w = writeAscii(w, uchar(u));
                ++p;
            } else if (QChar::isHighSurrogate(u) && p + 1 < end && QChar::isLowSurrogate(p[1])) {
                // Two units become one four-byte character, so the pair stays well within its 12
                // bytes of room.
                w = writeCodePoint(w, QChar::surrogateToUcs4(u, p[1]));
                p += 2;
            } else {
                w = writeCodePoint(w, QChar::isSurrogate(u) ? 0xfffd : u);
                ++p;
            }
        }
        return w;
    });
}

// Escaping byte by byte is correct here because the bytes of a multi-byte UTF-8 character are all
// 0x80 or above and cannot be mistaken for a quote, a backslash or a control character.
void appendUtf8String(QByteArray& out, const QByteArray& utf8)
{
    appendQuoted(out, utf8.size(), [&utf8](char* w) {
        const uchar* p = reinterpret_cast<const uchar*>(utf8.constData());
        for (const uchar* end = p + utf8.size(); p < end; ++p)
            w = writeAscii(w, *p);
        return w;
    });
}

// The map takes precedence: when it has entries, eventParam is ignored, even if appendParam then
// skips every entry and leaves "{}".
void appendEventParam(QByteArray& out, const TrackEvent& event)
{
    if (!event.params.isEmpty()) {
        out.append('{');
        bool first = true;
        for (auto it = event.params.cbegin(); it != event.params.cend(); ++it)
            appendParam(out, first, it.key(), it.value());
        out.append('}');
        return;
    }
    if (!event.eventParam.isEmpty()) {
        // Sent as the caller gave it; a lone surrogate becomes U+FFFD here too.
        QString text = event.eventParam;
        for (int i = 0; i < text.size(); ++i) {
            if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                ++i;
            else if (text.at(i).isSurrogate())
                text[i] = QChar(QChar::ReplacementCharacter);
        }
        out.append(text.toUtf8());
        return;
    }
    out.append("{}", 2);
}

void appendEvent(QByteArray& out, const TrackEvent& e, Scratch& scratch)
{
    // Inner object: the standard members, sorted; the extension pair joins in its place.
    const InnerMember members[] = {
        {QLatin1String("channelcode"), &e.channelCode},
        {QLatin1String("class_id"), &e.classId},
        {QLatin1String("clientSystemVersion"), &e.clientSystemVersion},
        {QLatin1String("cltVersion"), &e.cltVersion},
        {QLatin1String("deviceInformation"), &e.deviceInformation},
        {QLatin1String("device_id"), &e.deviceMac},
        {QLatin1String("event_code"), &e.eventCode},
        {QLatin1String("event_id"), nullptr},
        {QLatin1String("event_large_type"), &e.eventLargeType},
        {QLatin1String("event_param"), nullptr},
        {QLatin1String("event_time_end"), nullptr},
        {QLatin1String("event_time_start"), nullptr},
        {QLatin1String("is_yav_event"), &e.isYavEvent},
        {QLatin1String("lesson_id"), &e.lessonId},
        {QLatin1String("parent_event_id"), &e.parentEventId},
        {QLatin1String("push_source_type"), &e.pushSourceType},
        {QLatin1String("role"), &e.epRole},
        {QLatin1String("user_id"), &e.userId},
        {QLatin1String("yav_biz_type"), &e.yavBizType},
        {QLatin1String("yavsource"), &e.yavSource},
    };
    const QLatin1String eventParamKey("event_param");
    // The pair needs both texts, and it may not take the place of "event_param". Any other
    // standard key can be replaced.
    bool extensionPending = !e.extentionKey.isEmpty() && !e.extentionValue.isEmpty() && e.extentionKey != eventParamKey;

    QByteArray& inner = scratch.inner;
    inner.clear();
    inner.append('{');
    bool first = true;
    auto separator = [&] {
        if (!first)
            inner.append(',');
        first = false;
    };
    // Clears the pending flag, so the pair is written at most once.
    auto writeExtension = [&] {
        separator();
        appendString(inner, e.extentionKey);
        inner.append(':');
        appendString(inner, e.extentionValue);
        extensionPending = false;
    };
    // Merges the extension pair into the sorted table in one pass. Key "foo" sorts after
    // "event_time_start" and before "is_yav_event", so it is written just ahead of the latter. Key
    // "class_id" equals a table entry, so its value is written instead of the standard one and no
    // key appears twice.
    for (const InnerMember& member : members) {
        if (extensionPending && e.extentionKey < member.name)
            writeExtension();
        if (extensionPending && e.extentionKey == member.name) {
            writeExtension();
            continue;
        }
        separator();
        inner.append('"');
        inner.append(member.name.data(), member.name.size());
        inner.append("\":", 2);
        // The parameters go in as a string, not as a nested object: {"a":"b"} becomes
        // "{\"a\":\"b\"}" here, and its quotes and backslashes are escaped again when "ep" is
        // written.
        if (member.name == eventParamKey) {
            QByteArray& params = scratch.params;
            params.clear();
            appendEventParam(params, e);
            appendUtf8String(inner, params);
        } else if (member.value) {
            appendString(inner, *member.value);
        } else {
            inner.append("null", 4);
        }
    }
    // A key that sorts after "yavsource", such as "zone", has met no larger member in the loop and
    // goes last.
    if (extensionPending)
        writeExtension();
    inner.append('}');

    out.append("{\"aid\":", 7);
    appendString(out, e.aid);
    key(out, "appv");
    appendString(out, e.appv);
    key(out, "counter");
    appendInt(out, e.counter);
    key(out, "csrc");
    appendString(out, e.csrc);
    key(out, "ctid");
    appendString(out, e.ctid);
    key(out, "did");
    appendString(out, e.did);
    key(out, "eid");
    appendString(out, e.eid);
    key(out, "ep");
    appendUtf8String(out, inner);
    key(out, "p_time");
    appendInt(out, e.pTime);
    key(out, "pid");
    appendString(out, e.pid);
    key(out, "puid");
    appendString(out, e.puid);
    key(out, "role");
    appendString(out, e.role);
    key(out, "sid");
    appendString(out, e.sid);
    key(out, "sytime");
    appendInt(out, e.sytime);
    key(out, "tid");
    appendString(out, e.tid);
    key(out, "time");
    appendInt(out, e.time);
    key(out, "tt");
    appendInt(out, e.tt);
    key(out, "tv");
    appendString(out, e.tv);
    key(out, "uid");
    appendString(out, e.uid);
    out.append('}');
}

} // namespace TrackJson
