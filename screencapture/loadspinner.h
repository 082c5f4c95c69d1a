/*
 * Declares a square busy indicator whose arc advances one step for each call of rotate().
 */
#pragma once

#include "yqscreenshot_global.h"

#include <QWidget>

class QTimer;

/// An animated busy arc.
class YQSCREENSHOT_EXPORT LoadSpinner : public QWidget
{
    Q_OBJECT
public:
    explicit LoadSpinner(QWidget *parent = nullptr);

    void setColor(const QColor &c);
    void setWidth(int w);
    void setHeight(int h);
    void start();
    void stop();

    int startAngle() const { return m_startAngle; }
    int span() const { return m_span; }
    bool isRunning() const;

public slots:
    void rotate();

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void updateFrame();

    QColor m_color;
    // Child of the widget, which frees it; isRunning() reports its state.
    QTimer *m_timer;
    int m_startAngle = 0;
    // Arc length in degrees; m_growing tells whether the next step adds or subtracts.
    int m_span = 0;
    bool m_growing = true;
    QRect m_frame;
};
