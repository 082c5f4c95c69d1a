#pragma once
// Read before every test source (yq_add_test): the Qt Test waits for a condition without a time
// of their own wait 20 s, not 5. The suite runs beside a sanitizer build on a loaded machine, where
// a window, a room answer or a reply can take longer than 5 s; a wait that holds returns as soon
// as its condition does, so only a failing one takes longer.
#if defined(__cplusplus) && __has_include(<QtTest/qtestcase.h>)
#include <QtTest/qtestcase.h>

#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT((expr), 20000)
#define QTRY_VERIFY2(expr, messageExpression) QTRY_VERIFY2_WITH_TIMEOUT((expr), (messageExpression), 20000)
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT((expr), expected, 20000)
#endif
