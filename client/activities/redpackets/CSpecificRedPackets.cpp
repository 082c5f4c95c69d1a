/*
 * Shows a small pop-up that sends a red packet to one named student. showSpecificRedPackets()
 * finds or creates the pop-up, and the constructor at once asks the room for the sends left and
 * the largest amount. Typing runs onLineEditCoinTextChanged(), which keeps the amount within that
 * maximum and decides whether send is enabled. A press puts the pop-up into the waiting list
 * shared by these pop-ups; a successful answer posts a chat message and closes it, and a refusal
 * lets the user try again.
 */
#include "CSpecificRedPackets.h"

#include "CElidedLabel.h"
#include "CRequestGuard.h"
#include "CSocketControl.h"
#include "CToastMessage.h"
#include "CYqYavCore.h"
#include "IconGlyph.h"
#include "OpenBox.h"
#include "RedPacketsChat.h"
#include "RedPacketsHistoryWidgets.h"
#include "RedPacketsRecords.h"
#include "WidgetFont.h"
#include "YavClientGlobal.h"
#include "YqTrackAgent.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Pop-ups waiting for an award answer, oldest first: each answer belongs to one of them only.
QList<CSpecificRedPackets*>& awaitingAward()
{
    // Holds plain pointers without owning them, so a pop-up must take itself out before it dies,
    // which the destructor does.
    static QList<CSpecificRedPackets*> list;
    return list;
}

const char kStyle[] =
    "#bgWidget{background-color:rgba(69,69,69,1);border-radius:8px;}"
    "#userNameLabel{color:rgba(255,255,255,0.9);font-size:14px;font-weight:500;}"
    "#closeButton{border:none;background:transparent;color:rgba(255,255,255,0.5);}"
    "#separatorLabel{background-color:rgba(255,255,255,0.1);}"
    "#coinNumEdit{background-color:rgba(0,0,0,0.2);border:none;border-radius:4px;color:white;font-size:14px;"
    "padding-left:10px;}"
    "#sendButton{background-color:#EF4F4C;border:none;border-radius:14px;color:white;font-size:14px;"
    "font-weight:600;}"
    "#sendButton:disabled{background-color:rgba(239,79,76,0.3);color:rgba(255,255,255,0.3);}";

} // namespace

CSpecificRedPackets::CSpecificRedPackets(QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("SpecificRedPackets"));
    // Closing destroys the pop-up, so a pointer returned by showSpecificRedPackets() is not valid
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* bg = new QWidget(this);
    bg->setObjectName(QStringLiteral("bgWidget"));
    bg->setAttribute(Qt::WA_StyledBackground);
    bg->setFixedSize(244, 160);
    outer->addWidget(bg);

    auto* column = new QVBoxLayout(bg);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(10);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(20, 0, 10, 0);
    m_nameLabel = new CElidedLabel(bg);
    m_nameLabel->setObjectName(QStringLiteral("userNameLabel"));
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_nameLabel->setFixedSize(166, 20);
    m_nameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_nameLabel->setContextMenuPolicy(Qt::NoContextMenu);
    QFont nameFont(QStringLiteral(YQ_UI_FONT_FAMILY));
    nameFont.setPixelSize(14);
    m_nameLabel->setTextFont(nameFont);
    m_nameLabel->setElideWidth(0);
    row->addWidget(m_nameLabel);
    row->addStretch();
    YavClientGlobal::initIconFont();
    auto* close = new QPushButton(bg);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setFixedSize(20, 20);
    close->setFlat(true);
    close->setFocusPolicy(Qt::NoFocus);
    close->setCursor(Qt::PointingHandCursor);
    IconGlyph::apply(close, 16);
    close->setText(QString(QChar(0xE70C)));
    connect(close, &QPushButton::clicked, this, [this](bool) { this->close(); });
    row->addWidget(close);
    column->addLayout(row);
    column->addSpacing(10);
    auto* separator = new QWidget(bg);
    separator->setObjectName(QStringLiteral("separatorLabel"));
    separator->setAttribute(Qt::WA_StyledBackground);
    separator->setFixedHeight(1);
    column->addWidget(separator);
    column->addSpacing(19);
    m_coinEdit = new QLineEdit(bg);
    m_coinEdit->setObjectName(QStringLiteral("coinNumEdit"));
    m_coinEdit->setFixedSize(204, 32);
    m_coinEdit->setValidator(new QIntValidator(m_coinEdit));
    column->addWidget(m_coinEdit, 0, Qt::AlignHCenter);
    column->addSpacing(19);
    m_sendButton = new QPushButton(tr("发送"), bg);
    m_sendButton->setObjectName(QStringLiteral("sendButton"));
    m_sendButton->setFixedSize(88, 28);
    m_sendButton->setFlat(true);
    m_sendButton->setFocusPolicy(Qt::NoFocus);
    m_sendButton->setCursor(Qt::PointingHandCursor);
    // Off until an amount has been typed and the room has reported at least one send left;
    // updateSendButton() decides from then on.
    m_sendButton->setEnabled(false);
    m_sendButton->setAttribute(Qt::WA_Hover);
    m_sendButton->installEventFilter(this);
    column->addWidget(m_sendButton, 0, Qt::AlignHCenter);
    column->addSpacing(19);
    setStyleSheet(QString::fromLatin1(kStyle));
    setCoinMaxNumText();
    adjustSize();

    connect(m_coinEdit, &QLineEdit::textChanged, this, &CSpecificRedPackets::onLineEditCoinTextChanged);
    connect(m_sendButton, &QPushButton::clicked, this, &CSpecificRedPackets::onBtSendClicked);
    // Also the second press of a double click the room answered between.
    new CRequestGuard({m_sendButton}, this);
    CSocketControl* room = CSocketControl::instance();
    connect(room, &CSocketControl::sigRedPacketsResponse, this, &CSpecificRedPackets::onRedPacketsResponse);
    // Set before the request, because the answer slot ignores a state answer while this is false.
    m_statePending = true;
    room->specific_red_packet_state();
}

CSpecificRedPackets::~CSpecificRedPackets()
{
    // The pop-up can close while its award is still waiting, and the shared list would then keep a
    // dangling pointer.
    awaitingAward().removeAll(this);
}

void CSpecificRedPackets::setSpecificUserInfo(const QString& userId, const QString& userName)
{
    m_userId = userId;
    m_userName = userName;
    m_nameLabel->setText(userName);
}

void CSpecificRedPackets::setCoinMaxNumText()
{
    m_coinEdit->setPlaceholderText(tr("最多可发%1棱光币").arg(m_maxCoins));
}

void CSpecificRedPackets::showMessage(const QString& text)
{
    // The field's geometry is relative to the background widget, so that widget's position is
    // added to place the message over the field in pop-up coordinates.
    CToastLabel::showMessage(text, this, m_coinEdit->geometry().translated(m_coinEdit->parentWidget()->pos()), 2000,
                             QString());
}

void CSpecificRedPackets::updateSendButton()
{
    // The three conditions change at different times, so each place that changes one of them calls
    // this again instead of enabling the button itself.
    m_sendButton->setEnabled(m_currentAmount >= 1 && m_remainingSends >= 1 && !m_awardPending);
}

void CSpecificRedPackets::onLineEditCoinTextChanged(const QString& text)
{
    // A number that does not fit 32 bits, or a lone "-", counts as 0.
    m_currentAmount = text.toInt();
    // Clearing the field emits textChanged and runs this slot again with empty text, which goes
    // past this test and turns send off. That is why this pass can return at once.
    if (m_currentAmount == 0 && !text.isEmpty()) {
        m_coinEdit->clear();
        return;
    }
    // With a maximum of 50, typing 80 shows the message and sets "50"; the nested call then
    // enables send if it may. With a maximum of 0, the "0" set here is cleared in turn by the test
    // above.
    if (m_currentAmount > m_maxCoins) {
        showMessage(tr("发送数量不得超过%1").arg(m_maxCoins));
        m_coinEdit->setText(QString::number(m_maxCoins)); // runs this again with the maximum
        return;
    }
    updateSendButton();
}

void CSpecificRedPackets::onBtSendClicked()
{
    m_currentAmount = m_coinEdit->text().toInt();
    if (m_currentAmount <= 0 || m_awardPending)
        return;
    // Checked again at the press because the maximum can change after typing, when the state
    // answer arrives.
    if (m_currentAmount > m_maxCoins) {
        showMessage(tr("发送数量不得超过%1").arg(m_maxCoins));
        return;
    }
    // Blocks a second send until the answer, also when the text is edited meanwhile, since
    // updateSendButton() tests this flag.
    m_awardPending = true;
    awaitingAward().append(this);
    m_sendButton->setEnabled(false);
    CSocketControl::instance()->award_specific_red_packet(m_userId, m_currentAmount);
}

void CSpecificRedPackets::onRedPacketsResponse(SignalEventType eventType, QString strValue, int nValue, void* pData)
{
    // The signal reaches every open pop-up, also for state requests that others made. The flag
    // makes this one take a single state answer and ignore later ones.
    if (eventType == SE_SPECIFIC_RED_PACKET_STATE_ACK && m_statePending) {
        m_statePending = false;
        if (nValue < 0) {
            showMessage(tr("请求失败，请重新打开"));
            return;
        }
        m_remainingSends = nValue;
        // A text that is not a number, or is negative, gives a maximum of 0.
        m_maxCoins = qMax(0, strValue.toInt());
        setCoinMaxNumText();
        updateSendButton();
    } else if (eventType == SE_AWARD_SPECIFIC_RED_PACKET_ACK && m_awardPending && awaitingAward().value(0) == this) {
        awaitingAward().removeFirst();
        // Cleared before the answer is handled, so that after a refusal updateSendButton() can
        // enable the button again.
        m_awardPending = false;
        onAwardAnswer(strValue, pData);
    }
}

void CSpecificRedPackets::onAwardAnswer(const QString& text, void* payload)
{
    // A success carries the new packet whole; the status holds only its low 32 bits.
    if (const auto* packet = static_cast<const RedPacketsInfo*>(payload)) {
        emit CSocketControl::instance()->sigChatMessageEvent(
            QStringLiteral("RED_PACKET"), chatText(m_currentAmount, m_userName, packet->seq, packet->ts));
        showMessage(tr("红包发送成功"));
        YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("rsrpack"), QStringLiteral("0090"));
        m_awardPending = true; // stays disabled until it closes
        // The same 2000 ms as the message, so it can be read to the end. The timer is bound to
        // this pop-up and does nothing if it was destroyed earlier.
        QTimer::singleShot(2000, this, &QWidget::close);
        return;
    }
    showMessage(redpackets::awardRefusal(text, true));
    updateSendButton();
}

// Builds the chat message's JSON from its arguments and the sender's own role and role name. The
// time goes in as text and the coins as a number; the packet number is passed separately to
// chatJson().
QString CSpecificRedPackets::chatText(int coins, const QString& userName, qint64 seq, qint64 ts)
{
    const YqUserInfo& self = CYqYavCore::instance()->loginInfo.selfInfo;
    QJsonObject fields;
    fields.insert(QStringLiteral("coinAmount"), coins);
    fields.insert(QStringLiteral("firstUsername"), userName);
    fields.insert(QStringLiteral("redPacketSubject"), QStringLiteral("SPECIFY_USER"));
    fields.insert(QStringLiteral("supplyRole"), self.role);
    fields.insert(QStringLiteral("supplyRoleName"), self.roleName);
    fields.insert(QStringLiteral("ts"), QString::number(ts));
    fields.insert(QStringLiteral("type"), QStringLiteral("RED_PACKET"));
    return redpackets::chatJson(fields, seq);
}

QPoint CSpecificRedPackets::placeFor(const QSize& size, const QPoint& point, const QRect& limit)
{
    // The pop-up opens to the right of and below the point and flips to the other side on an axis
    // where it would cross the limit. At (900, 100), a 244 x 160 pop-up in a 1000 x 800 limit at
    // the origin would end at x = 1144, so x becomes 656; y stays 100, because 260 fits. Touching
    // the edge exactly does not flip it.
    QPoint place = point;
    if (place.x() + size.width() > limit.x() + limit.width())
        place.rx() -= size.width();
    if (place.y() + size.height() > limit.y() + limit.height())
        place.ry() -= size.height();
    return place;
}

CSpecificRedPackets* CSpecificRedPackets::showSpecificRedPackets(QWidget* parent, const QString& userId,
                                                                 const QString& userName, const QPoint& pos,
                                                                 const QRect& limitRect)
{
    // One pop-up a student: a second press brings the open one forward, which asked its state once.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* open = qobject_cast<CSpecificRedPackets*>(top);
        // If bringForward() returns false the search goes on, and in the end a new pop-up is made.
        if (open && open->userId() == userId && OpenBox::bringForward(open))
            return open;
    }
    auto* packet = new CSpecificRedPackets(parent);
    packet->setSpecificUserInfo(userId, userName);
    packet->show();
    // Moved after the name is set and the pop-up is shown, so the placement uses the size it
    // really has.
    packet->move(placeFor(packet->size(), pos, limitRect));
    packet->activateWindow();
    return packet;
}

bool CSpecificRedPackets::eventFilter(QObject* watched, QEvent* event)
{
    // Tells the user why send is off. A filter sees the event before the button does, so the hint
    // does not depend on how a disabled button treats it.
    if (watched == m_sendButton && event->type() == QEvent::Enter && m_remainingSends <= 0)
        showMessage(tr("本堂课发送红包次数已用完"));
    return QWidget::eventFilter(watched, event);
}

bool CSpecificRedPackets::event(QEvent* event)
{
    // Losing activation dismisses the pop-up. WA_DeleteOnClose deletes it later, from the event
    // loop, so the base call below still works on a living object.
    if (event->type() == QEvent::WindowDeactivate)
        close();
    return QWidget::event(event);
}
