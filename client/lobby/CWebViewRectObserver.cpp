/*
 * Gives observers a do-nothing reaction to lobby window changes.
 */
#include "CWebViewRectObserver.h"

CWebViewRectObserver::~CWebViewRectObserver() = default;

void CWebViewRectObserver::yavwebViewChangeRect(const QRect&) {}
