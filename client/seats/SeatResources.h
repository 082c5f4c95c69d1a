#pragma once
// Registers the seats' pictures (":res/images/praise.png" and the rest); safe to call often.
void initSeatResources();
