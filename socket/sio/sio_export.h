#pragma once
// Symbols of the socket.io layer that the room-socket shared library exports. The layer is built
// as a static library linked whole into that library; the library defines YQYAVSOCKET_LIBRARY.
#include <QtCore/qglobal.h>

#ifndef YQYAVSOCKET_EXPORT
#  if defined(YQYAVSOCKET_LIBRARY)
#    define YQYAVSOCKET_EXPORT Q_DECL_EXPORT
#  else
#    define YQYAVSOCKET_EXPORT Q_DECL_IMPORT
#  endif
#endif
