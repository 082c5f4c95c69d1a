#pragma once
// The device test's tablet page: the user proves the pen works by pressing the button and writing
// on the board with it. It has no link to the tablet code.
#include <QWidget>

class CDrawingBoardWidget;
class QPushButton;

class FormTabletDetect : public QWidget
{
    Q_OBJECT
public:
    explicit FormTabletDetect(QWidget* parent = nullptr);

    // Button off, board empty.
    void clear();
    QPushButton* button() const { return m_button; }
    CDrawingBoardWidget* board() const { return m_board; }

private:
    QPushButton* m_button = nullptr;
    CDrawingBoardWidget* m_board = nullptr;
};
