#pragma once
// Installs what the shell and the lobby reach of the device check: the USB tablet's open,
// close and settings reload, and the pre-class check window. Called once from main().
namespace DeviceCheckSetup {
void install();
}
