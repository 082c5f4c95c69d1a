#pragma once
// Hands the video PK the classroom window's courseware panel, tool stacking, title bar, help
// button and the palette's red-packet dialog (PkWindowSeams); the program calls it once at
// start-up.
namespace ClassroomPkSeams {
void install();
}
