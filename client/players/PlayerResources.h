#pragma once
// The players' pictures live in a static library, whose resources are registered on first use.
void initPlayerResources();
