#pragma once
// Checkable flat button that shows a check-mark picture in its top-right corner while checked.
#include <QPoint>
#include <QPushButton>

class QLabel;

class CCheckMarkButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CCheckMarkButton(QWidget* parent);

    void setCheckMarkSize(int width, int height);
    // Distance of the mark from the right edge (x) and the top edge (y).
    void setCheckMarkRightTopMargin(const QPoint& margin);
    void moveMarkImage();
    void setCheckMarkImage(const QString& path, int radius);
    QLabel* markLabel() const { return m_markLabel; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void checkStateSet() override;
    void nextCheckState() override;

private:
    QLabel* m_markLabel = nullptr;
    QPoint m_rightTopMargin;
};
