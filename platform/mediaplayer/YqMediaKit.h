#pragma once
// Test view of the media-player kit (a layer of our own in place of the vendor's kit): every
// call a player was asked, in order, as "name(arguments)" (queries are left out), and the number
// of players made and not yet released.
#include <string>
#include <vector>

namespace YqMediaKit {

std::vector<std::string> calls();
void clearCalls();
int countCalls(const std::string& prefix);
int livePlayers();

} // namespace YqMediaKit
