/*
 * Empties a layout by deleting its first item until none remain.
 */
#include "ClearLayout.h"

#include <QLayout>

void clearLayout(QLayout* layout)
{
    if (!layout)
        return;
    while (layout->count() > 0)
        delete layout->takeAt(0);
}
