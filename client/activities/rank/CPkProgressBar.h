#pragma once
// A pill-shaped progress bar in two colours; with the dynamic property "color_strip" true it is
// taller and carries light diagonal stripes.
#include <QColor>
#include <QProgressBar>

class CPkProgressBar : public QProgressBar
{
    Q_OBJECT
    Q_PROPERTY(QColor m_progressColor READ progressColor WRITE setProgressColor)
    Q_PROPERTY(QColor m_backgroundColor READ backgroundColor WRITE setBackgroundColor)
public:
    explicit CPkProgressBar(QWidget* parent = nullptr);

    QColor progressColor() const { return m_progressColor; }
    void setProgressColor(const QColor& colour);
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& colour);

    // The filled width for the current size and value.
    int progressWidth() const;
    bool isStriped() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_progressColor = QColor(0x85, 0x67, 0xFF);
    QColor m_backgroundColor = QColor(0x28, 0x28, 0x28);
};
