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

template <int N>
inline void key(QByteArray& out, const char (&name)[N])
{
    out.append(',');
    appendKey(out, name, N - 1);
}

inline void appendEscapedAscii(QByteArray& out, uchar c)
{
    switch (c) {
    case '"': out.append("\\\"", 2); return;
    case '\\': out.append("\\\\", 2); return;
    case '\b': out.append("\\b", 2); return;
    case '\f': out.append("\\f", 2); return;
    case '\n': out.append("\\n", 2); return;
    case '\r': out.append("\\r", 2); return;
    case '\t': out.append("\\t", 2); return;
    default:
        if (c < 0x20) {
            const char escaped[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xf]};
            out.append(escaped, 6);
        } else {
            out.append(char(c));
        }
    }
}

inline void appendCodePoint(QByteArray& out, uint cp)
{
    if (cp < 0x800) {
        out.append(char(0xc0 | (cp >> 6)));
        out.append(char(0x80 | (cp & 0x3f)));
    } else if (cp < 0x10000) {
        out.append(char(0xe0 | (cp >> 12)));
        out.append(char(0x80 | ((cp >> 6) & 0x3f)));
        out.append(char(0x80 | (cp & 0x3f)));
    } else {
        out.append(char(0xf0 | (cp >> 18)));
        out.append(char(0x80 | ((cp >> 12) & 0x3f)));
        out.append(char(0x80 | ((cp >> 6) & 0x3f)));
        out.append(char(0x80 | (cp & 0x3f)));
    }
}

void appendInt(QByteArray& out, qint64 value)
{
    char buffer[24];
    char* end = buffer + sizeof buffer;
    char* p = end;
    const bool negative = value < 0;
    quint64 magnitude = negative ? quint64(0) - quint64(value) : quint64(value);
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
    const bool isInt = containsNoCase(value, QLatin1String("json_int"));
    const bool isBool = !isInt && containsNoCase(value, QLatin1String("jsonbool"));
    if (isInt || isBool) {
        const QStringList parts = value.split(QLatin1Char('|'));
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
            appendInt(out, ok ? number : 0);
        } else if (parts.at(1) == QLatin1String("false")) {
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
    const QString* value;
};

} // namespace

void appendString(QByteArray& out, const QString& text)
{
    out.append('"');
    const QChar* p = text.constData();
    const QChar* end = p + text.size();
    while (p < end) {
        const ushort u = p->unicode();
        if (u < 0x80) {
            appendEscapedAscii(out, uchar(u));
            ++p;
        } else if (QChar::isHighSurrogate(u) && p + 1 < end && (p + 1)->isLowSurrogate()) {
            appendCodePoint(out, QChar::surrogateToUcs4(u, (p + 1)->unicode()));
            p += 2;
        } else if (QChar::isSurrogate(u)) {
            appendCodePoint(out, 0xfffd);
            ++p;
        } else {
            appendCodePoint(out, u);
            ++p;
        }
    }
    out.append('"');
}

void appendUtf8String(QByteArray& out, const QByteArray& utf8)
{
    out.append('"');
    const uchar* p = reinterpret_cast<const uchar*>(utf8.constData());
    const uchar* end = p + utf8.size();
    const uchar* run = p;
    while (p < end) {
        const uchar c = *p;
        if (c >= 0x20 && c != '"' && c != '\\') {
            ++p;
            continue;
        }
        out.append(reinterpret_cast<const char*>(run), int(p - run));
        appendEscapedAscii(out, c);
        run = ++p;
    }
    out.append(reinterpret_cast<const char*>(run), int(p - run));
    out.append('"');
}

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
        // Sent as the caller gave it.
        const QByteArray text = event.eventParam.toUtf8();
        out.append(text);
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
    auto writeExtension = [&] {
        separator();
        appendString(inner, e.extentionKey);
        inner.append(':');
        appendString(inner, e.extentionValue);
        extensionPending = false;
    };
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
