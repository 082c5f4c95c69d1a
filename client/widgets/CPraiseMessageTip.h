#pragma once
// Dark floating tip placed against a widget by an alignment and an offset; closes after 3 s.
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLabel;

class CPraiseMessageTip : public QWidget
{
    Q_OBJECT
public:
    explicit CPraiseMessageTip(QWidget* parent = nullptr);

    // Creates a tip bound to mapWidget's window, shows it and returns it (it deletes itself).
    static CPraiseMessageTip* showText(const QString& text, QWidget* mapWidget, Qt::Alignment alignment, const QPoint& offset);

    void setShowText(const QString& text);
    QString shownText() const;
    void setMapWidget(QWidget* widget) { m_mapWidget = widget; }
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment; }
    void setOffsetPos(const QPoint& offset) { m_offset = offset; }
    void showMessageTip();
    void updateMovePos();
    // Where updateMovePos puts a tip of this size.
    QPoint targetPos(const QSize& tipSize) const;

public slots:
    void onCountTimerTimeout();

private:
    QWidget* m_background = nullptr;
    QLabel* m_label = nullptr;
    QTimer m_countTimer;
    QPointer<QWidget> m_mapWidget;
    QPoint m_offset;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignTop;
};
