/*
 * Combines a flat button that paints the count with a child button that shows the thumb. The count
 * is read at paint time.
 */
#include "CPriseBtn.h"

#include "CYqYavCore.h"
#include "SeatResources.h"
#include "WidgetFont.h"

#include <QPainter>

CPriseBtn::CPriseBtn(QWidget* parent, int count)
    : QPushButton(parent)
    , m_priseCnt(count)
{
    initSeatResources();
    const QSize p = parent ? parent->size() : QSize(49, 23);
    // The place is computed once from the parent's current size, so the parent must be sized
    // first: in a 160x90 parent the button lands at 111, 67.
    setGeometry(p.width() - 49, p.height() - 23, 49, 15);
    setFlat(true);
    setStyleSheet(QStringLiteral("QPushButton{background:transparent;border:none;}"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);

    m_badge = new QPushButton(this);
    m_badge->setGeometry(width() - 19, 0, 14, 14);
    // Clicks on the thumb fall through to this button. As a child the badge is disabled together
    // with it, which selects the disabled picture below.
    m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_badge->setFocusPolicy(Qt::NoFocus);
    QString badge = QStringLiteral("QPushButton{border:none;background:transparent;"
                                   "border-image:url(:res/images/praise.png);}");
    if (CYqYavCore::instance()->isSelfClassHolder())
        badge += QStringLiteral("QPushButton:disabled{border-image:url(:res/images/praise_disabled.png);}");
    m_badge->setStyleSheet(badge);
}

QString CPriseBtn::countText(int count)
{
    // Negative counts show as 0; 99 shows as is and 100 becomes "99+".
    return count < 100 ? QString::number(qMax(0, count)) : QStringLiteral("99+");
}

void CPriseBtn::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::white);
    QFont font(QStringLiteral(YQ_UI_FONT_FAMILY));
    font.setPixelSize(12);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, width() - 24, 14), Qt::AlignRight | Qt::AlignHCenter | Qt::AlignVCenter,
                     countText(m_priseCnt));
}
