#pragma once
// A label that draws the frames of its movie with smooth scaling.
#include <QLabel>

class CSmoothImageLabel : public QLabel
{
    Q_OBJECT
public:
    explicit CSmoothImageLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
