#pragma once
// Page tips: a web page asks for a tip over the classroom window (YavClientGlobal::toastMsgWebToQt);
// the tip is shown through the widget library's tip manager, above the shell's base layer.

namespace YavClientPageTips {

// Installs the page tip shower into YavClientGlobal; main() calls it at start-up.
void install();

} // namespace YavClientPageTips
