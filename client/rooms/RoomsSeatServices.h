#pragma once
// Hands the seats the self-study room's state (SeatServices); the program calls it once at
// start-up.
namespace RoomsSeatServices {
void install();
}
