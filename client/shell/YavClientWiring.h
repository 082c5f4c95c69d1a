#pragma once
// The program's hooks: where a library leaves a call to a library above it, which installs it at
// start-up from the install function that main() calls. One table (YavClientWiring.cpp) names
// every hook of the shell and of the libraries below it, with the library that installs it; a
// library above the shell that leaves hooks of its own declares them from its install function.
// The controller logs one line at start-up naming the hooks still unset: those of the libraries
// not built yet. GUI thread only.
#include <QString>
#include <QStringList>

#include <functional>

namespace YavClientWiring {

// Adds a hook of a library above the shell, installed by library `owner`; `isSet` tells whether
// it is installed. A name declared twice keeps its first entry.
void declare(const QString& name, const QString& owner, std::function<bool()> isSet);

// The hooks nothing installed, in table order, the declared ones last: "<name> (<owner>)".
QStringList unsetHooks();

// Logs "wiring: unset hooks: " and the unset hooks separated by ", " ("none" when all are set).
void logUnsetHooks();

} // namespace YavClientWiring
