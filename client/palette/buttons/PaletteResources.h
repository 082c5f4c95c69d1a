#pragma once
// Registers the palette's pictures (":/res/images/..."); later calls do nothing.
void initPaletteResources();
