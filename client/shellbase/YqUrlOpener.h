#pragma once
// Opens addresses in the desktop's browser. Only http and https addresses are ever handed on:
// the update service's addresses come from outside. Tests put a recorder in place of the
// desktop's URL handler. GUI thread only.
#include <QUrl>

#include <functional>

namespace YqUrlOpener {

// An absolute http or https address with a host.
bool isWebUrl(const QUrl& url);
// False, and nothing opened, for any other address; else what the handler answers.
bool open(const QUrl& url);
// Null restores the desktop's handler (QDesktopServices::openUrl).
void setHandler(std::function<bool(const QUrl&)> handler);

} // namespace YqUrlOpener
