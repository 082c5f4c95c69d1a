#pragma once
// The activities' sound and pictures live in a static library, whose resources are registered on
// first use.
void initActivitiesResources();
