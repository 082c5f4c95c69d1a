/*
 * Builds a student's row and keeps its two buttons in step with that student's state. The
 * constructor only creates the widgets; the row class must then call buildRow(), which lays them
 * out and shows the first state. A click looks up the user's present state in Uifeatures and runs
 * the matching callback of AnswerStageActions, without touching the button. The button changes
 * when a user update arrives through sigUpdateUserInfo and passes the row's user id check.
 */
#include "CAnswerListItem.h"

#include "AnswerStageActions.h"
#include "AnswerStyle.h"
#include "CElidedLabel.h"
#include "CRequestGuard.h"
#include "RequestAsks.h"
#include "CYqYavCore.h"
#include "Uifeatures.h"
#include "Utility.h"
#include "WidgetFont.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// The :disabled button rule is as specific as the red ones, so its place after them is what turns
// a disabled button grey even while canStepDown or canMicDown is "true".
const char* const kSharedStyle = R"(
QLabel { background: transparent; font-size: 12px; color: rgba(255, 255, 255, 0.8); }
QLabel:disabled { color: rgba(255, 255, 255, 0.3); }
QWidget#operate_widget { background: transparent; }
QPushButton#step_button, QPushButton#lianmai_button {
    max-height: 20px; min-height: 20px; padding: 0px 2px; border-radius: 10px;
    font-size: 11px; color: #FFFFFF; background: transparent; border: 1px solid rgba(255, 255, 255, 0.6);
}
QPushButton#step_button[canStepDown="true"], QPushButton#lianmai_button[canMicDown="true"] {
    color: #EF4C4F; border: 1px solid #EF4C4F;
}
QPushButton#step_button:disabled, QPushButton#lianmai_button:disabled {
    color: rgba(255, 255, 255, 0.3); border: 1px solid rgba(255, 255, 255, 0.2);
}
)";

} // namespace

QString CAnswerListItem::sharedStyle()
{
    return QString::fromLatin1(kSharedStyle);
}

CAnswerListItem::CAnswerListItem(const StudentAnswerDetail& detail, QWidget* parent)
    : QWidget(parent)
    , m_detail(detail)
{
    m_name = new CElidedLabel(this);
    m_name->setObjectName(QStringLiteral("name_label"));
    m_name->setTextFormat(Qt::PlainText);
    m_name->setTextFont(QFont(QStringLiteral(YQ_UI_FONT_FAMILY), 12));
    m_name->setElideWidth(0);
    m_name->setText(m_detail.answerInfo.username);
    m_time = new QLabel(Utility::secConvertToTime(m_detail.answerInfo.duration), this);
    m_time->setObjectName(QStringLiteral("answer_time"));

    m_box = new QWidget(this);
    m_box->setObjectName(QStringLiteral("operate_widget"));
    m_step = new QPushButton(m_box);
    m_step->setObjectName(QStringLiteral("step_button"));
    m_lianmai = new QPushButton(m_box);
    m_lianmai->setObjectName(QStringLiteral("lianmai_button"));
    for (QPushButton* button : {m_step, m_lianmai}) {
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::NoFocus);
    }
    m_aiTutorPlaceholder = new QLabel(m_box);
    m_aiTutorPlaceholder->setObjectName(QStringLiteral("ai_tutor_oper"));
    connect(m_step, &QPushButton::clicked, this, &CAnswerListItem::onStepClicked);
    connect(m_lianmai, &QPushButton::clicked, this, &CAnswerListItem::onLianmaiClicked);
    (new CRequestGuard({m_step}, this))->setAsk([this] { return requestask::stage(m_detail.answerInfo.userId); });
    (new CRequestGuard({m_lianmai}, this))->setAsk([this] { return requestask::voice(m_detail.answerInfo.userId); });

    // Where isSelfStudent() holds, the row is not connected and keeps the state buildRow() gave
    // it, unless an update method is called directly.
    if (!CYqYavCore::instance()->isSelfStudent())
        connect(Uifeatures::instance(), &Uifeatures::sigUpdateUserInfo, this,
                &CAnswerListItem::updateUserOnTableAndLianmaiStatus);
}

// The translation context is the class name from the virtual metaObject(). During the base
// constructor that would still be CAnswerListItem, so texts are set from buildRow() or later, and
// each row class needs its own translations of the shared button texts.
QString CAnswerListItem::text(const char* source) const
{
    return QCoreApplication::translate(metaObject()->className(), source);
}

// Call it once per row: Qt refuses a second layout on a widget that already has one. The value
// widgets become children of the row through the layout.
void CAnswerListItem::buildRow(const QList<QWidget*>& values, const Geometry& geometry, const Placeholder& placeholder)
{
    auto* boxLayout = new QHBoxLayout(m_box);
    boxLayout->setContentsMargins(0, 0, geometry.boxRightMargin, 0);
    boxLayout->setSpacing(geometry.boxSpacing);
    boxLayout->addWidget(m_step);
    boxLayout->addWidget(m_lianmai);
    boxLayout->addWidget(m_aiTutorPlaceholder);
    boxLayout->addStretch();
    m_aiTutorPlaceholder->setText(placeholder.text);
    if (!placeholder.style.isEmpty())
        m_aiTutorPlaceholder->setStyleSheet(placeholder.style);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(geometry.rowMargins);
    row->setSpacing(0);
    // Position i in this list picks widths[i] and gaps[i], name and time being 0 and 1. With the
    // detail list's measures the third column starts at 6+44+35+52+25 = 162 px. value(i) yields 0
    // past the end, so a missing width would collapse its column to nothing, while a missing gap
    // only closes the space.
    const QList<QWidget*> columns = QList<QWidget*>{m_name, m_time} + values;
    for (int i = 0; i < columns.size(); ++i) {
        columns.at(i)->setFixedWidth(geometry.widths.value(i));
        row->addWidget(columns.at(i));
        row->addSpacing(geometry.gaps.value(i));
    }
    row->addWidget(m_box, 1);

    // An offline student's row is dimmed; its labels are not updated live.
    const bool online = m_detail.online;
    // The first state takes a non-empty position as being on stage; later updates use
    // onTableOrWall instead.
    const bool onStage = !m_detail.position.isEmpty();
    m_name->setEnabled(online);
    m_time->setEnabled(online);
    for (QWidget* value : values)
        value->setEnabled(online);
    showStepState(onStage, online);
    showLianmaiState(m_detail.onRTVoice, onStage, online);

    // Visibility is decided only here. The show...State() methods change text, colour and
    // enabling, so a live update does not bring the buttons back for an AI tutor.
    const bool aiTutor = CYqYavCore::instance()->isAILessonTutor();
    m_step->setVisible(!aiTutor);
    m_lianmai->setVisible(!aiTutor);
    m_aiTutorPlaceholder->setVisible(aiTutor);
}

// The text follows the stage alone, the red look needs the student online too. A student on stage
// but offline gets "StepDown", greyed and disabled.
void CAnswerListItem::showStepState(bool onStage, bool online)
{
    m_step->setText(onStage ? text("StepDown") : text("StepUp"));
    m_step->setProperty("canStepDown", onStage && online);
    // Qt does not re-evaluate property selectors when a dynamic property changes, so the new
    // colour needs this.
    answerstyle::repolish(m_step);
    m_step->setEnabled(online);
}

// Being on stage blocks this button whatever the voice state: with onVoice, onStage and online all
// true it reads "MicDown" but is disabled.
void CAnswerListItem::showLianmaiState(bool onVoice, bool onStage, bool online)
{
    m_lianmai->setText(onVoice ? text("MicDown") : text("MicUp"));
    m_lianmai->setProperty("canMicDown", onVoice && online);
    answerstyle::repolish(m_lianmai);
    m_lianmai->setEnabled(online && !onStage);
}

void CAnswerListItem::aboutToStep(const QString&, bool)
{
}

// The choice follows the classroom's user list, not the row's copy.
void CAnswerListItem::onStepClicked()
{
    const QString userId = m_detail.answerInfo.userId;
    if (userId.isEmpty())
        return;
    AnswerStageActions& actions = AnswerStageActions::instance();
    const bool down = Uifeatures::isUserOnTable(userId);
    // The hook runs before the callback is checked, so it is called even when no action is set and
    // the click has no further effect.
    aboutToStep(userId, down);
    const auto& action = down ? actions.offTable : actions.onTable;
    if (action)
        action(userId);
}

void CAnswerListItem::onLianmaiClicked()
{
    const QString userId = m_detail.answerInfo.userId;
    if (userId.isEmpty())
        return;
    AnswerStageActions& actions = AnswerStageActions::instance();
    // Chosen from the current voice state as in onStepClicked(), but with no hook call before it.
    const auto& action = Uifeatures::isUserOnLianmai(userId) ? actions.closeRTVoice : actions.openRTVoice;
    if (action)
        action(userId);
}

// Each connected row receives the updates of all users and picks out its own. The empty checks
// keep a row without a user id from matching an update that has none either.
void CAnswerListItem::updateUserOnTableAndLianmaiStatus(const YqUserInfo& user)
{
    if (user.userId.isEmpty() || m_detail.answerInfo.userId.isEmpty() || user.userId != m_detail.answerInfo.userId)
        return;
    updateStepupButtonStatus(user);
    updateLianmaiButtonStatus(user);
    // Hands the state on to Uifeatures, whose lookups the click handlers use. m_detail is not
    // changed, so answerDetail() still gives the values the row was built with.
    Uifeatures::updateUserOnTableAndLianmai(user.userId, user.onTableOrWall, user.lianMai);
}

void CAnswerListItem::updateStepupButtonStatus(const YqUserInfo& user)
{
    showStepState(user.onTableOrWall, user.online);
}

// Needs the stage state as well as the voice state, because a student on stage has the voice
// button disabled.
void CAnswerListItem::updateLianmaiButtonStatus(const YqUserInfo& user)
{
    showLianmaiState(user.lianMai, user.onTableOrWall, user.online);
}
