/*
 * Returns false for each native event, so Qt continues processing it.
 */
#include "globalshortcutfilter.h"

GlobalShortcutFilter::GlobalShortcutFilter(QObject *parent)
    : QObject(parent)
{
}

bool GlobalShortcutFilter::nativeEventFilter(const QByteArray &, void *, long *)
{
    return false;
}
