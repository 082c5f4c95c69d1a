#pragma once
// A press that opens a box opens one: while the box is open, the press brings it forward instead
// of opening another (each with its own cover, each sending its own request).
#include <QString>

class QObject;
class QWidget;

namespace OpenBox {

// True when `box` is open (shown and not closed): it is raised, over its cover when it has one,
// and activated. False for no box, or one that closed.
bool bringForward(QWidget* box);

// The open box named `name` among `owner`'s descendants (a box over a cover is the cover's
// child), brought forward as above; false when none of that name is open.
bool bringForwardNamed(const QObject* owner, const QString& name);

} // namespace OpenBox
