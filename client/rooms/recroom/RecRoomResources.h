#pragma once
// Registers the recording room's pictures and those of the common widgets; safe to call often.
void initRecRoomResources();
