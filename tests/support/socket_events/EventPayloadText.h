#pragma once
// Turns what the room socket's event handlers raise into short texts for the tests, and frees
// each payload as the one receiver must. A record is written as compact JSON holding only the
// members that differ from a new record of its type, so a row states what the handler set.

#include "SignalEventType.h"

#include <QString>

namespace socket_events {

// "<code> text=<text> status=<status> <payload JSON or null>"; deletes the payload.
QString takeResponse(int code, const QString& text, int status, void* payload);

} // namespace socket_events
