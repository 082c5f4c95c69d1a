#pragma once
// Hands the seats the self-study room's state (SeatServices) and the feature hub the group
// room's (UifeaturesHooks); the program calls it once at start-up.
namespace RoomsSeatServices {
void install();
}
