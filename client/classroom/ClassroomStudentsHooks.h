#pragma once
// Installs the roster widgets' hooks: the group and self-study rooms, the video PK and the
// classroom window's chat-ban state. main() calls install() once at start-up.
namespace ClassroomStudentsHooks {

void install();

} // namespace ClassroomStudentsHooks
