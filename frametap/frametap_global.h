#pragma once

// The one export macro of libframeTap: everything else in the library stays hidden.
#if defined(FRAMETAP_LIBRARY)
#define FRAMETAP_EXPORT __attribute__((visibility("default")))
#else
#define FRAMETAP_EXPORT
#endif
