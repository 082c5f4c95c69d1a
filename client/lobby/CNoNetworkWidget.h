#pragma once
// The no-network cover, an opaque frameless tool window over its owner: a centred panel (picture,
// message, "刷新重试") and a close button at the top right. A press in its top 40 pixels starts a
// drag that asks the owner to move. GUI thread.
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
    /// The cover's wanted global top-left while its top band is dragged.
    void sigPosChanged(QPoint pos);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPoint m_pressOffset = QPoint(0, -1);
    bool m_dragging = false;
    int m_dragBandHeight = 40;
    QPushButton* m_close = nullptr;
    QLabel* m_message = nullptr;
};
