#pragma once
// Messages of the courseware players to the pages of the current classroom window (the
// classroom or the recording room), through its signal of that name. Without such a window
// nothing is sent.
#include <QString>
#include <QVariantMap>

namespace playerpage {

// The compact JSON text of `values` (keys in alphabetical order).
QString compactJson(const QVariantMap& values);
// Emits the window's `signal` ("sigSendJsMessageToWebView(QString,QString)" and the like) with
// `method` and `json`; false when there is no such window.
bool sendToClassroomWindow(const char* signal, const QString& method, const QString& json);
// "PLAYER_EVENT" {"close": "true", "mediaId": id}: a courseware player closed.
void sendCloseYqlMediaToJs(const QString& mediaId);

} // namespace playerpage
