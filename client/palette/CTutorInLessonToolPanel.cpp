#include "CTutorInLessonToolPanel.h"

#include "CCoursewareBtn.h"
#include "CRoundButton.h"
#include "CLimitDClickPushButton.h"
#include "CMusterRosterManager.h"
#include "CYqYavCore.h"
#include "YqTrackAgent.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>

namespace {

const char kStyle[] = R"(
CTutorInLessonToolPanel { background: rgb(51, 51, 51); }
QPushButton#answer_machine_button {
    min-width: 60px; max-width: 60px; min-height: 26px; max-height: 26px;
    background: rgb(92, 92, 92); border: none; border-radius: 4px;
    font-size: 12px; font-weight: 500;
}
QPushButton#answer_machine_button:hover { background: rgb(113, 113, 113); }
QPushButton#answer_machine_button[state="1"] { color: rgb(127, 255, 0); }
QPushButton#answer_machine_button[state="2"] { color: rgb(160, 160, 160); }
QPushButton#tutor_muster_roster_button {
    min-width: 60px; max-width: 60px; min-height: 26px; max-height: 26px;
    background: rgb(92, 92, 92); border: none; border-radius: 4px;
    color: rgba(255, 255, 255, 0.8); font-size: 12px; font-weight: 500;
}
QPushButton#tutor_muster_roster_button:hover, QPushButton#tutor_muster_roster_button:pressed {
    background: rgb(113, 113, 113);
}
)";

void restyle(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

} // namespace

CTutorInLessonToolPanel::CTutorInLessonToolPanel(QWidget* parent)
    : QWidget(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_StyledBackground);
    setupUI();
    setStyleSheet(QLatin1String(kStyle));
}

CTutorInLessonToolPanel::~CTutorInLessonToolPanel()
{
    if (m_answerBtn)
        m_answerBtn->deleteLater();
}

AnswerFormBtn* CTutorInLessonToolPanel::answerButton() const
{
    return m_answerBtn;
}

QPushButton* CTutorInLessonToolPanel::musterRosterButton() const
{
    return m_rosterBtn;
}

void CTutorInLessonToolPanel::setupUI()
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 10, 0);
    layout->setSpacing(10);

    m_answerBtn = new AnswerFormBtn(this);
    m_answerBtn->setObjectName(QStringLiteral("answer_machine_button"));
    m_answerBtn->setFocusPolicy(Qt::NoFocus);
    m_answerBtn->setCursor(Qt::PointingHandCursor);
    m_answerBtn->setFlat(true);
    m_answerBtn->setProperty("state", QStringLiteral("1"));
    m_answerBtn->SetActiveFlag(false);
    new CLimitDClickPushButton(m_answerBtn, 1000);
    m_answerBtn->hide();

    m_rosterBtn = new QPushButton(tr("Muster Roster"), this);
    m_rosterBtn->setObjectName(QStringLiteral("tutor_muster_roster_button"));
    m_rosterBtn->setCursor(Qt::PointingHandCursor);
    m_rosterBtn->setFlat(true);
    m_rosterBtn->setFocusPolicy(Qt::NoFocus);
    new CLimitDClickPushButton(m_rosterBtn, 1000);
    connect(m_rosterBtn, &QPushButton::clicked, this, &CTutorInLessonToolPanel::showMusterRoster);

    layout->addStretch(1);
    layout->addWidget(m_answerBtn, 0, Qt::AlignVCenter);
    layout->addWidget(m_rosterBtn, 0, Qt::AlignVCenter);
}

void CTutorInLessonToolPanel::updateAnswerState(YqGlobal::AnswerState state)
{
    if (int(state) == m_answerState)
        return;
    m_answerState = state;
    if (!m_answerBtn)
        return;
    if (state == YqGlobal::AnswerHide) {
        // Text and look stay for the next time the button shows.
        m_answerBtn->SetActiveFlag(false);
        m_answerBtn->hide();
        return;
    }
    if (state == YqGlobal::AnswerAnswering) {
        m_answerBtn->setProperty("state", QStringLiteral("1"));
        m_answerBtn->setText(tr(" Answering"));
        m_answerBtn->SetActiveFlag(true);
    } else {
        m_answerBtn->setProperty("state", QStringLiteral("2"));
        m_answerBtn->setText(tr("Answer Data"));
        m_answerBtn->resize(60, 26);
        m_answerBtn->setMinimumWidth(56);
        m_answerBtn->SetActiveFlag(false);
    }
    m_answerBtn->show();
    restyle(m_answerBtn);
}

void CTutorInLessonToolPanel::showMusterRoster()
{
    // What the classroom window's showMusterRoster(true) does.
    QWidget* window = CYqYavCore::instance()->classroomWindow.data();
    if (window && window->isWidgetType()) {
        CMusterRosterManager::instance()->showMusterRoster(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()),
                                                           window);
    }
    YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("hmc"), QStringLiteral("0090"));
}
