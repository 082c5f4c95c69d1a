#pragma once
// Registers the group room's pictures and those it borrows from the seats, the exam and the
// common widgets; safe to call often.
void initGroupRoomResources();
