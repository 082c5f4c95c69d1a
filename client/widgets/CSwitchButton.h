/*
 * Keeps the logical state, m_on, apart from the thumb position, m_offset, so that the state can
 * change at once while the picture follows by timer. The setters only store their values and ask
 * for neither a repaint nor a new layout, so size, margin and colours are best set before the
 * widget is shown.
 */
#pragma once
// On/off switch painted by hand: a rounded track with a round thumb that slides 1 px every 10 ms.
#include <QColor>
#include <QTimer>
#include <QWidget>

class CSwitchButton : public QWidget
{
    Q_OBJECT
public:
    explicit CSwitchButton(QWidget* parent = nullptr);

    void setSwitchSize(double width, double height);
    void setSwitchWidth(double width) { m_trackWidth = width; }
    void setSwitchHeight(double height) { m_trackHeight = height; }
    void setSwitchMargin(double margin) { m_margin = margin; }
    void setBackgroundColor(const QColor& colour);
    void setCheckedBackground(const QColor& colour);
    void setDisabledBackground(const QColor& colour);
    void setThumbColor(const QColor& colour);
    void setCheckedThumbColor(const QColor& colour);
    void setDisabledThumbColor(const QColor& colour);
    // Emits nothing and starts no slide. The thumb takes its place from this state at a resize
    // event, such as the one that precedes the first show.
    void setToggle(bool on) { m_on = on; }
    bool isToggled() const { return m_on; }
    void setAutoSwitch(bool autoSwitch) { m_autoSwitch = autoSwitch; }
    void startSwitch();
    double thumbOffset() const { return m_offset; }
    bool isSliding() const { return m_timer.isActive(); }
    // Track and thumb colours for the current state.
    QColor currentTrackColor() const;
    QColor currentThumbColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void toggled(bool checked);

public slots:
    void onTimeout();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool m_on = false;
    bool m_autoSwitch = true;
    QColor m_background = QColor(40, 40, 40);
    // Equal to the off colour, as the two thumb colours are to each other, so by default only the
    // thumb's place tells on from off.
    QColor m_checkedBackground = QColor(40, 40, 40);
    QColor m_disabledBackground = QColor(0, 0, 0, 25);
    QColor m_thumb = QColor(127, 127, 127);
    QColor m_checkedThumb = QColor(127, 127, 127);
    QColor m_disabledThumb = QColor(0, 0, 0, 25);
    double m_offset = 0;
    // While width and height are zero the size hint is 2 x 2, the margins alone. The width has to
    // exceed the height, because their difference is the thumb's travel.
    double m_trackWidth = 0;
    double m_trackHeight = 0;
    double m_margin = 1.0;
    QTimer m_timer;
};
