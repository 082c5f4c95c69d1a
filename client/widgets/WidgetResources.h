#pragma once
// The widgets' pictures live in a static library, whose resources are registered on first use.
void initWidgetResources();
