#pragma once
// A label showing an icon that turns by 180 degrees in 10-degree steps every 10 ms.
#include <QLabel>
#include <QPixmap>

class CRotatableTool : public QObject
{
    Q_OBJECT
public:
    // Replaces the pixmap by itself turned about its centre; positive degrees turn it
    // counter-clockwise on screen.
    static void setPixMapRotate(QPixmap& pixmap, int degrees);
};

class CRotatableButton : public QLabel
{
    Q_OBJECT
public:
    explicit CRotatableButton(QWidget* parent = nullptr);
    ~CRotatableButton() override;

    void setIcon(const QString& path);
    void setIconSize(int width, int height);
    void setRotateUp(bool up) { m_rotateUp = up; }
    void startRotate();
    void destoryTimer();
    bool isRotating() const { return m_timerId != 0; }
    int currentAngle() const { return m_angle; }

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    QPixmap m_icon;
    int m_iconWidth = 0;
    int m_iconHeight = 0;
    int m_timerId = 0;
    bool m_rotateUp = false;
    int m_angle = 0;
};
