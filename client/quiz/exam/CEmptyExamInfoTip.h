#pragma once
// The empty-state tip of the exam pages: a picture above a line of text. Its owner sets the
// dynamic property "isTrans" (true: no background of its own).
#include <QWidget>

class QLabel;

class CEmptyExamInfoTip : public QWidget
{
    Q_OBJECT
public:
    explicit CEmptyExamInfoTip(QWidget* parent = nullptr);

    void setTipText(const QString& text);
    QString tipText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_image = nullptr;
    QLabel* m_text = nullptr;
};
