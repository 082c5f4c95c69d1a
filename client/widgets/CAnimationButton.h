#pragma once
// A push button drawn from a rendered rounded image with text, pulsing between two rectangles
// and showing a dark tip above itself while visible (the start-lesson button).
#include <QImage>
#include <QPointer>
#include <QPushButton>

#include "CTipsWidget.h"

class QPropertyAnimation;
class QSequentialAnimationGroup;

class CAnimationButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(int fontSize READ fontSize WRITE setFontSize)
public:
    explicit CAnimationButton(QWidget* parent = nullptr);

    void createContent(const QSize& size, const QColor& background, int radius, const QString& text, int pixelSize,
                       const QColor& textColor);
    QImage contentImage() const { return m_content; }
    // The two integers are the content's pixel size and a larger one; the pulse does not use them.
    void startAnimation(const QRect& from, const QRect& to, int, int);
    void stopAnimation();
    QPropertyAnimation* createPropertyAnimation(const QRect& from, const QRect& to);
    QSequentialAnimationGroup* animationGroup() const { return m_group; }
    void setToolTipText(const QString& text);
    void showToolTip(const QRect& rect);
    void hideToolTip();
    CTipsWidget* tip() const { return m_tip; }
    int fontSize() const { return m_fontSize; }
    void setFontSize(int size);
    void setStyleSheetString(const QString& sheet);

public slots:
    void onAnimationGroupFinished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void applyStyleSheet();

    QSequentialAnimationGroup* m_group = nullptr;
    QString m_tipText;
    QPointer<CTipsWidget> m_tip;
    QImage m_content;
    QString m_styleTemplate;
    int m_fontSize = 16;
};
