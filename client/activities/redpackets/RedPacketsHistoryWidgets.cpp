/*
 * Turns packet and receiver records into the history page's buttons and rows, and holds the tip
 * and refusal-text helpers. A row starts with three empty labels; updateUI fills them and makes
 * the lucky icon only when a result first needs it. The row filters that icon's events, so
 * entering or leaving it runs showTipsWidget, which opens or closes the one tip held in m_tip.
 */
#include "RedPacketsHistoryWidgets.h"

#include "CTipsWidget.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QVariant>

namespace redpackets {

QString clockText(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("hh:mm"));
}

void showTip(QPointer<CTipsWidget>& tip, QWidget* owner, const QWidget* anchor, const QString& text)
{
    // The QPointer turns null once the tip is destroyed, so a later call makes a new one instead
    // of using a dangling pointer.
    if (!tip) {
        tip = new CTipsWidget(owner, true, QStringLiteral("#000000"), QStringLiteral("#FFFFFF"), 4, false);
        tip->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
        tip->setAttribute(Qt::WA_TranslucentBackground);
    }
    tip->setText(text);
    const QPoint top = anchor->mapToGlobal(QPoint(anchor->width() / 2, 0));
    tip->move(top.x() - tip->width() / 2, top.y() - tip->height());
    tip->show();
}

void closeTip(const QPointer<CTipsWidget>& tip)
{
    if (tip)
        tip->close();
}

QString awardRefusal(const QString& error, bool oneStudent)
{
    static const char* const known[][2] = {
        {"red_packet_amount_excess", QT_TRANSLATE_NOOP("RedPackets", "红包金额过大")},
        {"red_packet_too_frequent", QT_TRANSLATE_NOOP("RedPackets", "距离上一次发红包超过1分钟才能发哦")},
        {"red_packet_remain_quantity_deficiency", QT_TRANSLATE_NOOP("RedPackets", "红包次数已用完")},
        {"user_offline", QT_TRANSLATE_NOOP("RedPackets", "发送失败，当前学生已离线")},
    };
    for (const auto& entry : known) {
        // The match is exact and case-sensitive. With oneStudent false, "user_offline" fails this
        // test and ends at the general message below, as an unlisted error does.
        if (error == QLatin1String(entry[0]) && (oneStudent || error != QLatin1String("user_offline")))
            return QCoreApplication::translate("RedPackets", entry[1]);
    }
    return QCoreApplication::translate("RedPackets", "请求失败");
}

} // namespace redpackets

CHistoryLeftButton::CHistoryLeftButton(QWidget* parent)
    : QPushButton(parent)
{
    setObjectName(QStringLiteral("historyLeftButton"));
    setFixedSize(60, 24);
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral(
        "QPushButton{border:1px solid #6A6A6A;border-radius:4px;font-size:12px;color:rgba(255,255,255,0.5);"
        "text-align:left;padding-left:3px;background:transparent;}"
        "QPushButton:checked{background-color:#6A6A6A;color:white;}"));
    m_mark = new QLabel(this);
    m_mark->setPixmap(QPixmap(QStringLiteral(":res/images/ping.png")));
    m_mark->setGeometry(39, 4, 16, 16);
    m_mark->hide();
}

void CHistoryLeftButton::updateRedPacketsInfo(const RedPacketsInfo& info)
{
    setProperty("red_packets_seq", QVariant::fromValue<qint64>(info.seq));
    setText(redpackets::clockText(info.ts));
    m_mark->setVisible(info.redPacketType == QLatin1String("RANDOM"));
}

bool CHistoryLeftButton::hasLuckyMark() const
{
    // isHidden() reports the mark's own flag, so the answer holds even while the button or its
    // window is not yet shown; isVisible() would be false then.
    return !m_mark->isHidden();
}

CRedPacketsResultItem::CRedPacketsResultItem(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("redPacketsResultItem"));
    setFixedSize(332, 28);
    auto makeLabel = [this](int left, int right) {
        auto* label = new QLabel(this);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("QLabel{color:white;font-size:12px;background:transparent;}"));
        // right is the last pixel included: 10 to 99 gives a width of 90. The height of 27 leaves
        // the row's last pixel line to the separator.
        label->setGeometry(left, 0, right - left + 1, 27);
        return label;
    };
    m_name = makeLabel(10, 99);
    m_time = makeLabel(142, 191);
    m_coins = makeLabel(254, 303);
    auto* line = new QWidget(this);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background-color:rgba(255,255,255,0.1);"));
    line->setGeometry(0, 27, 332, 1);
}

void CRedPacketsResultItem::updateUI(const RedPacketResults& result)
{
    QFont font = m_name->font();
    // Matches the 12px of the label's style sheet, so that eliding and the icon position are
    // measured at the size drawn.
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    const QString shown = metrics.elidedText(result.username, Qt::ElideRight, m_name->width());
    m_name->setText(shown);
    if (result.bestLuck) {
        if (!m_best) {
            m_best = new QLabel(this);
            m_best->setObjectName(QStringLiteral("bestLuckIcon"));
            m_best->setPixmap(QPixmap(QStringLiteral(":res/images/best.png")));
            m_best->setFixedSize(14, 14);
            m_best->installEventFilter(this);
        }
        const int textWidth = qMin(metrics.horizontalAdvance(shown), m_name->width());
        // The text is centred, so it ends half the free space before the label's right edge: a 40
        // wide name in the 90 wide label at x 10 ends at 10 + (90 + 40) / 2 = 75, and the icon
        // goes to x 77.
        const int textEnd = m_name->x() + (m_name->width() + textWidth) / 2;
        m_best->move(textEnd + 2, (height() - m_best->height()) / 2);
        m_best->show();
    } else if (m_best) {
        m_best->hide();
        // A tip still open from the previous result would otherwise stay on screen without its
        // icon.
        showTipsWidget(false);
    }
    m_time->setText(redpackets::clockText(result.grabTS));
    m_coins->setText(QString::number(result.grabCoin));
}

QString CRedPacketsResultItem::nameText() const { return m_name->text(); }
QString CRedPacketsResultItem::timeText() const { return m_time->text(); }
QString CRedPacketsResultItem::coinText() const { return m_coins->text(); }

// Showing needs the icon that updateUI makes, as showTip reads the anchor's geometry; closing
// works without it.
void CRedPacketsResultItem::showTipsWidget(bool show)
{
    if (show)
        redpackets::showTip(m_tip, this, m_best, tr("手气最佳"));
    else
        redpackets::closeTip(m_tip);
}

bool CRedPacketsResultItem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_best) {
        if (event->type() == QEvent::Enter)
            showTipsWidget(true);
        else if (event->type() == QEvent::Leave)
            showTipsWidget(false);
    }
    return QWidget::eventFilter(watched, event);
}
