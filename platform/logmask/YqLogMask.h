#pragma once

#include <string>

// Masks secrets in log text: the user information of every URL ("rtmp://user:password@host"
// becomes "rtmp://********@host") and the stream key in use wherever it appears. Thread-safe.
namespace YqLogMask {

constexpr const char* kMask = "********";

// Every "<scheme>://<user information>@" in the text has its user information masked.
std::string maskUserInfo(std::string text);

// The stream key in use; an empty one clears it.
void setSecret(const std::string& key);
// The push address in use: its stream key (the text after its last '/') and the user name and
// password of its user information are masked wherever they appear from now on (the engine
// also writes them apart from the address). An empty address clears all three.
void setPushAddress(const std::string& url);

// User information of URLs, then the secrets set above. A secret shorter than 4 characters
// would mask ordinary words: it is masked by position only (in the URL lines).
std::string maskSecrets(std::string text);

} // namespace YqLogMask
