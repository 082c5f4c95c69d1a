// Queued events whose texts and parameters come from outside (pages send their own events) in
// every form, through the batch writer. No crash; the batch is always JSON that reads back, one
// object per kept row with its texts unchanged (texts with a lone surrogate carry U+FFFD in its
// place), its "ep" text again a JSON object, and typed parameters written as their types.
//
// Input: events separated by 0x1e; in each, fields separated by 0x1f: event id, parameter text,
// extension key, extension value, then key and value pairs of the parameter map. The first byte
// of the input is the byte limit of the batch in KiB (0: none); a field that starts with 0x01 is
// taken as raw UTF-16.
#include "TrackEvent.h"
#include "YqStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <cstdlib>
#include <list>

namespace {

QString field(const QByteArray& bytes)
{
    if (bytes.startsWith('\x01'))
        return QString(reinterpret_cast<const QChar*>(bytes.constData() + 1), (bytes.size() - 1) / 2);
    return QString::fromUtf8(bytes);
}

// A lone surrogate is written as U+FFFD.
QString asWritten(const QString& text)
{
    QString out = text;
    for (int i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        if (c.isHighSurrogate() && i + 1 < out.size() && out.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            out[i] = QChar(QChar::ReplacementCharacter);
    }
    return out;
}

// Whether Qt's JSON reader gave back `expected` as written. The reader drops one byte-order mark
// (U+FEFF) that starts a string in some places of a document and keeps it in others.
bool readsAsWritten(const QString& read, const QString& expected)
{
    const QString written = asWritten(expected);
    return read == written || (written.startsWith(QChar(0xfeff)) && read == written.mid(1));
}

TrackEvent eventOf(const QByteArray& bytes, int counter)
{
    const QList<QByteArray> parts = bytes.split('\x1f');
    TrackEvent event;
    event.counter = counter;
    event.tt = 2;
    event.pTime = event.sytime = event.time = 1700000000000LL + counter;
    event.eid = field(parts.value(0));
    event.eventCode = event.eid;
    event.eventParam = field(parts.value(1));
    event.extentionKey = field(parts.value(2));
    event.extentionValue = field(parts.value(3));
    for (int i = 4; i + 1 < parts.size(); i += 2)
        event.params.insert(field(parts.at(i)), field(parts.at(i + 1)));
    event.limitTexts();
    return event;
}

void checkParams(const TrackEvent& event, const QJsonObject& ep)
{
    if (event.params.isEmpty())
        return;
    const QJsonDocument params = QJsonDocument::fromJson(ep.value(QLatin1String("event_param")).toString().toUtf8());
    if (!params.isObject())
        std::abort();
    const QJsonObject object = params.object();
    for (auto it = event.params.constBegin(); it != event.params.constEnd(); ++it) {
        if (asWritten(it.key()) != it.key() || it.key().startsWith(QChar(0xfeff)))
            continue; // two keys may read the same once their lone surrogates or marks are gone
        const QJsonValue value = object.value(it.key());
        if (it.value().contains(QLatin1String("json_int"), Qt::CaseInsensitive)) {
            if (!value.isUndefined() && !value.isDouble())
                std::abort();
        } else if (it.value().contains(QLatin1String("jsonbool"), Qt::CaseInsensitive)) {
            if (!value.isUndefined() && !value.isBool())
                std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!data || size == 0)
        return 0;
    const int limit = data[0] == 0 ? -1 : int(data[0]) * 1024;
    const QList<QByteArray> events = QByteArray(reinterpret_cast<const char*>(data) + 1, int(size) - 1).split('\x1e');
    std::list<YqStore::EventRow> rows;
    int counter = 1;
    for (const QByteArray& bytes : events) {
        YqStore::EventRow row;
        row.id = counter;
        row.event = eventOf(bytes, counter++);
        rows.push_back(row);
    }
    const std::size_t given = rows.size();
    const QByteArray batch = YqStore::serialiseBatch(rows, limit);
    if (rows.empty() || rows.size() > given)
        std::abort();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(batch, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        std::abort();
    const QJsonArray array = document.array();
    if (std::size_t(array.size()) != rows.size())
        std::abort();
    int index = 0;
    for (const YqStore::EventRow& row : rows) {
        const QJsonObject object = array.at(index++).toObject();
        if (!readsAsWritten(object.value(QLatin1String("eid")).toString(), row.event.eid)
            || object.value(QLatin1String("counter")).toInt() != row.event.counter)
            std::abort();
        const QJsonDocument inner = QJsonDocument::fromJson(object.value(QLatin1String("ep")).toString().toUtf8());
        if (!inner.isObject())
            std::abort();
        const QJsonObject ep = inner.object();
        const bool extended = !row.event.extentionKey.isEmpty() && !row.event.extentionValue.isEmpty();
        const QString code = extended && row.event.extentionKey == QLatin1String("event_code")
            ? row.event.extentionValue
            : row.event.eventCode;
        if (!readsAsWritten(ep.value(QLatin1String("event_code")).toString(), code))
            std::abort();
        if (row.event.params.isEmpty() && !row.event.eventParam.isEmpty()
            && !readsAsWritten(ep.value(QLatin1String("event_param")).toString(), row.event.eventParam))
            std::abort();
        checkParams(row.event, ep);
    }
    return 0;
}
