#pragma once

#include <QByteArray>
#include <QString>

struct TrackEvent;

// The compact JSON writer of the batch: keys in ascending order, no blanks, UTF-8. Texts are
// always written as valid JSON strings; a lone surrogate becomes U+FFFD.
namespace TrackJson {

// Buffers reused between the events of one batch.
struct Scratch {
    QByteArray inner;
    QByteArray params;
};

void appendString(QByteArray& out, const QString& text);
// `utf8` must be valid UTF-8 (it is text this writer made).
void appendUtf8String(QByteArray& out, const QByteArray& utf8);
// The "event_param" text: the parameter map as a compact object, else the parameter text,
// else "{}".
void appendEventParam(QByteArray& out, const TrackEvent& event);
// One outer event object.
void appendEvent(QByteArray& out, const TrackEvent& event, Scratch& scratch);

} // namespace TrackJson
