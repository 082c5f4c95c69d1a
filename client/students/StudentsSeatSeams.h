#pragma once
// Installs what the seats library needs of the roster: the voice panel's head tiles and the
// roster's hover tools (RealTimeVoiceSeams). main() calls it once at start-up.
namespace StudentsSeatSeams {
void install();
}
