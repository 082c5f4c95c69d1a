#pragma once
// Circular progress indicator painted by hand: outer ring, growing arc, end dot, centred text.
#include <QColor>
#include <QPoint>
#include <QWidget>

class CRoundProgressBar : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(float fValue READ value WRITE setValue)
public:
    explicit CRoundProgressBar(QWidget* parent = nullptr);

    void init(int startAngle, bool clockwise);
    void setValueRange(float a, float b);
    void setValue(float value);
    float value() const { return m_value; }
    void setOuterBarWidth(float width);
    void setInnerBarWidth(float width);
    void setDotWidth(float width);
    void setOuterCircleColor(const QColor& colour) { m_outerColor = colour; }
    void setInnerCircleColor(const QColor& colour) { m_arcColor = colour; }
    void setDotColor(const QColor& colour) { m_dotColor = colour; }
    void setTextColor(const QColor& colour) { m_textColor = colour; }
    void setText(const QString& text) { m_text = text; }
    void setDotVisible(bool visible) { m_dotVisible = visible; }
    void setProgressTextVisible(bool visible) { m_percentVisible = visible; }
    void setOutBarVisible(bool visible) { m_outerVisible = visible; }
    void setTextFontSize(int size) { m_textPixelSize = size; }
    void setTextFontWeight(int weight) { m_textWeight = weight; }

    // What the next paint draws: the ring square, the text, the arc span in 1/16 degree and the dot.
    QRect ringRect() const { return QRect(m_offset, m_offset, m_diameter, m_diameter); }
    QString shownText() const;
    int arcSpan16() const;
    QPoint dotPoint() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Fraction of the range covered by the value, 0 to 1 (0 for an empty range).
    double fraction() const;

    int m_startAngle = 90;
    bool m_clockwise = true;
    float m_value = 0;
    float m_maximum = 100;
    float m_minimum = 0;
    int m_offset = 0;
    int m_diameter = 0;
    float m_outerWidth = 1;
    float m_arcWidth = 1;
    float m_dotWidth = 1;
    QColor m_outerColor;
    QColor m_arcColor;
    QColor m_dotColor;
    QColor m_textColor;
    bool m_dotVisible = false;
    bool m_percentVisible = true;
    bool m_outerVisible = true;
    int m_textPixelSize = 8;
    int m_textWeight = 50;
    QString m_text;
};
