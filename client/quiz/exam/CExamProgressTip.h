#pragma once
// A capsule over the paper list telling that an exam is running and no paper can be set.
#include <QWidget>

class CExamProgressTip : public QWidget
{
    Q_OBJECT
public:
    explicit CExamProgressTip(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
