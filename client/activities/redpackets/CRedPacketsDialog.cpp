/*
 * Lets the user send a red packet to a chosen group of students and switch to the packet history.
 * Requests go out through ask(), and real and simulated answers meet in handleAnswer(), which
 * branches on the event code. The state answer sets the remaining sends and the coin limit;
 * together with subject, type and amount they decide in updateSendBtStatus() whether sending is
 * possible. A send freezes its values, waits for the award answer, then posts a chat message and
 * closes the dialog, or enables another try.
 */
#include "CRedPacketsDialog.h"

#include "CRequestGuard.h"
#include "CSocketControl.h"
#include "CTipsWidget.h"
#include "CToastMessage.h"
#include "CYqYavCore.h"
#include "IconGlyph.h"
#include "RedPacketsChat.h"
#include "RedPacketsHistoryWidgets.h"
#include "RedPacketsPending.h"
#include "RedPacketsResources.h"
#include "RedPacketsSendWidgets.h"
#include "YavClientGlobal.h"
#include "YqTrackAgent.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

namespace {

// The checked state marks the current tab and the disabled state greys out a tab that cannot be
// used.
const char kTabStyle[] =
    "QPushButton{border:none;border-radius:4px;font-size:14px;color:rgba(255,255,255,0.5);"
    "background-color:rgba(255,255,255,0.05);}"
    "QPushButton:checked{background-color:rgba(255,255,255,0.2);color:white;}"
    "QPushButton:disabled{color:rgba(255,255,255,0.2);}";

// The field captions end at the same right edge next to their inputs, whatever the length of the
// text.
QLabel* rightLabel(const QString& text, QWidget* parent, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setStyleSheet(QStringLiteral("QLabel{color:white;font-size:14px;}"));
    label->setGeometry(geometry);
    return label;
}

} // namespace

// Builds the frame and the send page first and only then connects and asks for data, so an answer
// finds its widgets in place.
CRedPacketsDialog::CRedPacketsDialog(QWidget* parent)
    : YqBaseMsgBox(480, 400, parent, false, 0, true)
{
    setObjectName(QStringLiteral("RedPacketsDialog"));
    initRedPacketsResources();
    setCanMove(true);
    hideLeftBt();
    hideRightBt();
    // createSendPage() writes the texts for this type without looking at m_type, so a different
    // starting type needs both places changed.
    m_type = QStringLiteral("RANDOM");
    // Registered under this name so that Qt can copy the struct into a queued signal.
    qRegisterMetaType<RedPacketsSubject>("RedPacketsSubject");

    auto* title = new QLabel(tr("发红包"), mainWidget);
    title->setObjectName(QStringLiteral("red_packets_title"));
    title->setStyleSheet(QStringLiteral("QLabel{color:white;font-size:16px;font-weight:600;}"));
    title->setGeometry(20, 14, 70, 22);
    m_remainingLabel = new QLabel(mainWidget);
    m_remainingLabel->setObjectName(QStringLiteral("remainingLabel"));
    m_remainingLabel->setGeometry(90, 16, 200, 20);
    updateRemainingLabel();
    closeButton->move(mainWidget->width() - closeButton->width() - 12, 14);
    closeButton->raise();
    auto* separator = new QWidget(mainWidget);
    separator->setAttribute(Qt::WA_StyledBackground);
    separator->setStyleSheet(QStringLiteral("background-color:rgba(255,255,255,0.1);"));
    separator->setGeometry(0, 50, mainWidget->width(), 1);
    m_sendTab = new QPushButton(tr("发红包"), mainWidget);
    m_historyTab = new QPushButton(tr("红包记录"), mainWidget);
    // Centres the pair of 90px tabs: a panel 480px wide puts them at x 150 and 240.
    const int tabsLeft = (mainWidget->width() - 180) / 2;
    int x = tabsLeft;
    for (QPushButton* tab : {m_sendTab, m_historyTab}) {
        tab->setCheckable(true);
        tab->setFocusPolicy(Qt::NoFocus);
        tab->setCursor(Qt::PointingHandCursor);
        tab->setStyleSheet(QString::fromLatin1(kTabStyle));
        tab->setGeometry(x, 70, 90, 32);
        x += 90;
    }
    m_sendTab->setObjectName(QStringLiteral("sendTab"));
    m_historyTab->setObjectName(QStringLiteral("historyTab"));
    connect(m_sendTab, &QPushButton::clicked, this, &CRedPacketsDialog::onBtSwitchSendClicked);
    connect(m_historyTab, &QPushButton::clicked, this, &CRedPacketsDialog::onBtSwitchHistoryClicked);
    new CRequestGuard({m_historyTab}, this);
    createSendPage();
    m_sendTab->setChecked(true);
    setFocusPolicy(Qt::StrongFocus);
    setFocus();

    // The string form of connect checks the signatures at run time, so a changed parameter list
    // still builds but no longer connects.
    connect(CSocketControl::instance(), SIGNAL(sigRedPacketsResponse(SignalEventType, QString, int, void*)), this,
            SLOT(onRedPacketsResponse(SignalEventType, QString, int, void*)));
    // The simulated state answer follows the real layout: the number of sends in the status and
    // the coin limit, here 5, as text.
    ask(
        SE_RED_PACKET_STATE_ACK, [] { CSocketControl::instance()->red_packet_state(); },
        [this] { handleAnswer(SE_RED_PACKET_STATE_ACK, QStringLiteral("5"), 0, nullptr); });
    ask(
        SE_WHOLE_INTERACT_TARGET_USER_ACK, [] { CSocketControl::instance()->wholeInteractSubjectTargetUser(); },
        [this] {
            QList<RedPacketsSubject> subjects;
            const QPair<const char*, int> simulated[] = {
                {"WHOLE", 90}, {"EXAM_RECENT_CORRECT", 80}, {"EXAM_CORRECT_RATE_100", 80}, {"EXAM_CORRECT_RATE_80", 80}};
            for (const auto& entry : simulated)
                subjects.append({QString::fromLatin1(entry.first), QString(), entry.second});
            // Status 0 makes this a success, so the text is not looked at.
            handleAnswer(SE_WHOLE_INTERACT_TARGET_USER_ACK, QStringLiteral("error"), 0, &subjects);
        });
    // The send button starts in the state that fits the values known before the answers come.
    updateSendBtStatus();
}

// ask() hands this dialog's pointer to redpackets::expect(), so the pointer is withdrawn before
// the object is gone.
CRedPacketsDialog::~CRedPacketsDialog()
{
    redpackets::forget(this);
}

bool CRedPacketsDialog::testMode() const
{
    return CYqYavCore::instance()->loginInfo.useConfigLoginForTest;
}

void CRedPacketsDialog::ask(SignalEventType code, const std::function<void()>& request,
                            const std::function<void()>& simulated)
{
    // Test mode talks to no room: only the simulated answer comes.
    if (testMode()) {
        // The dialog is the timer's context, so closing and destroying it within the three seconds
        // cancels the simulated answer.
        QTimer::singleShot(3000, this, simulated);
        return;
    }
    // Registered before the request goes out, so that even an immediate answer finds the
    // expectation that onRedPacketsResponse() claims.
    redpackets::expect(code, this);
    request();
}

// Creates the widgets of the send page, wires their signals and sets the texts for a random packet
// with no recipients yet. The order matters little to layout, as most parts are placed by fixed
// geometry.
void CRedPacketsDialog::createSendPage()
{
    m_sendPage = new QWidget(mainWidget);
    m_sendPage->setObjectName(QStringLiteral("sendPage"));
    m_sendPage->setGeometry(0, 105, mainWidget->width(), mainWidget->height() - 105);
    rightLabel(tr("发放人数"), m_sendPage, QRect(10, 20, 90, 36));
    YavClientGlobal::initIconFont();
    m_subjectButton = new QPushButton(m_sendPage);
    m_subjectButton->setObjectName(QStringLiteral("subjectButton"));
    m_subjectButton->setGeometry(110, 20, 270, 36);
    m_subjectButton->setCursor(Qt::PointingHandCursor);
    m_subjectButton->setFocusPolicy(Qt::NoFocus);
    m_subjectButton->setStyleSheet(QStringLiteral("QPushButton{background-color:rgba(0,0,0,0.2);border:none;border-radius:4px;}"));
    // The button has no text of its own; count and arrow are labels laid out on it, the stretch
    // pushing the arrow to the right edge.
    auto* subjectRow = new QHBoxLayout(m_subjectButton);
    subjectRow->setContentsMargins(10, 0, 10, 0);
    m_subjectCountLabel = new QLabel(m_subjectButton);
    m_subjectCountLabel->setStyleSheet(QStringLiteral("QLabel{color:white;font-size:14px;background:transparent;}"));
    auto* arrow = new QLabel(QString(QChar(0xE614)), m_subjectButton);
    IconGlyph::apply(arrow, 14);
    arrow->setStyleSheet(QStringLiteral("QLabel{color:rgba(255,255,255,0.5);background:transparent;}"));
    subjectRow->addWidget(m_subjectCountLabel);
    subjectRow->addStretch();
    subjectRow->addWidget(arrow);
    m_subjectNameLabel = new QLabel(m_sendPage);
    m_subjectNameLabel->setObjectName(QStringLiteral("subjectNameLabel"));
    // The name comes from an answer, so it is shown literally and never parsed as rich text.
    m_subjectNameLabel->setTextFormat(Qt::PlainText);
    m_subjectNameLabel->setStyleSheet(QStringLiteral("QLabel{color:#999999;font-size:12px;}"));
    m_subjectNameLabel->setGeometry(110, 58, 270, 18);

    m_luckyMark = new QLabel(m_sendPage);
    m_luckyMark->setObjectName(QStringLiteral("luckyMark"));
    m_luckyMark->setPixmap(QPixmap(QStringLiteral(":res/images/ping.png")));
    m_luckyMark->setGeometry(36, 100, 16, 16);
    m_amountLabel = rightLabel(tr("总金额"), m_sendPage, QRect(10, 90, 90, 36));
    m_amountLabel->setObjectName(QStringLiteral("amountLabel"));
    m_money = new CEditMoneyWidget(m_sendPage);
    m_money->setObjectName(QStringLiteral("moneyWidget"));
    m_money->setGeometry(110, 90, 270, 36);
    m_money->setStyleSheet(QStringLiteral("CEditMoneyWidget{background-color:rgba(0,0,0,0.2);border-radius:4px;}"));
    m_lineEdit = m_money->lineEdit();
    // eventFilter() uses the focus changes of this field to open and close the range prompt.
    m_lineEdit->installEventFilter(this);

    m_typeLabel = new QLabel(m_sendPage);
    m_typeLabel->setObjectName(QStringLiteral("typeLabel"));
    m_typeLabel->setStyleSheet(QStringLiteral("QLabel{color:rgba(255,255,255,0.5);font-size:12px;}"));
    m_typeLabel->setGeometry(110, 132, 140, 20);
    m_typeLink = new QPushButton(m_sendPage);
    m_typeLink->setObjectName(QStringLiteral("typeLink"));
    m_typeLink->setFlat(true);
    m_typeLink->setCursor(Qt::PointingHandCursor);
    m_typeLink->setFocusPolicy(Qt::NoFocus);
    m_typeLink->setStyleSheet(QStringLiteral("QPushButton{color:#FF9B1A;font-size:12px;border:none;background:transparent;"
                                             "text-align:left;}"));
    m_typeLink->setGeometry(250, 132, 90, 20);
    m_totalLabel = new QLabel(m_sendPage);
    m_totalLabel->setObjectName(QStringLiteral("totalLabel"));
    // updateTotalAmount() sends HTML here to give the figure its own colour.
    m_totalLabel->setTextFormat(Qt::RichText);
    m_totalLabel->setGeometry(110, 156, 270, 22);
    // The total belongs to the equal type, where the field holds the amount per student; for a
    // random packet the field already is the total.
    m_totalLabel->hide();

    m_sendButton = new QPushButton(tr("发红包"), m_sendPage);
    m_sendButton->setObjectName(QStringLiteral("sendButton"));
    m_sendButton->setGeometry((m_sendPage->width() - 146) / 2, 200, 146, 40);
    m_sendButton->setFocusPolicy(Qt::NoFocus);
    m_sendButton->setCursor(Qt::PointingHandCursor);
    m_sendButton->setAttribute(Qt::WA_Hover);
    m_sendButton->setStyleSheet(QStringLiteral(
        "QPushButton{background-color:#EF4F4C;border:none;border-radius:20px;color:white;font-size:14px;font-weight:600;}"
        "QPushButton:disabled{background-color:rgba(239,79,76,0.3);color:rgba(255,255,255,0.3);}"));
    // A filter sees Enter and Leave before the button does. It is needed because the tip about
    // used-up sends is wanted just when the button is disabled.
    m_sendButton->installEventFilter(this);

    m_popup = new CPopupSelectWidget(this);
    // Opens on press rather than on release, unlike the other buttons of the page.
    connect(m_subjectButton, &QPushButton::pressed, this, &CRedPacketsDialog::onBtSelectTypeClicked);
    connect(m_popup, &CPopupSelectWidget::sigRedPacketsSubjectChanged, this, &CRedPacketsDialog::onRedPacketsSubjectChanged);
    connect(m_typeLink, &QPushButton::clicked, this, &CRedPacketsDialog::onRedpacketTypeChanged);
    connect(m_lineEdit, &QLineEdit::textChanged, this, &CRedPacketsDialog::onLineEditMoneyTextChanged);
    connect(m_sendButton, &QPushButton::clicked, this, &CRedPacketsDialog::onBtSendClicked);

    m_subjectCountLabel->setText(tr("%1人").arg(0));
    m_typeLabel->setText(tr("当前为拼手气红包，改为"));
    m_typeLink->setText(tr("普通红包"));
}

void CRedPacketsDialog::updateRemainingLabel()
{
    // Sets the normal grey again as well, which undoes the red that the state answer may have
    // applied.
    m_remainingLabel->setStyleSheet(QStringLiteral("QLabel{color:rgba(255,255,255,0.5);font-size:12px;}"));
    m_remainingLabel->setText(tr("你还可以发%1次").arg(m_remainingSends));
}

void CRedPacketsDialog::forceCloseRedPacketDlg()
{
    onCloseWindow();
}

// Checks an amount against the limits of its type. For "EQUALITY" it is the share of one student
// and must lie between 1 and maxPerStudent; for other types it is the total, from one coin per
// student up to the maximum for each. With a maximum of 5 and 90 students the total may run from
// 90 to 450.
bool CRedPacketsDialog::isInputValid(const QString& type, const QString& amountText, int count, int maxPerStudent)
{
    // toInt gives 0 for a number past 32 bits.
    const qint64 amount = amountText.toInt();
    // Empty or non-numeric text converts to 0 and is refused here, as is a subject without
    // students.
    if (count <= 0 || amount <= 0)
        return false;
    if (type == QLatin1String("EQUALITY"))
        return amount <= maxPerStudent;
    // The product is formed in 64 bits, so a large limit times many students does not overflow.
    return amount >= count && amount <= qint64(maxPerStudent) * count;
}

// The single place that enables the button by the full set of conditions. Call it after a change
// to the subject, type, amount, limits or send state, or the button shows an outdated state.
void CRedPacketsDialog::updateSendBtStatus()
{
    if (!m_sendButton)
        return;
    m_sendButton->setEnabled(!m_sent && !m_awardPending && m_remainingSends > 0 && m_lineEdit
                             && isInputValid(m_type, m_lineEdit->text(), m_subjectCount, m_maxCoins));
}

// For the equal type the total is count times share: 90 students at 5 coins give 450. An empty
// field counts as 0.
void CRedPacketsDialog::updateTotalAmount()
{
    if (m_type != QLatin1String("EQUALITY") || !m_lineEdit)
        return;
    const qint64 total = qint64(m_subjectCount) * m_lineEdit->text().toInt();
    m_totalLabel->setText(tr("<div style='color:#ffffff;font-size:14px;font-weight:500;'>总金额: <span "
                             "style='color:#FF9B1A; font-size:14px;'>%1</span> 棱光币</div>")
                              .arg(total));
}

void CRedPacketsDialog::onBtSelectTypeClicked()
{
    if (m_popup->isVisible())
        return;
    // The popup is placed in screen coordinates, with its top 1px below the button's lower edge.
    m_popup->move(m_subjectButton->mapToGlobal(QPoint(0, m_subjectButton->height() + 1)));
    m_popup->show();
}

// Takes over the chosen subject. The members are set before the field, because setText() emits
// textChanged at once and its slot calculates with the new count.
void CRedPacketsDialog::onRedPacketsSubjectChanged(RedPacketsSubject subject)
{
    if (!m_sendPage)
        return;
    m_subjectKey = subject.subject;
    m_subjectName = subject.subjectName;
    m_subjectCount = subject.userCount;
    m_subjectCountLabel->setText(tr("%1人").arg(m_subjectCount));
    m_subjectNameLabel->setText(m_subjectName);
    // A random packet restarts at its smallest valid total, one coin per student; an amount per
    // student stays valid for another group and is kept.
    if (m_type == QLatin1String("RANDOM") && m_lineEdit)
        m_lineEdit->setText(QString::number(m_subjectCount));
    // Needed in addition to the textChanged slot, which does not run when the text stays the same,
    // for example when an equal share is kept.
    updateTotalAmount();
    updateSendBtStatus();
}

// Switches between random and equal packets and brings mark, captions, amount and total into line
// with the new type.
void CRedPacketsDialog::onRedpacketTypeChanged()
{
    if (!m_sendPage || !m_lineEdit)
        return;
    const bool toRandom = m_type == QLatin1String("EQUALITY");
    // Changed before the field is written, since the textChanged slot validates the new text
    // against this type.
    m_type = toRandom ? QStringLiteral("RANDOM") : QStringLiteral("EQUALITY");
    m_luckyMark->setVisible(toRandom);
    m_typeLabel->setText(toRandom ? tr("当前为拼手气红包，改为") : tr("当前为普通红包，改为"));
    m_typeLink->setText(toRandom ? tr("普通红包") : tr("拼手气红包"));
    m_amountLabel->setText(toRandom ? tr("总金额") : tr("每人获得"));
    // Each type starts at its lower limit: one coin per student in total, or a share of 1.
    m_lineEdit->setText(toRandom ? QString::number(m_subjectCount) : QStringLiteral("1"));
    // Called directly because the field may already read "1", in which case no textChanged arrives
    // and the total would be stale when shown.
    updateTotalAmount();
    m_totalLabel->setVisible(!toRandom);
    updateSendBtStatus();
}

void CRedPacketsDialog::onLineEditMoneyTextChanged(const QString&)
{
    updateTotalAmount();
    updateSendBtStatus();
}

// Opens or closes the tip with the allowed range at the amount field. The texts follow the limits
// of isInputValid() and have to change along with them.
void CRedPacketsDialog::showPromptsWidget(bool show)
{
    if (!show) {
        redpackets::closeTip(m_promptTip);
        return;
    }
    QString text;
    // Tested first, as without recipients no amount is valid and a range would mislead.
    if (m_subjectCount < 1)
        text = tr("没有符合条件的学生");
    else if (m_type == QLatin1String("EQUALITY"))
        text = tr("数量不能大于%1，不能小于%2").arg(m_maxCoins).arg(1);
    else
        text = tr("金额不可超过%1，不可低于%2").arg(qint64(m_maxCoins) * m_subjectCount).arg(m_subjectCount);
    // Taking the focus sends FocusIn through eventFilter(), which calls this function again; by
    // then the field has the focus, so the nesting stops at one level. A tip opened this way also
    // closes on FocusOut.
    if (m_lineEdit && !m_lineEdit->hasFocus())
        m_lineEdit->setFocus();
    redpackets::showTip(m_promptTip, this, m_money, text);
}

void CRedPacketsDialog::showNoSendCountWidget(bool show)
{
    if (show)
        redpackets::showTip(m_noSendTip, this, m_sendButton, tr("本课堂发红包次数已用完"));
    else
        redpackets::closeTip(m_noSendTip);
}

// Checks the input once more, freezes what is being sent and asks for the award. An invalid amount
// opens the prompt and leaves the send state untouched.
void CRedPacketsDialog::onBtSendClicked()
{
    if (!m_lineEdit || m_sent || m_awardPending)
        return;
    const int amount = m_lineEdit->text().toInt();
    if (!isInputValid(m_type, m_lineEdit->text(), m_subjectCount, m_maxCoins)) {
        showPromptsWidget(true);
        return;
    }
    // Set before asking, so a second click cannot start another award while the answer is
    // outstanding.
    m_awardPending = true;
    m_sendButton->setEnabled(false);
    // The user can still change subject and amount while waiting, so the chat message is later
    // built from these copies and not from the fields.
    m_sentAmount = amount;
    m_sentCount = m_subjectCount;
    m_sentSubject = m_subjectKey;
    const QString subject = m_subjectKey;
    const QString type = m_type;
    ask(
        SE_AWARD_RED_PACKET_ACK, [=] { CSocketControl::instance()->award_red_packet(subject, type, amount); },
        [this] {
            // An award succeeds by having a packet at all, so an empty one is enough here and the
            // text "error" is not used.
            const RedPacketsInfo simulated;
            handleAnswer(SE_AWARD_RED_PACKET_ACK, QStringLiteral("error"), 0, const_cast<RedPacketsInfo*>(&simulated));
        });
}

// Shows a three-second toast. The detail is added in brackets to failures only, and left out when
// empty.
void CRedPacketsDialog::showMsgTip(const QString& message, const QString& detail, bool success)
{
    const QString text = success || detail.isEmpty() ? message : message + QStringLiteral("(") + detail + QStringLiteral(")");
    CToastMessage::showMessage(text, success ? CToastMessage::TipSuccess : CToastMessage::TipError, mainWidget, 3000,
                               QString());
}

// The signal comes from a shared object, so an answer is handled only if claim() grants it to this
// dialog.
void CRedPacketsDialog::onRedPacketsResponse(SignalEventType eventType, QString strValue, int nValue, void* pData)
{
    if (redpackets::claim(eventType, this))
        handleAnswer(eventType, strValue, nValue, pData);
}

// The payload stays the sender's: read here, never deleted.
void CRedPacketsDialog::handleAnswer(SignalEventType code, const QString& text, int status, void* payload)
{
    // The meaning of status depends on the code: for most answers non-zero is a failure, for the
    // state it is the number of sends left, and for the award it does not decide the outcome.
    switch (code) {
    case SE_WHOLE_INTERACT_TARGET_USER_ACK:
        // On a failure the text is the detail for the toast; a success without payload leaves the
        // popup as it was.
        if (status != 0)
            showMsgTip(tr("请求失败，请重新打开"), text, false);
        else if (payload)
            m_popup->updateItems(static_cast<QList<RedPacketsSubject>*>(payload));
        break;
    case SE_RED_PACKET_STATE_ACK: {
        bool number = false;
        const int largest = text.toInt(&number);
        // A negative status is a failure with its reason in the text, while an unreadable or
        // negative limit is reported without detail. In both cases the old values stay.
        if (status < 0 || !number || largest < 0) {
            showMsgTip(tr("请求失败，请重新打开"), status < 0 ? text : QString(), false);
            break;
        }
        // Status 3 with text "5" means three sends left and at most 5 coins per student.
        m_remainingSends = qMax(0, status);
        m_maxCoins = largest;
        updateRemainingLabel();
        // Must follow updateRemainingLabel(), which would put the grey back.
        if (m_remainingSends < 1)
            m_remainingLabel->setStyleSheet(QStringLiteral("QLabel{color:#EF4F4C;font-size:12px;}"));
        updateSendBtStatus();
        break;
    }
    case SE_AWARD_RED_PACKET_ACK:
        onAwardAnswer(text, status, static_cast<const RedPacketsInfo*>(payload));
        break;
    case SE_RED_PACKET_LIST_ACK:
        // The loading display goes away on success and on failure alike, before the result is
        // looked at.
        if (m_loading)
            m_loading->hide();
        if (status != 0)
            showMsgTip(tr("请求失败，请重新打开"), text, false);
        else if (payload)
            createHistoryLeftMenuBt(static_cast<QList<RedPacketsInfo>*>(payload));
        break;
    case SE_RED_PACKET_RESULT_PAGE_ACK:
        if (m_loading)
            m_loading->hide();
        if (status != 0)
            showMsgTip(tr("请求失败"), text, false);
        else if (payload)
            createHistoryRightUserInfo(*static_cast<const RedPacketResultsPage*>(payload));
        break;
    default:
        break;
    }
}

// Ends the pending send. With a packet it locks the dialog, announces the packet in the chat and
// closes shortly after; without one it shows the refusal and allows another try.
void CRedPacketsDialog::onAwardAnswer(const QString& text, int status, const RedPacketsInfo* packet)
{
    // A success carries the packet whole; the status holds only the low 32 bits of its number,
    // negative for some numbers past 2^31.
    Q_UNUSED(status)
    m_awardPending = false;
    if (packet) {
        // Never reset in this function, so the send button stays disabled for the two seconds
        // until the dialog closes.
        m_sent = true;
        emit CSocketControl::instance()->sigChatMessageEvent(
            QStringLiteral("RED_PACKET"), chatText(m_sentAmount, m_sentCount, m_sentSubject, packet->seq, packet->ts));
        // Keeps the user from switching to the history while the dialog is about to close.
        m_historyTab->setEnabled(false);
        showMsgTip(tr(" 红包发送成功 "), QString(), true);
        YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("rsrpack"), QStringLiteral("0090"));
        // Leaves time to read the success toast, which sits inside this dialog; if the dialog is
        // destroyed earlier the timer lapses.
        QTimer::singleShot(2000, this, &CRedPacketsDialog::onCloseWindow);
        return;
    }
    showMsgTip(redpackets::awardRefusal(text, false), QString(), false);
    // With m_awardPending cleared above, this enables the button again if the current input is
    // still valid.
    updateSendBtStatus();
}

// Puts the sent values and the sender's role into the JSON text of the chat message. Amount, count
// and time are written as strings, and the packet number is handed to chatJson() separately.
QString CRedPacketsDialog::chatText(int amount, int count, const QString& subject, qint64 seq, qint64 ts)
{
    const YqUserInfo& self = CYqYavCore::instance()->loginInfo.selfInfo;
    QJsonObject fields;
    fields.insert(QStringLiteral("coinAmount"), QString::number(amount));
    fields.insert(QStringLiteral("packetQuantity"), QString::number(count));
    fields.insert(QStringLiteral("redPacketSubject"), subject);
    fields.insert(QStringLiteral("supplyRole"), self.role);
    fields.insert(QStringLiteral("supplyRoleName"), self.roleName);
    fields.insert(QStringLiteral("ts"), QString::number(ts));
    return redpackets::chatJson(fields, seq);
}

// Watches two widgets: focus on the amount field opens and closes the range prompt, and hovering
// over the send button explains why it is disabled when no sends are left.
bool CRedPacketsDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_lineEdit) {
        if (event->type() == QEvent::FocusIn)
            showPromptsWidget(true);
        else if (event->type() == QEvent::FocusOut)
            showPromptsWidget(false);
    } else if (watched == m_sendButton) {
        if (event->type() == QEvent::Enter && m_remainingSends <= 0)
            showNoSendCountWidget(true);
        else if (event->type() == QEvent::Leave)
            showNoSendCountWidget(false);
    }
    // The events are only observed; the base class still decides whether they go on to the widget.
    return YqBaseMsgBox::eventFilter(watched, event);
}

// A click on an empty part of the dialog does not take the focus from the field by itself, so it
// is moved here, and the resulting FocusOut reaches eventFilter().
void CRedPacketsDialog::mousePressEvent(QMouseEvent* event)
{
    if (m_lineEdit && m_lineEdit->hasFocus())
        setFocus(); // closes the prompt
    YqBaseMsgBox::mousePressEvent(event);
}
