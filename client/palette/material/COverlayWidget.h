#pragma once
// A push button that always covers its parent widget, following the parent's moves and resizes
// and moving with it to a new parent.
#include <QPushButton>
#include <QRect>

class COverlayWidget : public QPushButton
{
    Q_OBJECT
public:
    explicit COverlayWidget(QWidget* parent = nullptr);
    ~COverlayWidget() override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The parent's own rectangle; empty without a parent.
    virtual QRect overlayGeometry() const;
};
