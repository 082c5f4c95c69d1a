#pragma once
// The floating goods button on the courseware's left edge: a picture that pulses for attention
// and toggles the goods box when pressed.
#include <QImage>
#include <QPointer>
#include <QSequentialAnimationGroup>
#include <QWidget>

class QPropertyAnimation;

class CSpuToolWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double animationScale READ animationScale WRITE setAnimationScale)
public:
    explicit CSpuToolWidget(QWidget* parent = nullptr);

    double animationScale() const { return m_scale; }
    void setAnimationScale(double scale);
    void startAnimation(double a, double b);
    QPropertyAnimation* createPropertyAnimation(double start, double end);
    QSequentialAnimationGroup* animationGroup() const { return m_group.data(); }

signals:
    void sigSpuToolClicked();

public slots:
    void onSpuToolClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    QImage m_image;
    double m_scale = 1.0;
    QPointer<QSequentialAnimationGroup> m_group;
};
