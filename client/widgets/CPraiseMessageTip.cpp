/*
 * Shows a short text in a frameless tool window placed against a widget, or against the first
 * screen when there is no widget. The static showText creates the tip, fills in text, target,
 * alignment and offset, and then shows it, which also starts the 3 s timer. The timer closes the
 * tip, and closing deletes it. The position is computed on request, so a tip whose target moves
 * needs another updateMovePos.
 */
#include "CPraiseMessageTip.h"

#include "CToolControlWidget.h"
#include "WidgetFont.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>

namespace {
// Available area of the first screen, with its origin.
QRect screenArea()
{
    // Without a screen the area is an empty rectangle at the origin.
    const QList<QScreen*> screens = QGuiApplication::screens();
    return screens.isEmpty() ? QRect() : screens.first()->availableGeometry();
}
} // namespace

CPraiseMessageTip::CPraiseMessageTip(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);
    auto* outer = new QHBoxLayout(this);
    m_background = new QWidget(this);
    m_background->setObjectName(QStringLiteral("bg_widget"));
    m_background->setAttribute(Qt::WA_StyledBackground);
    outer->addWidget(m_background);
    auto* inner = new QHBoxLayout(m_background);
    inner->setContentsMargins(10, 5, 10, 5);
    m_label = new QLabel(m_background);
    m_label->setObjectName(QStringLiteral("label_text"));
    inner->addWidget(m_label, 0, Qt::AlignCenter);
    m_countTimer.setSingleShot(true);
    connect(&m_countTimer, &QTimer::timeout, this, &CPraiseMessageTip::onCountTimerTimeout);
    setStyleSheet(QStringLiteral("QWidget#bg_widget{background:rgba(15,15,15,1);border:none;border-radius:4px;}"
                                 "QLabel#label_text{border:none;font-size:16px;" YQ_UI_FONT_CSS
                                 "font-weight:400;color:rgba(255,255,255,1);line-height:20px;}"));
}

CPraiseMessageTip* CPraiseMessageTip::showText(const QString& text, QWidget* mapWidget, Qt::Alignment alignment, const QPoint& offset)
{
    auto* tip = new CToolControlWidget<CPraiseMessageTip>(mapWidget);
    tip->setShowText(text);
    tip->setMapWidget(mapWidget);
    tip->setAlignment(alignment);
    tip->setOffsetPos(offset);
    // Comes after the setters, because showing also places the tip by them.
    tip->showMessageTip();
    return tip;
}

void CPraiseMessageTip::setShowText(const QString& text)
{
    m_label->setText(text);
}

QString CPraiseMessageTip::shownText() const
{
    return m_label->text();
}

void CPraiseMessageTip::showMessageTip()
{
    // targetPos aligns by the tip's size, so the size must fit the text before the move.
    adjustSize();
    show();
    updateMovePos();
    m_countTimer.stop();
    m_countTimer.start(3000);
}

QPoint CPraiseMessageTip::targetPos(const QSize& tipSize) const
{
    const int tw = tipSize.width();
    const int th = tipSize.height();
    // Without a horizontal flag the offset itself is the global x; y works the same way without a
    // vertical flag.
    int x = m_offset.x();
    int y = m_offset.y();
    // Null also when the target was destroyed meanwhile; the tip is then aligned to the screen.
    QWidget* map = m_mapWidget.data();
    const QRect screen = screenArea();
    // The offset points inwards from the aligned edge, so it is subtracted at the right and
    // bottom. For a target 800 wide at global x 100, a tip 200 wide and offset 10, left gives 110,
    // centre 500 + 10 - 100 = 410 and right 900 - 200 - 10 = 690.
    if (m_alignment & Qt::AlignLeft)
        x = map ? map->mapToGlobal(QPoint(0, 0)).x() + m_offset.x() : screen.x() + m_offset.x();
    else if (m_alignment & Qt::AlignHCenter)
        x = map ? map->mapToGlobal(QPoint(map->width() / 2, 0)).x() + m_offset.x() - tw / 2
                : screen.x() + screen.width() / 2 + m_offset.x() - tw / 2;
    else if (m_alignment & Qt::AlignRight)
        x = map ? map->mapToGlobal(QPoint(map->width(), 0)).x() - tw - m_offset.x() : screen.x() + screen.width() - tw - m_offset.x();
    if (m_alignment & Qt::AlignTop)
        y = map ? map->mapToGlobal(QPoint(0, 0)).y() + m_offset.y() : screen.y() + m_offset.y();
    else if (m_alignment & Qt::AlignVCenter)
        y = map ? map->mapToGlobal(QPoint(0, map->height() / 2)).y() + m_offset.y() - th / 2
                : screen.y() + screen.height() / 2 + m_offset.y() - th / 2;
    else if (m_alignment & Qt::AlignBottom)
        y = map ? map->mapToGlobal(QPoint(0, map->height())).y() - th - m_offset.y() : screen.y() + screen.height() - th - m_offset.y();
    return QPoint(x, y);
}

void CPraiseMessageTip::updateMovePos()
{
    move(targetPos(size()));
}

void CPraiseMessageTip::onCountTimerTimeout()
{
    // WA_DeleteOnClose deletes the tip here, so a pointer kept from showText must not be used
    // afterwards.
    close();
}
