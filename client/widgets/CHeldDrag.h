#pragma once
// Runs a QDrag whose source survives the drag's loop. QDrag::exec runs a nested event loop, in
// which a deferred delete posted meanwhile (a window released on a room event or a quit) would
// free the source and its ancestors while the caller's frame still uses them. While the drag runs,
// such a delete of the source or of one of its ancestors is held back and ends the drag; once the
// loop has returned it is posted again, so the objects go right after their caller's frame.
#include <QObject>
#include <QPointer>
#include <QVector>

class QDrag;

class CHeldDrag : public QObject
{
public:
    // The drag's source is its parent object; the drag is deleted by Qt afterwards, as with exec.
    static Qt::DropAction exec(QDrag* drag, Qt::DropActions actions);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CHeldDrag() = default;

    QVector<QPointer<QObject>> m_watched;
    QVector<QPointer<QObject>> m_held;
};
