#pragma once
// Log text of a message for the courseware page. An item's "data" may carry signed addresses:
// a "COURSE_EVENT" message is logged by its "id", "type" and "page" only, any other JSON object
// without its "data", and a text that is no JSON object by its length.
#include <QString>

QString paletteMessageLogText(const QString& eventType, const QString& message);
