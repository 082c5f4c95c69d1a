#pragma once
// Vertical scroll container with the client's thin scroll bars; owners put their items on
// contentWidget (through contentLayout or with absolute geometry).
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

class CScrollWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CScrollWidget(QWidget* parent);

    QWidget* contentWidget = nullptr;
    QVBoxLayout* contentLayout = nullptr;
    QScrollArea* scrollArea = nullptr;
};
