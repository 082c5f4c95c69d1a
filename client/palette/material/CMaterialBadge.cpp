#include "CMaterialBadge.h"

#include "CMaterialBadgePrivate.h"
#include "CMaterialStyle.h"

#include <QPainter>

namespace {
constexpr int kDefaultSide = 14;
}

CMaterialBadge::CMaterialBadge(QWidget* parent) : COverlayWidget(parent), d_ptr(new CMaterialBadgePrivate)
{
    init();
}

CMaterialBadge::CMaterialBadge(const QIcon& icon, QWidget* parent)
    : COverlayWidget(parent), d_ptr(new CMaterialBadgePrivate)
{
    init();
    setIcon(icon);
}

CMaterialBadge::CMaterialBadge(const QString& text, QWidget* parent)
    : COverlayWidget(parent), d_ptr(new CMaterialBadgePrivate)
{
    init();
    setText(text);
}

CMaterialBadge::~CMaterialBadge()
{
    delete d_ptr;
}

void CMaterialBadge::init()
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont badgeFont(font());
    badgeFont.setPointSizeF(10);
    badgeFont.setStyleName(QStringLiteral("Bold"));
    setFont(badgeFont);
}

void CMaterialBadge::setUseThemeColors(bool value)
{
    if (d_ptr->useThemeColors == value)
        return;
    d_ptr->useThemeColors = value;
    update();
}

bool CMaterialBadge::useThemeColors() const
{
    return d_ptr->useThemeColors;
}

void CMaterialBadge::setTextColor(const QColor& color)
{
    d_ptr->textColor = color;
    d_ptr->useThemeColors = false;
    update();
}

QColor CMaterialBadge::textColor() const
{
    if (d_ptr->useThemeColors || !d_ptr->textColor.isValid())
        return CMaterialStyle::instance().themeColor(QStringLiteral("canvas"));
    return d_ptr->textColor;
}

void CMaterialBadge::setBackgroundColor(const QColor& color)
{
    d_ptr->backgroundColor = color;
    d_ptr->useThemeColors = false;
    update();
}

QColor CMaterialBadge::backgroundColor() const
{
    if (d_ptr->useThemeColors || !d_ptr->backgroundColor.isValid())
        return CMaterialStyle::instance().themeColor(QStringLiteral("accent1"));
    return d_ptr->backgroundColor;
}

void CMaterialBadge::setRelativePosition(const QPointF& pos)
{
    setRelativePosition(pos.x(), pos.y());
}

void CMaterialBadge::setRelativePosition(qreal x, qreal y)
{
    d_ptr->x = x;
    d_ptr->y = y;
    update();
}

QPointF CMaterialBadge::relativePosition() const
{
    return QPointF(d_ptr->x, d_ptr->y);
}

void CMaterialBadge::setRelativeXPosition(qreal x)
{
    d_ptr->x = x;
    update();
}

qreal CMaterialBadge::relativeXPosition() const
{
    return d_ptr->x;
}

void CMaterialBadge::setRelativeYPosition(qreal y)
{
    d_ptr->y = y;
    update();
}

qreal CMaterialBadge::relativeYPosition() const
{
    return d_ptr->y;
}

void CMaterialBadge::setWidthHint(const int& hint)
{
    d_ptr->widthHint = hint;
}

int CMaterialBadge::widthHint() const
{
    return d_ptr->widthHint;
}

void CMaterialBadge::setHeightHint(const int& hint)
{
    d_ptr->heightHint = hint;
}

int CMaterialBadge::heightHint() const
{
    return d_ptr->heightHint;
}

int CMaterialBadge::getDiameter() const
{
    return d_ptr->widthHint ? d_ptr->widthHint : kDefaultSide;
}

int CMaterialBadge::getHeight() const
{
    return d_ptr->heightHint ? d_ptr->heightHint : kDefaultSide;
}

void CMaterialBadge::setText(const QString& text)
{
    d_ptr->text = text;
    d_ptr->icon = QIcon();
    update();
}

QString CMaterialBadge::text() const
{
    return d_ptr->text;
}

void CMaterialBadge::setIcon(const QIcon& icon)
{
    d_ptr->icon = icon;
    update();
}

QIcon CMaterialBadge::icon() const
{
    return d_ptr->icon;
}

QSize CMaterialBadge::sizeHint() const
{
    const int side = getDiameter();
    return QSize(side, side);
}

void CMaterialBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform
                           | QPainter::Antialiasing);
    painter.translate(d_ptr->x, d_ptr->y);

    // The circle itself is never visible: its brush is fully transparent.
    QColor circle = backgroundColor();
    circle.setAlpha(0);
    painter.setBrush(QBrush(circle, Qt::SolidPattern));
    painter.setPen(Qt::NoPen);

    const int w = getDiameter();
    const int h = getHeight();
    const QRectF r((width() - w) / 2.0, (height() - h) / 2.0, w, h);
    painter.drawEllipse(r);

    if (d_ptr->icon.isNull()) {
        painter.setPen(textColor());
        painter.setBrush(Qt::NoBrush);
        painter.drawText(r.translated(0, -0.5), Qt::AlignCenter, d_ptr->text);
        return;
    }
    const QPixmap pixmap = d_ptr->icon.pixmap(w, h);
    painter.drawPixmap(r.toRect(), pixmap);
}
