#pragma once
// Translucent dark cover over a window while a dialog of the widget library is open above it.
// Closed from outside (the window manager), the cover passes the close on to its dialog.
#include <QColor>
#include <QPointer>
#include <QWidget>

class CMaskWidget : public QWidget
{
    Q_OBJECT
public:
    CMaskWidget(QWidget* parent, int kind = 0);

    void setMaskColor(const QColor& colour, double opacity);
    QColor maskColor() const { return m_color; }
    void installWidget(QWidget* widget);
    QWidget* coveredWidget() const { return m_widget; }
    void setMaskGeometry(const QRect& rect);
    void resetMaskGeometryByParent();
    int kind() const { return m_kind; }
    // The classroom window when it is open, else the parent, else the active window.
    QWidget* referenceWindow() const;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int m_kind = 0;
    QPointer<QWidget> m_widget;
    QColor m_color = Qt::black;
    QRect m_maskRect;
};
