#pragma once
// Hands the seats and the on-stage gate the video PK's state, the coin red packet and the praise
// picker (SeatServices); the program calls it once at start-up.
namespace ActivitiesSeatServices {
void install();
}
