#pragma once
// The PK's movies that are read from the data folder ("/apng/pkmovie.apng"): the program ships
// its own copy and writes it there when the file is missing or differs in size. GUI thread.
#include <QString>

namespace pkmovies {
// The data folder's path of @p relative, the shipped file installed on first use.
QString dataFile(const QString& relative);
} // namespace pkmovies
