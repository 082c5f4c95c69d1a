#pragma once
// Shared behaviour of the players' sliders: a click beside the handle jumps to the clicked
// place, and a dark tip above the handle follows it while hovered or dragged.
#include <QPointer>
#include <QSlider>

#include "CTipsWidget.h"

class CTipSlider : public QSlider
{
    Q_OBJECT
public:
    explicit CTipSlider(QWidget* parent = nullptr);

    QRect sliderRect() const;
    bool sliderIsPressed() const { return m_pressed; }
    void hideTimeTips();
    void showTimeTips(const QRect& handleRect);
    CTipsWidget* timeTip() const { return m_tip; }
    // The value a left press at this local position moves to.
    int valueAt(const QPoint& pos) const;

protected:
    virtual QString tipText() const = 0;
    virtual void notifyPressed() {}
    virtual void notifyReleased() {}

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QPointer<CTipsWidget> m_tip;
    bool m_pressed = false;
};
