/*
 * Shows the settings popup with its three switches and saves each change as a teacher property on
 * the server. The shared appConfig holds the state: the constructor reads it, and the handlers
 * update it, so a popup opened later starts from the current values. The praise switch changes its
 * flag first and then sends it. The two chat switches send the wanted value and change flag and
 * switch in chatBanReplied once the server has confirmed. A request guard per switch is held from
 * the request to its reply.
 */
#include "CSettingWidget.h"

#include "CRequestGuard.h"
#include "CSwitchButton.h"
#include "CToastMessage.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "DeviceCheckStyle.h"
#include "WidgetFont.h"
#include "YqTrackAgent.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLabel>
#include <QPainter>
#include <QStyleOption>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const char kTrackCode[] = "0090";
constexpr int kToastMs = 3000;

// The height is a range because the YQL row is shown to teachers only. The label selectors match
// the object names given in the constructor, so both must change together.
const char kStyle[] =
    "CSettingWidget{min-width:224px;max-width:224px;min-height:151px;max-height:227px;"
    "background:rgba(69,69,69,1);border-radius:4px;}"
    "QLabel{" YQ_UI_FONT_CSS "}"
    "QLabel#function_setting_label,QLabel#answer_setting_label{min-height:20px;max-height:20px;font-size:14px;color:#FFFFFF;}"
    "QLabel#enable_praise_effect_label,QLabel#auto_forbid_chat_label,QLabel#yql_auto_forbid_chat_label"
    "{min-height:20px;max-height:20px;font-size:14px;color:rgba(255,255,255,0.7);}"
    "QLabel#separator_line{min-width:204px;max-width:204px;min-height:1px;max-height:1px;background:rgba(255,255,255,0.05);}";

// The request's address without its query (which carries the access token), for log lines.
QString addressForLog(const YqYavCore::Request& request)
{
    // Drops the fragment together with the query; scheme, host and path remain for the log.
    return QUrl(request.url).adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

// The server confirmed: a success code in an envelope that carries a code (a reply without one, or
// with a code of another type, confirms nothing).
bool confirmed(const YqYavCore::Response& response)
{
    if (response.code != YqYavCore::Response::Success)
        return false;
    // Bytes that are not JSON give an empty document, whose object has no "code", so they fail the
    // check below without a separate parse test. {"code":0} and {"code":"0"} both pass, while {}
    // and {"code":null} do not.
    const QJsonDocument document = QJsonDocument::fromJson(response.raw);
    const QJsonValue code = document.object().value(QLatin1String("code"));
    return code.isDouble() || code.isString();
}

void logFailure(const QString& what, const YqYavCore::Request& request, const YqYavCore::Response& response)
{
    qDebug().noquote() << what << addressForLog(request) << " error: " << response.message;
}

} // namespace

CSettingWidget::CSettingWidget(QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
{
    setObjectName(QStringLiteral("CSettingWidget"));
    // Leaves the area outside the rounded background see-through; paintEvent draws the visible
    // panel.
    setAttribute(Qt::WA_TranslucentBackground);
    // The popup is destroyed when it closes, so nothing that must last may be kept in its members.
    setAttribute(Qt::WA_DeleteOnClose);

    const AppConfig& config = CYqYavCore::instance()->appConfig;
    // The last argument is the auto-switch setting: on for praise, which moves at the press, and
    // off for the two chat switches, which chatBanReplied moves through startSwitch.
    m_praise = createSwitch(QStringLiteral("enable_praise_effect_button"), config.likeBeepEnabled, true);
    m_answer = createSwitch(QStringLiteral("enable_answer_auto_forbid_chat"), config.silentInQuestionHandle, false);
    m_yql = createSwitch(QStringLiteral("enable_yql_answer_auto_forbid_chat"), config.silentInYql, false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(6);
    layout->addWidget(DeviceCheckStyle::label(this, QStringLiteral("function_setting_label"), tr("Effect setting")));
    layout->addWidget(optionRow(QStringLiteral("enable_praise_effect_label"), tr("enable praise effect"), m_praise));
    layout->addSpacing(4);
    layout->addWidget(DeviceCheckStyle::label(this, QStringLiteral("separator_line"), QString()), 0, Qt::AlignHCenter);
    layout->addSpacing(3);
    layout->addWidget(DeviceCheckStyle::label(this, QStringLiteral("answer_setting_label"), tr("Answer Setting")), 0, Qt::AlignLeft);
    layout->addWidget(optionRow(QStringLiteral("auto_forbid_chat_label"), tr("answer to auto forbid chat"), m_answer));
    QWidget* yqlRow = optionRow(QStringLiteral("yql_auto_forbid_chat_label"), tr("YQL answer to auto forbid chat"), m_yql);
    layout->addWidget(yqlRow);
    layout->addStretch();
    // The row is built for everyone and only hidden, so m_yql and its guard exist whatever the
    // user's role is.
    yqlRow->setVisible(CYqYavCore::instance()->isSelfTeacher());
    setStyleSheet(QLatin1String(kStyle));
    // Comes after the row's visibility and the style sheet are set, because both change the size
    // the layout asks for.
    adjustSize();

    // The switches are connected only now, after createSwitch has set their initial state, so
    // setting that state cannot send a request.
    connect(m_praise, SIGNAL(toggled(bool)), this, SLOT(onBtEnablePraiseEffectClicked()));
    // The praise switch flips at once: a second press before the reply would race the first.
    m_praiseGuard = new CRequestGuard(this);
    m_praiseGuard->addWidget(m_praise);
    connect(m_answer, &CSwitchButton::toggled, this, &CSettingWidget::onBtEnableAnswerAutoForbidChatClicked);
    connect(m_yql, &CSwitchButton::toggled, this, &CSettingWidget::onBtEnableYQLAnswerAutoForbidChatClicked);
    m_answerGuard = new CRequestGuard(this);
    m_answerGuard->addWidget(m_answer);
    m_yqlGuard = new CRequestGuard(this);
    m_yqlGuard->addWidget(m_yql);
}

CSwitchButton* CSettingWidget::createSwitch(const QString& name, bool on, bool autoSwitch)
{
    auto* button = new CSwitchButton(this);
    button->setObjectName(name);
    button->setSwitchSize(24, 10);
    button->setSwitchMargin(1);
    // The track and its margin: the thumb, as high as both, is drawn whole.
    button->setFixedSize(button->sizeHint());
    button->setCursor(Qt::PointingHandCursor);
    button->setBackgroundColor(QColor(QStringLiteral("#282828")));
    button->setCheckedBackground(QColor(QStringLiteral("#282828")));
    button->setThumbColor(QColor(QStringLiteral("#7F7F7F")));
    button->setCheckedThumbColor(QColor(QStringLiteral("#EF4C4F")));
    button->setAutoSwitch(autoSwitch);
    // Sets the state taken from the configuration; no handler is connected yet at this point.
    button->setToggle(on);
    return button;
}

QWidget* CSettingWidget::optionRow(const QString& labelName, const QString& text, CSwitchButton* button)
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(DeviceCheckStyle::label(row, labelName, text));
    layout->addStretch();
    // createSwitch made the switch a child of the popup. It moves into the row here, so hiding the
    // row hides the switch along with its label.
    button->setParent(row);
    layout->addWidget(button, 0, Qt::AlignVCenter);
    return row;
}

void CSettingWidget::paintEvent(QPaintEvent* event)
{
    // The style sheet's background has to be drawn by hand for a QWidget subclass, and with a
    // translucent window nothing else would fill the panel.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}

void CSettingWidget::onBtEnablePraiseEffectClicked()
{
    // A reference into the shared configuration, so the flip below takes effect for the whole
    // program before the server has answered.
    bool& flag = CYqYavCore::instance()->appConfig.likeBeepEnabled;
    flag = !flag;
    YqTrackAgent::instance()->onEventTriger4NormalType(flag ? QStringLiteral("switch_on_yinxiao")
                                                            : QStringLiteral("switch_off_yinxiao"),
                                                       QLatin1String(kTrackCode));
    if (CYqNetworkRequest* requests = CYqNetworkRequest::instance()) {
        m_praiseGuard->hold(CRequestGuard::backendTimeoutMs);
        // Sends the flag after its flip: a flag that was false is now true and goes out as 1. The
        // chat switches differ in that they send the opposite of an unchanged flag.
        requests->setCommonTeacherProperties(
            QStringLiteral("defaultLikeBeepEnabled"), QJsonValue(flag ? 1 : 0), this,
            SLOT(onEnablePraiseEffectRequestFinished(const YqYavCore::Request&, const YqYavCore::Response&)));
    }
}

void CSettingWidget::onBtEnableAnswerAutoForbidChatClicked()
{
    // The switch waits for its answer: each success flips the flag, so a second request would
    // turn it back here while the server keeps the first change.
    if (m_answerPending)
        return;
    // A copy, since the configuration must stay as it is until the reply. With the flag false the
    // request asks for 1, and chatBanReplied makes it true on success.
    const bool flag = CYqYavCore::instance()->appConfig.silentInQuestionHandle;
    // Without a request object nothing is marked pending, so the next press can try again.
    if (CYqNetworkRequest* requests = CYqNetworkRequest::instance()) {
        m_answerPending = true;
        m_answerGuard->hold(CRequestGuard::backendTimeoutMs);
        requests->setCommonTeacherProperties(
            QStringLiteral("defaultSilentInQuestionHandle"), QJsonValue(flag ? 0 : 1), this,
            SLOT(onEnableAnswerAutoForbidRequestFinished(const YqYavCore::Request&, const YqYavCore::Response&)));
    }
}

void CSettingWidget::onBtEnableYQLAnswerAutoForbidChatClicked()
{
    // Works like the answer switch, with its own pending mark and guard, so the two can wait for
    // their replies independently.
    if (m_yqlPending)
        return;
    const bool flag = CYqYavCore::instance()->appConfig.silentInYql;
    if (CYqNetworkRequest* requests = CYqNetworkRequest::instance()) {
        m_yqlPending = true;
        m_yqlGuard->hold(CRequestGuard::backendTimeoutMs);
        requests->setCommonTeacherProperties(
            QStringLiteral("defaultSilentInYql"), QJsonValue(flag ? 0 : 1), this,
            SLOT(onEnableYQLAnswerAutoForbidChatRequestFinished(const YqYavCore::Request&, const YqYavCore::Response&)));
    }
}

void CSettingWidget::onEnablePraiseEffectRequestFinished(const YqYavCore::Request& request,
                                                         const YqYavCore::Response& response)
{
    // Released before the result is looked at, so the switch becomes usable again on success,
    // refusal and timeout alike.
    m_praiseGuard->release();
    if (!confirmed(response))
        logFailure(QStringLiteral("onEnablePraiseEffectRequestFinished"), request, response);
    // A refusal is only logged; an answer that never came is told.
    if (response.code == YqYavCore::Response::Timeout)
        CToastMessage::showMessage(CRequestGuard::timeoutText(), CToastMessage::TipError,
                                   CYqYavCore::instance()->classroomWindow.data(), kToastMs, QString());
}

void CSettingWidget::onEnableAnswerAutoForbidRequestFinished(const YqYavCore::Request& request,
                                                             const YqYavCore::Response& response)
{
    // Cleared for every outcome; if it stayed set after a failure, the click handler would ignore
    // all later presses.
    m_answerPending = false;
    m_answerGuard->release();
    // The flag goes in by reference, so chatBanReplied can change the configuration itself. The
    // text function is a static member and therefore fits a plain function pointer.
    chatBanReplied(QStringLiteral("onEnableAnswerAutoForbidRequestFinished"), request, response,
                   CYqYavCore::instance()->appConfig.silentInQuestionHandle, m_answer, &CSettingWidget::answerResultText);
}

void CSettingWidget::onEnableYQLAnswerAutoForbidChatRequestFinished(const YqYavCore::Request& request,
                                                                    const YqYavCore::Response& response)
{
    m_yqlPending = false;
    m_yqlGuard->release();
    chatBanReplied(QStringLiteral("onEnableYQLAnswerAutoForbidChatRequestFinished"), request, response,
                   CYqYavCore::instance()->appConfig.silentInYql, m_yql, &CSettingWidget::yqlResultText);
}

// Common end of both chat-ban requests. Flag, switch and text function must belong to the same
// setting, because a confirmed reply flips the first two together and words the toast from the
// third.
void CSettingWidget::chatBanReplied(const QString& what, const YqYavCore::Request& request,
                                    const YqYavCore::Response& response, bool& flag, CSwitchButton* button,
                                    QString (*text)(bool, bool))
{
    QWidget* classroom = CYqYavCore::instance()->classroomWindow.data();
    if (confirmed(response)) {
        // The request asked for the opposite of the flag, so a confirmation means flipping it.
        // This holds only while one request at a time is open for each switch, which the pending
        // marks ensure.
        flag = !flag;
        button->startSwitch();
        // The text is chosen after the flip, so it names the new state: a flag that went from
        // false to true gives the "Open" wording.
        if (m_toastVisible)
            CToastMessage::showMessage(text(true, flag), CToastMessage::TipInfo, classroom, kToastMs, QString());
        return;
    }
    // Logged before the toast test, so a failure leaves a trace even when no toast is shown.
    logFailure(what, request, response);
    if (!m_toastVisible)
        return;
    // The flag did not change, so it still tells the old state: true means that switching off was
    // tried, and the text says that closing failed.
    QString shown = text(false, flag);
    // A reply of the wrong shape carries no message of the server's.
    if (response.code != YqYavCore::Response::Success && !response.message.isEmpty())
        shown += QLatin1Char('(') + response.message + QLatin1Char(')');
    CToastMessage::showMessage(shown, CToastMessage::TipError, classroom, kToastMs, QString());
}

// The meaning of flagOn depends on the outcome: after a success it is the new state, after a
// failure the state that remained. That is why the open and close wordings are swapped between the
// two returns.
QString CSettingWidget::answerResultText(bool success, bool flagOn)
{
    if (success)
        return flagOn ? tr("Open answer auto forbid chat success.") : tr("Close answer auto forbid chat success");
    return flagOn ? tr("failed to close answer auto forbid chat") : tr("failed to open answer auto forbid chat");
}

// Takes its arguments in the same sense as answerResultText; the two signatures must stay equal,
// since chatBanReplied calls either through one pointer type.
QString CSettingWidget::yqlResultText(bool success, bool flagOn)
{
    if (success)
        return flagOn ? tr("Open YQL answer auto forbid chat success.") : tr("Close YQL answer auto forbid chat success");
    return flagOn ? tr("failed to close YQL answer auto forbid chat") : tr("failed to open YQL answer auto forbid chat");
}
