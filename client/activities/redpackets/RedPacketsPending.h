#pragma once
// Which window an answer on the red-packet signal belongs to. Answers carry no requester: each
// window notes the requests it sends, and an answer of a code goes to the window that has waited
// longest for that code (a window may wait several times for one code).
#include "SignalEventType.h"

class QObject;

namespace redpackets {

void expect(SignalEventType code, const QObject* who);
// True (and the wait ends) when `who` is the first waiting for `code`.
bool claim(SignalEventType code, const QObject* who);
// Ends every wait of `who`; windows call it when they go.
void forget(const QObject* who);

} // namespace redpackets
