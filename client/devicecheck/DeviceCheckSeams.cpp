/*
 * Holds the shared hooks, which stay empty until installed.
 */
#include "DeviceCheckSeams.h"

DeviceCheckSeams& DeviceCheckSeams::instance()
{
    static DeviceCheckSeams seams;
    return seams;
}
