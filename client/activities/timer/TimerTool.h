#pragma once
// The timer's minutes:seconds editor: four digit spinners (tens of minutes 0..5, minutes,
// tens of seconds 0..5, seconds), holding 0 to 3599 seconds.
#include <QVector>
#include <QWidget>

class QColor;
class TimerSpinBox;

class TimerTool : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxSeconds = 3599;

    explicit TimerTool(QWidget* parent = nullptr);

    // Seconds outside 0..3599 show the nearest end (00:00 or 59:59).
    void setTime(int seconds);
    int time() const;
    void setReadOnly(bool readOnly);
    void setTextColor(const QColor& colour);
    const QVector<TimerSpinBox*>& spinBoxes() const { return m_spinBoxes; }

signals:
    void sigTimeChanged();

private:
    QVector<TimerSpinBox*> m_spinBoxes;
};
