/*
 * Builds a small frameless window that holds the widgets of both roles and shows those of the
 * local user's role. A click on the apply button is checked against the role and then against
 * exams and lessons, and ends in the manager's confirm message or in a toast with the reason. The
 * click leaves the button as it is; its text and enabled state change through setJoinStates.
 */
#include "ConnectTipPanel.h"

#include "CGroupRoomManager.h"
#include "CStudyRoomManager.h"
#include "CToastMessage.h"
#include "CYqYavCore.h"
#include "GroupRoomResources.h"
#include "GroupRoomUi.h"
#include "OutsideClose.h"
#include "WidgetFont.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QVBoxLayout>

ConnectTipPanel::ConnectTipPanel(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(202, 70);
    // Has to come before the style sheet is used, which takes the background picture from these
    // resources.
    initGroupRoomResources();
    // Qt::Tool makes this a window of its own even with a parent, so move() takes screen
    // coordinates.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    // macOS hides tool windows while the application is inactive; this attribute keeps the tip up.
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    setAttribute(Qt::WA_TranslucentBackground);
    // An accepted close deletes the panel, so a plain pointer to it must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setupUI();
    // No close: the room's state decides when the tip goes.
    OutsideClose::refuse(this);
    initStyle();
}

void ConnectTipPanel::setupUI()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_showLabel = new QLabel(this);
    m_showLabel->setObjectName(QStringLiteral("showLabel"));
    m_showLabel->setScaledContents(true);
    outer->addWidget(m_showLabel);

    // The layout sits on the picture label, so the tips and the button are its children and are
    // drawn over the background.
    auto* inner = new QVBoxLayout(m_showLabel);
    inner->setContentsMargins(0, 12, 13, 10);
    inner->setSpacing(4);
    inner->addStretch();
    // The role is read once here; a role change during the panel's life does not switch the
    // widgets.
    const bool student = CYqYavCore::instance()->isSelfStudent();
    m_tutorTip = new QLabel(tr("The lecturer \n is connecting"), m_showLabel);
    m_tutorTip->setObjectName(QStringLiteral("tutor_tip_label"));
    m_tutorTip->setWordWrap(false);
    m_tutorTip->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_tutorTip->setVisible(!student);
    inner->addWidget(m_tutorTip);
    m_connectTip = new QLabel(tr("Group connecting..."), m_showLabel);
    m_connectTip->setObjectName(QStringLiteral("connect_tip_label"));
    m_connectTip->setWordWrap(false);
    m_connectTip->setAlignment(Qt::AlignRight);
    m_connectTip->setVisible(student);
    inner->addWidget(m_connectTip);
    m_joinButton = new QPushButton(tr("Apply join"), m_showLabel);
    m_joinButton->setObjectName(QStringLiteral("join_button"));
    GroupRoomUi::makeFlat(m_joinButton);
    // Stays disabled until setJoinStates(false) is called.
    m_joinButton->setEnabled(false);
    m_joinButton->setVisible(student);
    inner->addWidget(m_joinButton, 0, Qt::AlignRight);
    inner->addStretch();
    connect(m_joinButton, &QPushButton::clicked, this, &ConnectTipPanel::onJoinClicked);
}

void ConnectTipPanel::initStyle()
{
    // The # selectors match the object names given in setupUI, so the two must change together.
    // YQ_UI_FONT_CSS is joined by literal concatenation and must remain a string literal.
    setStyleSheet(QStringLiteral(
        "ConnectTipPanel{background:transparent; border:none;}"
        "QLabel#showLabel{background:transparent; border-radius:8px;"
        " border-image:url(:/res/images/grouproom/connect_tip_background.png);}"
        "QLabel#tutor_tip_label, QLabel#connect_tip_label{" YQ_UI_FONT_CSS "font-size:12px; font-weight:400;"
        " color:#FFFFFF; padding-right:5px; background:transparent; border:none;}"
        "QPushButton#join_button{min-width:88px; max-width:88px; min-height:28px; max-height:28px; border-radius:14px;"
        " background:rgba(239, 76, 79, 1); " YQ_UI_FONT_CSS "font-size:14px; font-weight:500; color:#FFFFFF;"
        " text-align:center; border:none;}"
        "QPushButton#join_button:disabled{background:rgba(204, 204, 204, 1);}"));
}

void ConnectTipPanel::setJoinStates(bool applied)
{
    m_joinButton->setText(applied ? tr("Applied") : tr("Apply join"));
    m_joinButton->setEnabled(!applied);
}

void ConnectTipPanel::onJoinClicked()
{
    if (!CYqYavCore::instance()->isSelfStudent())
        return;
    CStudyRoomManager* study = CStudyRoomManager::instance();
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    // An empty text means the request may go on. The first matching check wins: a student for whom
    // both the self-study exam and the micro lesson apply reads the exam text.
    QString refusal;
    if (study->isInSelfStudyRoomExaming())
        refusal = tr("You could not apply to join when you are in the exam");
    else if (study->isInMicroLesson())
        refusal = tr("You could not apply to join when you are in micro lesson");
    else if (rooms->isInExaming())
        refusal = tr("Please apply to join after completing the exam");
    if (refusal.isEmpty())
        rooms->showApplyConfirmMessage(GroupRoomUi::currentWindow());
    else
        CToastMessage::showMessage(refusal, CToastMessage::TipInfo, GroupRoomUi::currentWindow(), 3000, QString());
    // Reached after a refusal too, so refused clicks are recorded as well; a non-student has
    // already returned.
    GroupRoomUi::track(QStringLiteral("pc_stu_zbj_xzjs_sqjr"));
}

void ConnectTipPanel::paintEvent(QPaintEvent* event)
{
    GroupRoomUi::paintStyled(this);
    QWidget::paintEvent(event);
}
