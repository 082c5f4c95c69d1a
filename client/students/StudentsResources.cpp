/*
 * Registers the pictures compiled into the library.
 */
#include "StudentsResources.h"

#include "SeatResources.h"

#include <QtGlobal>

static void registerStudentsResources()
{
    Q_INIT_RESOURCE(students_res);
}

void initStudentsResources()
{
    // A static initialiser runs once, so repeated calls skip the registration.
    static const bool registered = (registerStudentsResources(), true);
    Q_UNUSED(registered)
    initSeatResources();
}
