#pragma once
// The placeholder of an empty answer list: a picture over "No answer record".
#include <QWidget>

class QLabel;

class CEmptyRecordTip : public QWidget
{
    Q_OBJECT
public:
    explicit CEmptyRecordTip(QWidget* parent = nullptr);

private:
    QLabel* m_image = nullptr;
    QLabel* m_text = nullptr;
};
