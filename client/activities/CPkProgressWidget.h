#pragma once
// The PK progress bar between the two sides. Least form: the two shares it shows.
#include <QWidget>

class CPkProgressWidget : public QWidget
{
    Q_OBJECT
public:
    CPkProgressWidget(int width, int height, QWidget* parent);

    void setProgress(int left, int right);
    int leftValue() const { return m_left; }
    int rightValue() const { return m_right; }

private:
    int m_left = 0;
    int m_right = 0;
};
