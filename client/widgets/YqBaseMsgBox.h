#pragma once
// Frameless rounded confirm box with a shadow, a close button and two pill buttons, optionally on
// a mask over the window behind it. Subclasses put their content on mainWidget and override the
// three virtual slots to decide whether the box closes. Deletes itself when closed. Closed from
// outside (the window manager), it takes its close button, else its cancel (left) button, else
// its only button; a box whose first shown button is disabled stays. GUI thread only.
#include <QPoint>
#include <QSize>
#include <QWidget>

class QColor;
class QPushButton;

class YqBaseMsgBox : public QWidget
{
    Q_OBJECT
public:
    YqBaseMsgBox(int width, int height, QWidget* parent, bool withMask, int maskKind, bool dark);

    void setCanMove(bool canMove);
    bool canMove() const { return m_canMove; }
    bool hasMask() const { return m_hasMask; }
    // Forwards to the mask when the box sits on one; otherwise nothing.
    void setMaskColor(const QColor& color, double opacity);
    // Shows and activates the box (hides QWidget::show).
    void show();
    void setLeftBtText(const QString& text);
    void setRightBtText(const QString& text);
    void hideCloseBt();
    void hideLeftBt();
    void hideRightBt();

    QWidget* panel() const { return mainWidget; }
    QPushButton* closeBt() const { return closeButton; }
    QPushButton* leftBt() const { return leftButton; }
    QPushButton* rightBt() const { return rightButton; }

    // Top-left corner for a panel of width x height: centred on parent, or on the screen when
    // there is no parent or the box would leave the screen. screen is the available area of the
    // parent's screen, with its origin (a screen right of another, or under a top panel, does not
    // start at 0, 0).
    static QPoint placement(int width, int height, const QWidget* parent, const QRect& screen);
    // Available size of the first screen; 1920 x 1080 when no screen is reported.
    static QSize firstScreenSize();
    // Available area of the first screen; 0, 0, 1920 x 1080 when no screen is reported.
    static QRect firstScreenArea();

public slots:
    virtual void onCloseWindow();
    virtual void onBtLeftClicked();
    virtual void onBtRightClicked();

signals:
    void sigCloseClicked();
    void sigBtLeftClicked();
    void sigBtRightClicked();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

    QWidget* mainWidget = nullptr;
    QPushButton* closeButton = nullptr;
    QPushButton* rightButton = nullptr;
    QPushButton* leftButton = nullptr;

private:
    bool m_canMove = false;
    bool m_hasMask = false;
    QPoint m_pressOffset = QPoint(0, -1);
    bool m_pressed = false;
    int m_dragAreaHeight = 40;
};
