#pragma once
// Connects the classroom's media calls and the micro-lecture player's study-room questions to
// the player manager and the self-study room; the program calls install() at start-up.
namespace ClassroomPlayerServices {
void install();
}
