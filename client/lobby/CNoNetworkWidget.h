#pragma once
// The no-network overlay, a frameless tool window over its owner: a white cover with a centred panel (picture, message, refresh button)
// and a close button at the top right. Dragging its top strip asks its owner to move. GUI thread.
#include <QPoint>
#include <QWidget>

class QLabel;
class QPushButton;

class CNoNetworkWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CNoNetworkWidget(QWidget* parent);

    void setMessageText(const QString& text);
    QString messageText() const;

signals:
    void sigRefresh();
    void sigClose();
    /// The overlay's wanted global top-left while its top strip is dragged.
    void sigPosChanged(QPoint pos);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    static constexpr int kDragStrip = 30;
    QWidget* m_panel = nullptr;
    QLabel* m_picture = nullptr;
    QLabel* m_message = nullptr;
    QPushButton* m_refresh = nullptr;
    QPushButton* m_close = nullptr;
    bool m_dragging = false;
    QPoint m_pressOffset;
};
