#pragma once

#include <QRect>

/// A floating tool that keeps inside the courseware area or beside the lobby window.
class CWebViewRectObserver
{
public:
    virtual ~CWebViewRectObserver();
    /// The courseware area changed (global coordinates).
    virtual void coursewareChangeRect(const QRect& rect) = 0;
    /// The lobby window's area changed (global coordinates); most observers ignore it.
    virtual void yavwebViewChangeRect(const QRect& rect);
};
