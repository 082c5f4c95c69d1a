#pragma once
// A label that shortens its text to its own width in a chosen elide mode, also over several
// word-wrapped lines, and shows the full text as a tool tip on hover.
#include <QLabel>

class QTimer;

class CAutoElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit CAutoElidedLabel(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString fullText() const { return m_fullText; }
    void setElideMode(Qt::TextElideMode mode);
    void setElidedText();
    QSize sizeHint() const override;

public slots:
    void showToolTip();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString multiLineElided(int availableWidth, int lineCount) const;

    Qt::TextElideMode m_elideMode = Qt::ElideRight;
    QString m_fullText;
    QTimer* m_hoverTimer = nullptr;
};
