/*
 * Builds the red-packet menu, its hint bubbles and the send and history dialogs. Each window
 * registers an answer type with redpackets::expect() before it sends the matching request through
 * CSocketControl. Answers come back over one shared signal, and a window acts on one only after
 * redpackets::claim() accepts it. In the send dialog the chosen subject gives a student count,
 * which sets the amount limits checked on the press. In the history dialog the list answer fills
 * the buttons on the left, and the chosen button requests the receivers shown on the right.
 */
#include "CRedPacketsMenu.h"

#include "CMessageTip.h"
#include "CPictureObserver.h"
#include "CRedPacketsDialog.h"
#include "CRequestGuard.h"
#include "CScrollWidget.h"
#include "CSocketControl.h"
#include "CTipsWidget.h"
#include "CToastMessage.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "RedPacketsHistoryWidgets.h"
#include "RedPacketsPending.h"
#include "RedPacketsResources.h"
#include "YqLessonWords.h"
#include "YqTrackAgent.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Looked up on each call and used as parent for the dialogs and the toast. The menu closes on the
// press that opens a dialog, and Qt destroys children with their parent, so the menu itself is not
// used.
QWidget* ownerWindow()
{
    return CYqYavCore::instance()->classroomWindow.data();
}

void track(const char* id)
{
    YqTrackAgent::instance()->onEventTriger4NormalType(QLatin1String(id), QStringLiteral("0090"));
}

// Connects by signature text, so one helper serves several window classes. The window must declare
// onRedPacketsResponse as a slot with exactly these parameter types: a mismatch still compiles and
// shows up only at run time, as a connection that was not made.
void connectAnswers(QObject* window)
{
    QObject::connect(CSocketControl::instance(), SIGNAL(sigRedPacketsResponse(SignalEventType, QString, int, void*)),
                     window, SLOT(onRedPacketsResponse(SignalEventType, QString, int, void*)));
}

// The one failure tip of a window: created on first need, 30 px below its top, kept open.
void showFailureTip(QPointer<CMessageTip>& tip, QWidget* window, const QString& message, const QString& detail)
{
    // The QPointer turns null when the tip is destroyed, so a later failure builds a new one
    // instead of using a dead pointer. A living tip is reused with the new text.
    if (!tip) {
        tip = new CMessageTip(window, CMessageTip::Wrong);
        tip->setAutoClose(false);
        tip->setYOffset(30);
    }
    tip->showText(message, window, false, CMessageTip::Wrong, detail);
}

const char kWhiteBubble[] = "QLabel{color:#999999;font-size:14px;background:transparent;}";

// The QWidget selector also matches children of the panel, which is why the labels inside carry
// kWhiteBubble with a transparent background of its own.
void whiteBubble(QWidget* panel)
{
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("QWidget{background-color:white;border-radius:4px;}"));
}

} // namespace

// ---- bubbles ---------------------------------------------------------------------------------

CNoDataArrowWidget::CNoDataArrowWidget(QWidget* parent)
    : CArrowWidget(0, CArrowWidget::RightCenter, parent, false, true)
{
    fillColor = Qt::white;
    // A tool-tip window is top level even though it has a parent, so the bubble can lie outside
    // the menu's rectangle. The parent still owns and destroys it.
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(160, 70);
    whiteBubble(mainWidget);
    auto* layout = new QHBoxLayout(mainWidget);
    layout->setContentsMargins(12, 8, 12, 8);
    auto* label = new QLabel(tr("本堂课你还未发红包"), mainWidget);
    label->setWordWrap(true);
    label->setStyleSheet(QString::fromLatin1(kWhiteBubble));
    layout->addWidget(label);
}

CPromptsWidget::CPromptsWidget(QWidget* parent)
    : CArrowWidget(0, CArrowWidget::BottomCenter, parent, false, true)
{
    fillColor = Qt::white;
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    whiteBubble(mainWidget);
    auto* layout = new QHBoxLayout(mainWidget);
    layout->setContentsMargins(10, 8, 10, 8);
    m_label = new QLabel(mainWidget);
    m_label->setStyleSheet(QString::fromLatin1(kWhiteBubble));
    layout->addWidget(m_label);
}

// This bubble has no fixed size, so it must be fitted again after each change of text, or a longer
// line would be cut off.
void CPromptsWidget::setText(const QString& text)
{
    m_label->setText(text);
    adjustSize();
}

QString CPromptsWidget::text() const
{
    return m_label->text();
}

// ---- menu ------------------------------------------------------------------------------------

CRedPacketsMenu::CRedPacketsMenu(bool hideHistory, QWidget* parent)
    : CBasePopupWidget(parent)
{
    setObjectName(QStringLiteral("redPacketsMenu"));
    auto* column = new QVBoxLayout(mainWidget);
    column->setContentsMargins(0, 6, 0, 6);
    column->setSpacing(0);
    const QString style = QStringLiteral("QPushButton{border:none;background:transparent;color:white;font-size:14px;}"
                                         "QPushButton:hover{background-color:rgba(255,255,255,0.1);}");
    auto* send = new QPushButton(tr("发红包"), mainWidget);
    send->setObjectName(QStringLiteral("menuSend"));
    m_history = new QPushButton(tr("红包历史"), mainWidget);
    m_history->setObjectName(QStringLiteral("menuHistory"));
    for (QPushButton* b : {send, m_history}) {
        b->setFixedSize(120, 36);
        b->setCursor(Qt::PointingHandCursor);
        b->setFocusPolicy(Qt::NoFocus);
        b->setStyleSheet(style);
        column->addWidget(b);
    }
    m_history->setAttribute(Qt::WA_Hover);
    // Lets eventFilter() see the pointer enter and leave this entry, which shows and hides the
    // bubble.
    m_history->installEventFilter(this);
    m_history->setVisible(!hideHistory);
    connect(send, &QPushButton::clicked, this, &CRedPacketsMenu::onBtSendClicked);
    connect(m_history, &QPushButton::clicked, this, &CRedPacketsMenu::onBtHistoryClicked);
    connectAnswers(this);
    // Registered before the request goes out, so the claim is in place whenever the answer comes.
    // The menu wants the list only to learn whether it is empty.
    redpackets::expect(SE_RED_PACKET_LIST_ACK, this);
    CSocketControl::instance()->red_packet_list();
}

CRedPacketsMenu::~CRedPacketsMenu()
{
    // Pairs with expect() in the constructor: the menu can be destroyed before its list answer
    // arrives.
    redpackets::forget(this);
    if (m_noData)
        m_noData->close();
}

void CRedPacketsMenu::onRedPacketsResponse(SignalEventType eventType, QString, int nValue, void* pData)
{
    if (!redpackets::claim(eventType, this) || eventType != SE_RED_PACKET_LIST_ACK)
        return;
    // A failed status or a null payload leaves m_noHistory as it was, false at first. The history
    // entry then opens the dialog, which asks for the list itself and reports a failure there.
    if (nValue == 0 && pData && !m_historyOpened)
        m_noHistory = static_cast<QList<RedPacketsInfo>*>(pData)->isEmpty();
}

void CRedPacketsMenu::onBtSendClicked()
{
    (new CSendRedPacketsDialog(ownerWindow()))->show();
    track("rrpack");
    close();
}

// With a history known to be empty this shows a toast for 3000 ms and leaves the menu open;
// otherwise it opens the dialog and closes the menu. The press is tracked in both cases, under an
// id chosen by the login role.
void CRedPacketsMenu::onBtHistoryClicked()
{
    if (m_noHistory) {
        CToastMessage::showMessage(tr("暂无红包历史记录"), CToastMessage::TipError, ownerWindow(), 3000, QString());
    } else {
        m_historyOpened = true;
        // Cut before the dialog is created, because its constructor requests the same list: from
        // here on the menu receives no more answers, and m_noHistory stays as it is for the test
        // at the end.
        disconnect(CSocketControl::instance(), nullptr, this, nullptr);
        (new CRedPacketsHistoryDialog(ownerWindow()))->show();
    }
    track(CYqYavCore::instance()->loginInfo.role == YqLessonWords::student() ? "rrstuph" : "rrphistory");
    if (!m_noHistory)
        close();
}

bool CRedPacketsMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_history) {
        if (event->type() == QEvent::Enter && m_noHistory) {
            if (!m_noData)
                m_noData = new CNoDataArrowWidget(this);
            // The middle of the entry's left edge, in screen coordinates because the bubble is a
            // window of its own. If that point is (500, 300), the 160 x 70 bubble goes to x = 500
            // - 5 - 160 = 335 and y = 300 - 35 = 265, which leaves a gap of 5 px beside the entry.
            const QPoint left = m_history->mapToGlobal(QPoint(0, m_history->height() / 2));
            m_noData->move(left.x() - 5 - m_noData->width(), left.y() - m_noData->height() / 2);
            m_noData->show();
        } else if (event->type() == QEvent::Leave && m_noData) {
            m_noData->hide();
        }
    }
    return CBasePopupWidget::eventFilter(watched, event);
}

// ---- send dialog -----------------------------------------------------------------------------

namespace {

// The index doubles as the button id in the send dialog. Index 0 uses the room's student count
// without asking; 1 to 3 ask for a count and keep it in m_targetCounts[index - 1]. The order must
// match names[] in initUI().
const char* const kMenuSubjects[] = {"WHOLE", "EXAM_RECENT_CORRECT", "EXAM_CORRECT_RATE_100", "EXAM_CORRECT_RATE_80"};

// A negative count is taken as 0, for which updateAmountUI() turns the send button off.
int roomStudentCount()
{
    return qMax(0, CYqYavCore::instance()->courseInfo.onlineStudentCount);
}

} // namespace

CSendRedPacketsDialog::CSendRedPacketsDialog(QWidget* parent)
    : YqBaseMsgBox(580, 285, parent, true, 0, true)
{
    setObjectName(QStringLiteral("SendRedPacketsDialog"));
    m_requestTimer.setSingleShot(true);
    m_requestTimer.setInterval(2000);
    connect(&m_requestTimer, &QTimer::timeout, this, &CSendRedPacketsDialog::onRequestTimeout);
    // Must come before updateAmountUI() below, which writes into fields created here. Until the
    // state answer arrives m_coinsPerStudent is 0, so with 30 students the limits are at most 0
    // and at least 30, and a press on send is refused whatever the amount.
    initUI();
    // One packet sent at a time: from the press to the room's answer.
    new CRequestGuard({rightBt()}, this);
    connectAnswers(this);
    redpackets::expect(SE_RED_PACKET_STATE_ACK, this);
    CSocketControl::instance()->red_packet_state();
    updateAmountUI(roomStudentCount());
}

CSendRedPacketsDialog::~CSendRedPacketsDialog()
{
    redpackets::forget(this);
}

void CSendRedPacketsDialog::initUI()
{
    auto* title = new QLabel(tr("发红包"), mainWidget);
    title->setStyleSheet(QStringLiteral("QLabel{color:white;font-size:16px;font-weight:600;}"));
    title->setGeometry(20, 14, 80, 22);
    m_remainingLine = new QLabel(mainWidget);
    m_remainingLine->setObjectName(QStringLiteral("remainingLine"));
    m_remainingLine->setStyleSheet(QStringLiteral("QLabel{color:rgba(255,255,255,0.5);font-size:12px;}"));
    m_remainingLine->setGeometry(100, 16, 200, 20);
    updateRemainingLine();

    m_subjects = new QButtonGroup(this);
    m_subjects->setExclusive(true);
    const QString subjectStyle = QStringLiteral(
        "QPushButton{border:1px solid rgba(255,255,255,0.2);border-radius:4px;color:rgba(255,255,255,0.6);"
        "font-size:12px;background:transparent;}"
        "QPushButton:checked{border-color:#EF4F4C;color:white;background-color:rgba(239,79,76,0.2);}");
    const char* const names[] = {QT_TR_NOOP("全部"), QT_TR_NOOP("本题正确的学生"), QT_TR_NOOP("答题准确率\r\n100%"),
                                 QT_TR_NOOP("答题准确率超过\r\n80%")};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(tr(names[i]), mainWidget);
        b->setObjectName(QLatin1String(kMenuSubjects[i]));
        b->setCheckable(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(subjectStyle);
        // Tops at 50, 90, 130 and 170: 34 px of button and a gap of 6. The id given below is the
        // loop index, which onButtonClicked() uses to look up the subject.
        b->setGeometry(20, 50 + 40 * i, 140, 34);
        m_subjects->addButton(b, i);
    }
    // setChecked() does not emit buttonClicked, so no request starts here. The choice agrees with
    // m_subject, which begins as WHOLE.
    m_subjects->button(0)->setChecked(true);
    connect(m_subjects, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &CSendRedPacketsDialog::onButtonClicked);

    const QString labelStyle = QStringLiteral("QLabel{color:white;font-size:14px;}");
    const QString fieldStyle = QStringLiteral("QLineEdit{background-color:rgba(0,0,0,0.2);border:none;border-radius:4px;"
                                              "color:white;font-size:14px;padding-left:10px;}");
    auto* countLabel = new QLabel(tr("红包数量"), mainWidget);
    countLabel->setStyleSheet(labelStyle);
    countLabel->setGeometry(190, 60, 70, 34);
    m_countField = new QLineEdit(mainWidget);
    m_countField->setObjectName(QStringLiteral("countField"));
    // Filled by updateAmountUI(). onBtRightClicked() reads the count back from this text, so the
    // text must stay a plain number; the unit stands in the separate suffix label.
    m_countField->setReadOnly(true);
    m_countField->setFocusPolicy(Qt::NoFocus);
    m_countField->setStyleSheet(fieldStyle);
    m_countField->setGeometry(270, 60, 200, 34);
    m_countSuffix = new QLabel(mainWidget);
    m_countSuffix->setObjectName(QStringLiteral("countSuffix"));
    m_countSuffix->setStyleSheet(QStringLiteral("QLabel{color:rgba(255,255,255,0.6);font-size:14px;}"));
    m_countSuffix->setGeometry(480, 60, 90, 34);
    auto* amountLabel = new QLabel(tr("总金额"), mainWidget);
    amountLabel->setStyleSheet(labelStyle);
    amountLabel->setGeometry(190, 120, 70, 34);
    m_amountField = new QLineEdit(mainWidget);
    m_amountField->setObjectName(QStringLiteral("amountField"));
    m_amountField->setStyleSheet(fieldStyle);
    m_amountField->setGeometry(270, 120, 200, 34);
    // Keeps typed input to digits, without a sign. The range is left to onBtRightClicked(),
    // because the limits change with the subject and the state answer.
    m_amountField->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]+$")), m_amountField));
    m_amountField->installEventFilter(this);
    auto* currency = new QLabel(tr("棱光币"), mainWidget);
    currency->setStyleSheet(QStringLiteral("QLabel{color:rgba(255,255,255,0.6);font-size:14px;}"));
    currency->setGeometry(480, 120, 90, 34);
    setLeftBtText(tr("取消"));
    setRightBtText(tr("发红包"));
}

void CSendRedPacketsDialog::updateRemainingLine()
{
    m_remainingLine->setText(tr("你还可以发%1次").arg(m_remainingSends));
}

// Derives the limits from the student count: at least one coin a student, at most
// m_coinsPerStudent for each. For example, 30 students at 10 coins allow 30 to 300, and the field
// is set to 30. A count of 0 or less sets both limits to 0 and turns send off. Whatever the user
// had typed is replaced.
void CSendRedPacketsDialog::updateAmountUI(int count)
{
    m_countField->setText(QString::number(count));
    m_countSuffix->setText(tr("%1学生").arg(count));
    if (count <= 0) {
        m_maxAmount = 0;
        m_minAmount = 0;
        rightButton->setEnabled(false);
    } else {
        // Clamped: a product past 32 bits would turn negative.
        m_maxAmount = int(qMin<qint64>(qint64(count) * m_coinsPerStudent, std::numeric_limits<int>::max()));
        m_minAmount = count;
        rightButton->setEnabled(true);
    }
    m_amountField->setText(QString::number(m_minAmount));
}

void CSendRedPacketsDialog::onButtonClicked(QAbstractButton* button)
{
    const int index = m_subjects->id(button);
    // id() gives -1 for a button outside the group, which must not be used as an index.
    if (index < 0)
        return;
    m_subject = QLatin1String(kMenuSubjects[index]);
    if (index == 0) {
        m_remainingLine->show();
        updateAmountUI(roomStudentCount());
        return;
    }
    m_remainingLine->hide();
    // Shows the count from this subject's last answer. It is 0 before the first one, so send stays
    // off until the room has answered.
    updateAmountUI(m_targetCounts[index - 1]);
    // One count request is out at a time, because m_pendingTarget holds a single index and is what
    // ties the answer to its subject. A press made meanwhile still switches the subject and shows
    // its stored count, but asks for nothing.
    if (m_pendingTarget == 0) {
        m_pendingTarget = index;
        redpackets::expect(SE_INTERACT_TARGET_USER_ACK, this);
        CSocketControl::instance()->interact_subject_target_user(m_subject);
        m_requestTimer.start();
    }
}

// Frees the request slot after 2000 ms. Without this, an answer that never came would leave
// m_pendingTarget set and block later count requests.
void CSendRedPacketsDialog::onRequestTimeout()
{
    m_pendingTarget = 0;
}

// The text is composed on each showing, so it carries the limits that hold at that moment.
void CSendRedPacketsDialog::showPromptsWidget(bool show)
{
    if (show)
        redpackets::showTip(m_prompt, this, m_amountField, tr("金额不可超过%1，不可低于%2").arg(m_maxAmount).arg(m_minAmount));
    else
        redpackets::closeTip(m_prompt);
}

void CSendRedPacketsDialog::onBtRightClicked()
{
    const int amount = m_amountField->text().toInt();
    // The last test is needed when both limits are 0, since an amount of 0 would pass the first
    // two. An empty field and a number too large for an int also read as 0 and are refused here.
    if (amount > m_maxAmount || amount < m_minAmount || amount <= 0) {
        showPromptsWidget(true);
        return;
    }
    // Kept apart from the fields because the user can pick another subject before the answer,
    // which rewrites count and amount. The chat message must name what was sent.
    m_sentAmount = amount;
    m_sentCount = m_countField->text().toInt();
    m_sentSubject = m_subject;
    redpackets::expect(SE_AWARD_RED_PACKET_ACK, this);
    CSocketControl::instance()->award_red_packet(m_subject, QStringLiteral("RANDOM"), amount);
}

void CSendRedPacketsDialog::showMsgTip(const QString& message, const QString& detail, bool success)
{
    // Failures share one tip that is reused; a success gets a fresh one halfway down the dialog,
    // and its detail text is not shown.
    if (!success) {
        showFailureTip(m_messageTip, this, message, detail);
        return;
    }
    auto* tip = new CMessageTip(this, CMessageTip::Info);
    tip->setYOffset(height() / 2);
    tip->showText(message, this, true, CMessageTip::Info, QString());
}

void CSendRedPacketsDialog::onRedPacketsResponse(SignalEventType eventType, QString strValue, int nValue, void* pData)
{
    if (!redpackets::claim(eventType, this))
        return;
    if (eventType == SE_RED_PACKET_STATE_ACK) {
        bool number = false;
        const int coins = strValue.toInt(&number);
        // The status carries the sends left and the text the coins a student. Both are checked
        // before either is stored, so a bad answer leaves the earlier pair whole. The text is
        // shown as detail only with a negative status; otherwise it is a coin value that could not
        // be used.
        if (nValue < 0 || !number || coins < 0) {
            showMsgTip(tr("请求失败，请重新打开"), nValue < 0 ? strValue : QString(), false);
            return;
        }
        m_remainingSends = nValue;
        m_coinsPerStudent = coins;
        updateRemainingLine();
        // Another subject shows a count of its own, which the room's count must not overwrite.
        if (m_subject == QLatin1String("WHOLE"))
            updateAmountUI(roomStudentCount());
    } else if (eventType == SE_INTERACT_TARGET_USER_ACK) {
        m_requestTimer.stop();
        if (nValue < 0)
            showMsgTip(tr("请求失败"), strValue, false);
        else if (m_pendingTarget > 0) {
            // Stored even when the user has moved on, so a later press on that subject can show it
            // at once: an answer for index 3 goes to slot 2. The fields change only if that
            // subject is still the chosen one.
            m_targetCounts[m_pendingTarget - 1] = nValue;
            if (m_subject == QLatin1String(kMenuSubjects[m_pendingTarget]))
                updateAmountUI(nValue);
        }
        // Cleared after a failure too, so that the next press can ask again.
        m_pendingTarget = 0;
    } else if (eventType == SE_AWARD_RED_PACKET_ACK) {
        // Success is the packet in the payload; the status holds only the low 32 bits of its number.
        if (const auto* packet = static_cast<const RedPacketsInfo*>(pData)) {
            // Announces the packet in the chat with the values saved at the press, plus the number
            // and time that came in the payload.
            emit CSocketControl::instance()->sigChatMessageEvent(
                QStringLiteral("RED_PACKET"),
                CRedPacketsDialog::chatText(m_sentAmount, m_sentCount, m_sentSubject, packet->seq, packet->ts));
            // Keeps send off during the second in which the success tip is read and the dialog
            // waits to close.
            rightButton->setEnabled(false);
            showMsgTip(tr(" 红包发送成功 "), QString(), true);
            track("rsrpack");
            // Bound to this dialog, so the call is dropped if the dialog is destroyed within that
            // second.
            QTimer::singleShot(1000, this, &CSendRedPacketsDialog::onCloseWindow);
            return;
        }
        // Without a packet in the payload the answer is a refusal. The dialog stays open with its
        // fields unchanged.
        showMsgTip(redpackets::awardRefusal(strValue, false), QString(), false);
    }
}

bool CSendRedPacketsDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_amountField) {
        // The limits appear as soon as the field gets the focus, before anything is typed, and go
        // when it loses it. The event is passed on in both cases, so the field still handles it.
        if (event->type() == QEvent::FocusIn)
            showPromptsWidget(true);
        else if (event->type() == QEvent::FocusOut)
            showPromptsWidget(false);
    }
    return YqBaseMsgBox::eventFilter(watched, event);
}

void CSendRedPacketsDialog::mousePressEvent(QMouseEvent* event)
{
    // A press that reaches the dialog itself takes the focus out of the amount field. The
    // resulting FocusOut closes the prompt through eventFilter().
    if (m_amountField->hasFocus())
        setFocus();
    YqBaseMsgBox::mousePressEvent(event);
}

// ---- receiver row ----------------------------------------------------------------------------

class CRedPacketsUserWidget::CPictureManage : public CPictureObserver
{
public:
    explicit CPictureManage(CRedPacketsUserWidget* row)
        : CPictureObserver(row), m_row(row)
    {
    }
    // The size reported for the picture; the row scales what it gets down to 24 x 24.
    QSize getHeadImageSize() override { return QSize(36, 36); }
    void updateHeadImage(QSharedPointer<QPixmap> pixmap) override
    {
        if (m_row)
            m_row->updateHeadImage(pixmap);
    }

private:
    // Guarded, so a picture that arrives after the row is destroyed is dropped.
    QPointer<CRedPacketsUserWidget> m_row;
};

CRedPacketsUserWidget::CRedPacketsUserWidget(const YqUserInfo& user, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("redPacketsUserWidget"));
    initRedPacketsResources();
    setFixedSize(242, 28);
    m_head = new QLabel(this);
    m_head->setGeometry(0, 2, 24, 24);
    m_name = new QLabel(this);
    // Names come from users: as plain text, one that contains markup is shown as typed.
    m_name->setTextFormat(Qt::PlainText);
    m_name->setStyleSheet(QStringLiteral("QLabel{color:white;font-size:14px;}"));
    m_name->setGeometry(32, 0, 140, 28);
    auto* gold = new QLabel(this);
    gold->setPixmap(QPixmap(QStringLiteral(":res/images/uibase/gold.png")).scaled(20, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    gold->setGeometry(176, 4, 20, 20);
    m_coins = new QLabel(this);
    m_coins->setStyleSheet(QStringLiteral("QLabel{color:#F5A623;font-size:14px;}"));
    m_coins->setGeometry(200, 0, 42, 28);
    // Must exist before updateUI(), which hands it to the picture request.
    m_picture = new CPictureManage(this);
    updateUI(user);
}

CRedPacketsUserWidget::~CRedPacketsUserWidget() = default;

// Serves new rows and reused ones. A name of 12 characters becomes its first 10 and "...", while
// one of exactly 10 stays whole.
void CRedPacketsUserWidget::updateUI(const YqUserInfo& user)
{
    m_userId = user.userId;
    m_name->setText(user.name.size() > 10 ? user.name.left(10) + QStringLiteral("...") : user.name);
    m_coins->setText(QStringLiteral("+%1").arg(user.coinCount));
    // Set first, so a reused row does not go on showing the previous person. It stays if there is
    // no avatar or no network object.
    updateHeadImage(QSharedPointer<QPixmap>::create(QStringLiteral(":res/images/headoffline.png")));
    if (!user.avatar.isEmpty())
        if (CYqNetworkRequest* network = CYqNetworkRequest::instance())
            network->getHeadPicture(user.avatar, m_picture);
}

void CRedPacketsUserWidget::updateHeadImage(QSharedPointer<QPixmap> pixmap)
{
    // A missing or empty picture leaves the present one in place.
    if (!pixmap || pixmap->isNull())
        return;
    // Round, 24 x 24.
    QPixmap round(24, 24);
    // A new pixmap has undefined content, and the clip keeps the picture out of the corners, so
    // they must be cleared first.
    round.fill(Qt::transparent);
    QPainter painter(&round);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addEllipse(0, 0, 24, 24);
    painter.setClipPath(clip);
    painter.drawPixmap(0, 0, pixmap->scaled(24, 24, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    // Painting has to end before the pixmap is handed to the label.
    painter.end();
    m_head->setPixmap(round);
}

QString CRedPacketsUserWidget::nameText() const { return m_name->text(); }
QString CRedPacketsUserWidget::coinText() const { return m_coins->text(); }

// ---- history dialog --------------------------------------------------------------------------

CRedPacketsHistoryDialog::CRedPacketsHistoryDialog(QWidget* parent)
    : YqBaseMsgBox(450, 285, parent, true, 0, true)
{
    setObjectName(QStringLiteral("RedPacketsHistoryDialog"));
    hideLeftBt();
    hideRightBt();
    // Creates the widgets and the guard that the answers fill, so it runs before the list is
    // requested.
    initUI();
    connectAnswers(this);
    redpackets::expect(SE_RED_PACKET_LIST_ACK, this);
    CSocketControl::instance()->red_packet_list();
}

CRedPacketsHistoryDialog::~CRedPacketsHistoryDialog()
{
    redpackets::forget(this);
}

void CRedPacketsHistoryDialog::initUI()
{
    auto* title = new QLabel(tr("红包历史记录"), mainWidget);
    title->setStyleSheet(QStringLiteral("QLabel{color:white;font-size:16px;font-weight:600;}"));
    title->setGeometry(20, 14, 200, 22);
    m_left = new CScrollWidget(mainWidget);
    // The top of 44 plus this height ends 10 px above the bottom of mainWidget, because 54 = 44 +
    // 10.
    m_left->setGeometry(10, 44, 160, mainWidget->height() - 54);
    m_left->scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_noPacket = new QLabel(tr("本堂课你还未发红包"), mainWidget);
    m_noPacket->setObjectName(QStringLiteral("noPacket"));
    m_noPacket->setAlignment(Qt::AlignCenter);
    m_noPacket->setStyleSheet(QStringLiteral("QLabel{color:rgba(255,255,255,0.6);font-size:14px;}"));
    m_noPacket->setGeometry(0, 44, mainWidget->width(), mainWidget->height() - 54);
    m_noPacket->hide();
    m_right = new CScrollWidget(mainWidget);
    m_right->setGeometry(180, 44, 262, mainWidget->height() - 54);
    m_right->scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_heading = new QLabel(m_right->contentWidget);
    m_heading->setObjectName(QStringLiteral("heading"));
    m_heading->setStyleSheet(QStringLiteral("QLabel{color:white;font-size:14px;}"));
    m_heading->setGeometry(10, 8, 230, 24);
    m_right->hide();
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    connect(m_group, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &CRedPacketsHistoryDialog::onButtonClicked);
    // One packet's claims asked for at a time, whichever packet: the page shows the last answer.
    m_infoGuard = new CRequestGuard(this);
}

// Buttons are pooled: missing ones are created, existing ones get new text and number, and surplus
// ones are hidden. The list belongs to the caller; the texts and numbers are copied out of it.
void CRedPacketsHistoryDialog::createLeftMenuBt(QList<RedPacketsInfo>* list)
{
    // Returns early because the end of this method uses m_buttons.first(), which needs at least
    // one button.
    if (list->isEmpty()) {
        m_noPacket->show();
        m_left->hide();
        m_right->hide();
        return;
    }
    m_noPacket->hide();
    m_left->show();
    for (int i = 0; i < list->size(); ++i) {
        if (i >= m_buttons.size()) {
            auto* b = new QPushButton(m_left->contentWidget);
            b->setCheckable(true);
            b->setFocusPolicy(Qt::NoFocus);
            b->setCursor(Qt::PointingHandCursor);
            b->setStyleSheet(QStringLiteral("QPushButton{border:1px solid #6A6A6A;border-radius:4px;color:rgba(255,255,255,0.6);"
                                            "font-size:14px;background:transparent;}"
                                            "QPushButton:checked{background-color:#6A6A6A;color:white;}"));
            b->setGeometry(0, 10 + 46 * i, 140, 36);
            m_group->addButton(b);
            m_infoGuard->addButton(b);
            m_buttons.append(b);
        }
        QPushButton* b = m_buttons.at(i);
        b->setText(redpackets::clockText(list->at(i).ts) + tr(" 的红包"));
        // Stored as a 64-bit value and read back with toLongLong(), so the packet number is not
        // cut to an int.
        b->setProperty("red_packets_seq", QVariant::fromValue<qint64>(list->at(i).seq));
        b->show();
    }
    for (int i = list->size(); i < m_buttons.size(); ++i)
        m_buttons.at(i)->hide();
    // Three packets put the last button at 10 + 46 * 2 = 102 and make the content 10 + 46 * 3 =
    // 148 high, which leaves 10 px below it.
    m_left->contentWidget->setFixedHeight(10 + 46 * list->size());
    m_buttons.first()->setChecked(true);
    // Called by hand because setChecked() does not emit buttonClicked; without it the first packet
    // would be marked but its receivers never requested.
    onButtonClicked(m_buttons.first());
}

void CRedPacketsHistoryDialog::onButtonClicked(QAbstractButton* button)
{
    if (!button)
        return;
    // Hidden until the answer comes, so the receivers of the previous packet do not stand beside
    // the newly chosen one.
    m_right->hide();
    redpackets::expect(SE_RED_PACKET_RESULT_PAGE_ACK, this);
    CSocketControl::instance()->red_packet_info(button->property("red_packets_seq").toLongLong(), 1);
}

// Rows are pooled like the packet buttons. A new row is filled by its own constructor, so only a
// reused one needs updateUI(). An empty list changes the heading and hides the rows.
void CRedPacketsHistoryDialog::createRightUserInfo(QList<YqUserInfo>* users)
{
    m_heading->setText(users->isEmpty() ? tr("暂无人领取红包") : tr("红包领取情况:"));
    for (int i = 0; i < users->size(); ++i) {
        if (i >= m_rows.size()) {
            auto* row = new CRedPacketsUserWidget(users->at(i), m_right->contentWidget);
            row->move(10, 40 + 38 * i);
            m_rows.append(row);
        } else {
            m_rows.at(i)->updateUI(users->at(i));
        }
        m_rows.at(i)->show();
    }
    for (int i = users->size(); i < m_rows.size(); ++i)
        m_rows.at(i)->hide();
    // Each row takes 38 px: 28 of row and a gap of 10. Three receivers give 40 + 38 * 3 = 154,
    // with the last row from 116 to 144.
    m_right->contentWidget->setFixedHeight(40 + 38 * users->size());
    m_right->show();
    // Otherwise the list would open at the place where the previous packet's list was scrolled to.
    m_right->scrollArea->verticalScrollBar()->setValue(0);
}

void CRedPacketsHistoryDialog::showMsgTip(const QString& message, const QString& detail)
{
    showFailureTip(m_messageTip, this, message, detail);
}

void CRedPacketsHistoryDialog::onRedPacketsResponse(SignalEventType eventType, QString strValue, int nValue, void* pData)
{
    if (!redpackets::claim(eventType, this))
        return;
    if (eventType == SE_RED_PACKET_LIST_ACK) {
        // Here any status other than 0 is a failure, unlike the state answer in the send dialog,
        // whose status is a count. A status of 0 with a null payload changes nothing.
        if (nValue != 0)
            showMsgTip(tr("请求失败，请重新打开"), strValue);
        else if (pData)
            createLeftMenuBt(static_cast<QList<RedPacketsInfo>*>(pData));
    } else if (eventType == SE_RED_PACKET_RESULT_PAGE_ACK) {
        if (nValue != 0) {
            showMsgTip(tr("请求失败"), strValue);
        } else if (pData) {
            // Receivers of a page: the name and the coins taken; the page has no pictures.
            QList<YqUserInfo> users;
            for (const RedPacketResults& result : static_cast<const RedPacketResultsPage*>(pData)->redPacketResults) {
                YqUserInfo user;
                user.name = result.username;
                user.coinCount = result.grabCoin;
                users.append(user);
            }
            // The list is a local, which is enough because the rows copy the name and coins during
            // this call.
            createRightUserInfo(&users);
        }
    }
}
