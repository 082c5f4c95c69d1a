/*
 * Paints a button from an image drawn in advance and can move it back and forth between two
 * rectangles until stopped. createContent renders the image, and paintEvent stretches it to the
 * button's current size, so the animation of the geometry needs no new rendering. A tip is shown
 * and hidden together with the button, not on hovering.
 */
#include "CAnimationButton.h"

#include "CWatchUpdateObject.h"
#include "WidgetFont.h"

#include <QPainter>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

CAnimationButton::CAnimationButton(QWidget* parent)
    : QPushButton(parent)
{
    auto* watcher = new CWatchUpdateObject(parent, this);
    watcher->addWatchObjectWithoutQtVersion(this);
}

void CAnimationButton::createContent(const QSize& size, const QColor& background, int radius, const QString& text,
                                     int pixelSize, const QColor& textColor)
{
    // An empty size drops the image, and paintEvent then goes back to the ordinary button look.
    if (size.isEmpty()) {
        m_content = QImage();
        update();
        return;
    }
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels; the fill also keeps the corners outside the rounded
    // rectangle transparent.
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(background);
        painter.drawRoundedRect(QRect(0, 0, size.width(), size.height()), radius, radius);
        QFont font(QStringLiteral(YQ_UI_FONT_FAMILY));
        // QFont does not accept a pixel size of 0 or less, hence the lower bound of 1.
        font.setPixelSize(qMax(1, pixelSize));
        font.setWeight(QFont::Medium);
        painter.setFont(font);
        painter.setPen(textColor);
        painter.drawText(QRect(0, 0, size.width(), size.height()), Qt::AlignCenter, text);
    }
    m_content = image;
    update();
}

void CAnimationButton::paintEvent(QPaintEvent* event)
{
    if (m_content.isNull()) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), m_content);
}

QPropertyAnimation* CAnimationButton::createPropertyAnimation(const QRect& from, const QRect& to)
{
    auto* animation = new QPropertyAnimation(this, "geometry", this);
    animation->setDuration(500);
    animation->setStartValue(from);
    animation->setEndValue(to);
    return animation;
}

void CAnimationButton::startAnimation(const QRect& from, const QRect& to, int, int)
{
    if (!m_group) {
        m_group = new QSequentialAnimationGroup(this);
        connect(m_group, &QAbstractAnimation::finished, this, &CAnimationButton::onAnimationGroupFinished);
        // One round goes there and back at 500 ms each way, so it takes one second and ends where
        // it began.
        m_group->addAnimation(createPropertyAnimation(from, to));
        m_group->addAnimation(createPropertyAnimation(to, from));
    }
    m_group->start();
}

void CAnimationButton::onAnimationGroupFinished()
{
    // Starting again at the end of each round makes the movement endless. A stop in mid-round does
    // not emit finished, so stopAnimation ends it and leaves the button where it is at that
    // moment.
    m_group->start();
}

void CAnimationButton::stopAnimation()
{
    if (m_group)
        m_group->stop();
}

void CAnimationButton::showEvent(QShowEvent* event)
{
    QPushButton::showEvent(event);
    showToolTip(rect());
}

void CAnimationButton::hideEvent(QHideEvent* event)
{
    QPushButton::hideEvent(event);
    hideToolTip();
}

void CAnimationButton::hideToolTip()
{
    if (m_tip)
        m_tip->hide();
}

void CAnimationButton::showToolTip(const QRect& rect)
{
    // The tip is created at the first showing, even without a text; until then setToolTipText only
    // stores the text.
    if (!m_tip) {
        m_tip = new CTipsWidget(this, true, QStringLiteral("#000000"), QStringLiteral("#FFFFFF"), 4, false);
        m_tip->setTextAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    }
    if (m_tipText.isEmpty())
        return;
    m_tip->setText(m_tipText);
    m_tip->show();
    // The rectangle is in the button's own coordinates; the tip goes centred above it with a gap
    // of 6 px. For a 100 px wide button at 200,300 on the screen, the anchor is 250,294, and a tip
    // of 60 x 24 moves to 220,270.
    const QPoint anchor = mapToGlobal(QPoint(rect.x() + rect.width() / 2, rect.y() - 6));
    m_tip->move(anchor.x() - m_tip->width() / 2, anchor.y() - m_tip->height());
}

void CAnimationButton::setToolTipText(const QString& text)
{
    m_tipText = text;
    if (m_tip)
        m_tip->setText(text);
}

void CAnimationButton::setFontSize(int size)
{
    m_fontSize = size;
    applyStyleSheet();
}

void CAnimationButton::setStyleSheetString(const QString& sheet)
{
    m_styleTemplate = sheet;
    applyStyleSheet();
}

void CAnimationButton::applyStyleSheet()
{
    // The replacement works on a copy, so the template keeps its marker for the next size: with
    // 16, "font-size:%1px" becomes "font-size:16px". Size and template can therefore be set in
    // either order.
    setStyleSheet(QString(m_styleTemplate).replace(QLatin1String("%1"), QString::number(m_fontSize)));
}
