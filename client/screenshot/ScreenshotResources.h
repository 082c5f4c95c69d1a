#pragma once
// Registers the viewer's images once; a static library's resources need it.
void initScreenshotResources();
