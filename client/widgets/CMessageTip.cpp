/*
 * Shows a one-line message as a frameless tool window, centred on an anchor widget or, without
 * one, on the available screen area. Showing a message restyles the panel for its icon type, sets
 * the text, sizes, shows and places the strip, then optionally starts a single-shot timer. The
 * offset in use is kept apart from the tip's own offset, so later moves and resizes hold the place
 * of the message on show. When the timer fires, the tip closes or hides, depending on the
 * auto-close flag.
 */
#include "CMessageTip.h"

#include "IconGlyph.h"
#include "OutsideClose.h"
#include "YavClientGlobal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>

namespace {

constexpr int kCountDownMs = 3000;

const char* const kRedPanel = "QWidget{border-style:solid;border-width:0px;border-radius:4px;background-color:#FEF0F0;}";

} // namespace

CMessageTip::CMessageTip(QWidget* parent, IconType icon)
    : QWidget(parent)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);
    // A tip has no close: its time or its owner (at times through a plain pointer) takes it away.
    OutsideClose::refuse(this);

    auto* outer = new QHBoxLayout(this);
    m_mainWidget = new QWidget(this);
    outer->addWidget(m_mainWidget);
    m_iconLabel = new QLabel(m_mainWidget);
    m_textLabel = new QLabel(m_mainWidget);
    m_textLabel->setTextFormat(Qt::PlainText); // room and backend messages among them
    YavClientGlobal::initIconFont();
    IconGlyph::apply(m_iconLabel, 18);
    auto* inner = new QHBoxLayout(m_mainWidget);
    inner->setContentsMargins(10, 5, 10, 5);
    inner->addWidget(m_iconLabel);
    inner->addWidget(m_textLabel);

    // 0 is not one of the enumerators, so the early return in updateStyleSheet cannot swallow the
    // first styling, whichever icon was passed.
    m_iconType = IconType(0);
    updateStyleSheet(icon);

    m_countTimer.setSingleShot(true);
    connect(&m_countTimer, &QTimer::timeout, this, &CMessageTip::onCountTimerTimeout);
}

void CMessageTip::setAutoClose(bool autoClose)
{
    m_autoClose = autoClose;
}

void CMessageTip::setYOffset(int offset)
{
    m_yOffset = offset;
    m_shownOffset = offset;
}

void CMessageTip::updateStyleSheet(IconType icon)
{
    // The glyph and the three style sheets depend on the type alone, so a repeated type needs no
    // restyling.
    if (icon == m_iconType)
        return;
    m_iconType = icon;
    switch (icon) {
    case Wrong:
    case Error:
        m_mainWidget->setStyleSheet(QLatin1String(kRedPanel));
        m_textLabel->setStyleSheet(QStringLiteral("background:transparent;font-size:14px;color:#FF3D3D;"));
        m_iconLabel->setStyleSheet(QStringLiteral("background:transparent;color:#ff0000;"));
        m_iconLabel->setText(QString(QChar(icon == Wrong ? 0xE6C5 : 0xE6C1)));
        m_iconLabel->show();
        break;
    case Success:
        m_mainWidget->setStyleSheet(QLatin1String(kRedPanel));
        m_textLabel->setStyleSheet(QStringLiteral("background:transparent;font-size:14px;color:#75CC6C;"));
        m_iconLabel->setStyleSheet(QStringLiteral("background:transparent;color:#00ff00;"));
        m_iconLabel->setText(QString(QChar(0xE609)));
        m_iconLabel->show();
        break;
    case Info:
        m_mainWidget->setStyleSheet(QStringLiteral("QWidget{border-style:solid;border-width:0px;border-radius:4px;background-color:rgb(69,69,69);}"));
        m_textLabel->setStyleSheet(QStringLiteral("QLabel{background:transparent;font-size:14px;color:rgba(255,255,255,0.8);}"));
        m_textLabel->setAlignment(Qt::AlignCenter);
        m_iconLabel->hide();
        break;
    case Warning:
        m_mainWidget->setStyleSheet(QStringLiteral("QWidget{border-style:solid;border-width:0px;border-radius:4px;background-color:rgb(253,246,236);}"));
        m_textLabel->setStyleSheet(QStringLiteral("QLabel{background:transparent;font-size:14px;color:rgb(230,162,60);}"));
        m_iconLabel->setStyleSheet(QStringLiteral("background:transparent;color:rgb(230,162,60);"));
        m_iconLabel->setText(QString(QChar(0xE6C5)));
        m_iconLabel->show();
        break;
    default:
        break;
    }
}

QString CMessageTip::composeText(const QString& text, const QString& extra)
{
    if (extra.isEmpty())
        return text;
    if (text.isEmpty())
        return extra;
    // With both parts present, "Failed" and "12" give "Failed(12)".
    return text + QLatin1Char('(') + extra + QLatin1Char(')');
}

QString CMessageTip::shownText() const
{
    return m_textLabel->text();
}

QPoint CMessageTip::anchoredPos(QWidget* anchor) const
{
    if (anchor) {
        const QPoint g = anchor->mapToGlobal(QPoint(0, 0));
        // An 800 wide anchor at global x 100 and a 200 wide tip give 400 + 100 - 100 = 400, so
        // both are centred on 500.
        return QPoint(anchor->width() / 2 + g.x() - width() / 2, g.y() + m_shownOffset);
    }
    // The screen's free area, with its origin.
    const QRect area = YavClientGlobal::getScreenAvailableGeometry();
    return QPoint(area.x() + area.width() / 2 - width() / 2, area.y() + m_shownOffset);
}

void CMessageTip::showText(const QString& text, QWidget* anchor, bool countDown, IconType icon, const QString& extra)
{
    showTextAt(m_yOffset, text, anchor, countDown, icon, extra);
}

void CMessageTip::showTextAt(int offset, const QString& text, QWidget* anchor, bool countDown, IconType icon,
                             const QString& extra)
{
    // Only the shown offset changes here; the next showText passes m_yOffset again and so returns
    // to the tip's own place.
    m_shownOffset = offset;
    // A countdown left from the previous message would otherwise take away this one, even when it
    // was shown with countDown false.
    m_countTimer.stop();
    updateStyleSheet(icon);
    m_textLabel->setText(composeText(text, extra));
    m_anchor = anchor;
    // Tells a tip meant for the screen from one whose anchor was destroyed. In both cases m_anchor
    // is null, but the second must stay where it is on a resize instead of jumping to the screen's
    // centre.
    m_onScreen = !anchor;
    m_placed = true;
    // The size has to follow the new text before anchoredPos, which centres by width().
    adjustSize();
    show();
    move(anchoredPos(anchor));
    if (countDown)
        m_countTimer.start(kCountDownMs);
}

void CMessageTip::posChange(QWidget* anchor)
{
    if (!anchor)
        return;
    m_anchor = anchor;
    m_onScreen = false;
    m_placed = true;
    move(anchoredPos(anchor));
}

void CMessageTip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_placed && isVisible() && (m_anchor || m_onScreen))
        move(anchoredPos(m_anchor));
}

void CMessageTip::onCountTimerTimeout()
{
    // An accepted close also deletes the tip through WA_DeleteOnClose, while hide keeps the object
    // for another showText.
    if (m_autoClose)
        close();
    else
        hide();
}
