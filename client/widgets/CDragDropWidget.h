#pragma once
// Faint veil over the seat row and the courseware while a student head is dragged: a drop in the
// seat row asks for a seat, a drop lower down for the user's video on the wall at the drop point.
// The requests go to the on-stage gate of the seats library, which installs HeadDropHooks at
// start-up; unset, a drop is logged and asks nothing.
#include "YavClientGlobal.h"

#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>

struct HeadDropHooks {
    std::function<void(YavClientGlobal::StepUpType type, const QString& userId, int groupSeq, const QRect& rect)> onTable;

    static HeadDropHooks& instance();
};

class CDragDropWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CDragDropWidget(QWidget* parent);

    // Gap around the seat row in the drop rule.
    static constexpr int kSeatSpacing = 8;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
