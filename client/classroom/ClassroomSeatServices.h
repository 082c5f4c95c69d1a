#pragma once
// Hands the seats and the on-stage gate the classroom window's drag areas and centre tip
// (SeatServices); the program calls it once at start-up.
namespace ClassroomSeatServices {
void install();
}
