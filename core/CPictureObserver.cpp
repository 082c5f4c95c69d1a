/*
 * Defines just the constructor, passing on the parent, and the destructor.
 */
#include "CPictureObserver.h"

CPictureObserver::CPictureObserver(QObject* parent) : QObject(parent) {}

CPictureObserver::~CPictureObserver() = default;
