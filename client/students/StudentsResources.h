#pragma once
// Registers the roster's pictures (ranking medals and states, the hand-over tick) and the seats'
// ones it shows; safe to call often.
void initStudentsResources();
