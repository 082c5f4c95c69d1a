#pragma once
// Faint veil over the seat row and the courseware while a student head is dragged: a drop in the
// seat row asks for a seat, a drop lower down for the user's video on the wall at the drop point.
#include <QWidget>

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
