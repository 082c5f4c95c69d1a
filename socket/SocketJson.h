#pragma once
// Compact JSON text of message trees for web pages: 64-bit integers stay exact and doubles keep
// every digit they need to read back unchanged.
#include "sio_message.h"

#include <QString>

namespace sioread {

// The compact JSON of an object or array message; an empty text for any other kind.
QString compactJson(const sio::message::ptr& message);

} // namespace sioread
