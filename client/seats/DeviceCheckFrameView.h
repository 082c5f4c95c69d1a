#pragma once
// Installs the seats' frame view (CImageWidget) as the preview of the device check's camera test.
// Called once from main().
namespace DeviceCheckFrameView {
void install();
}
