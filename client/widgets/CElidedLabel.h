#pragma once
// A label that cuts its text at the right with an ellipsis to fit its width minus a reserve,
// and shows the full text on hover (tool tip, or a dark bubble only when shortened).
#include <QLabel>
#include <QPointer>

#include "CTipsWidget.h"
class QTimer;

class CElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit CElidedLabel(QWidget* parent = nullptr);
    ~CElidedLabel() override;

    void setText(const QString& text);
    void setTextFont(QFont font);
    void setElideWidth(int width) { m_elideWidth = width; }
    void setPaddingLeft(int padding) { m_paddingLeft = padding; }
    void setShowPopupToolTipAsNeeded(bool bubble) { m_bubbleMode = bubble; }

    // The text painted in place of the full one; empty when the full text fits.
    QString elidedText() const { return m_elidedText; }
    QString toolTipText() const { return m_toolTipText; }
    CTipsWidget* tipBubble() const { return m_bubble; }
    bool checkNeedElided() const;

public slots:
    void showToolTip();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void checkElidedText();

    bool m_bubbleMode = false;
    int m_paddingLeft = 0;
    int m_elideWidth = 10;
    int m_cachedWidth = 0;
    int m_cachedHeight = 0;
    QString m_elidedText;
    QString m_toolTipText;
    QPointer<CTipsWidget> m_bubble;
    QTimer* m_hoverTimer = nullptr;
};
