#pragma once
// The capture overlay: the frozen, dimmed desktop in which the user selects an area. Reports 0
// (confirmed) or -1 (cancelled) through sig_close; getCapturePix() is the selected area.
#include <QImage>
#include <QPixmap>
#include <QWidget>

class CYQScrawlBar;
class ScreenJudge;

class CYQScreenShot : public QWidget
{
    Q_OBJECT
public:
    explicit CYQScreenShot(QWidget* parent = nullptr);
    ~CYQScreenShot() override;

    QPixmap getCapturePix() const;

    // State as the overlay's owner and its tests see it; the judge is null after a failed grab.
    const ScreenJudge* judge() const { return m_judge; }
    CYQScrawlBar* bar() const { return m_bar; }
    bool isSelected() const { return m_selected; }
    bool isMagnifierOn() const { return m_magnifierOn; }
    int dragMode() const { return m_dragMode; }

signals:
    void sig_close(int code);

public slots:
    void onDealScrawl(int id);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Esc's way out, and a close from outside: the capture ends with nothing taken.
    void cancelCapture();
    void paintRubberBand(QPainter& painter);
    void paintSelection(QPainter& painter);
    void paintGripsAndSize(QPainter& painter);
    void paintMagnifier(QPainter& painter);
    void placeBar();
    void setDragCursor(int mode);

    ScreenJudge* m_judge = nullptr;
    double m_ratio = 1.0;
    int m_desktopWidth = 0;
    int m_desktopHeight = 0;
    QPixmap m_capture;
    QImage m_dimmed;
    QPixmap m_dimmedPix;
    bool m_drawing = false;
    bool m_magnifierOn = true;
    QPoint m_cursorPos;
    QPixmap m_selectionPix; // the 20 x 20 device pixels the magnifier enlarges
    QRect m_zoomSource, m_zoomSizeLine, m_zoomColourLine, m_sizeText;
    bool m_selected = false;
    QPoint m_gripPoint;
    QPoint m_dragAnchor;
    int m_dragMode = 9;
    bool m_waiting = true;
    CYQScrawlBar* m_bar = nullptr;
};
