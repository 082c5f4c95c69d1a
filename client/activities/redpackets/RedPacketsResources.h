#pragma once
// The red-packet windows' pictures live in a static library: registered on first use.
void initRedPacketsResources();
