#include "CFormAgreeSwitchToTutor.h"

#include "CSocketControl.h"
#include "OutsideClose.h"
#include "StudentsDialogs.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CFormAgreeSwitchToTutor::CFormAgreeSwitchToTutor(QWidget* parent)
    : QWidget(parent)
{
    StudentsDialogs::makeFloatingToolWindow(this);
    // The lecturer waits for this answer: a close from outside does not give it.
    OutsideClose::refuse(this);
    setObjectName(QStringLiteral("CFormAgreeSwitchToTutor"));

    auto* title = new QLabel(tr("application by the lecturer") + QStringLiteral("\r\n")
                                 + tr("Please click to accept the class permission"),
                             this);
    title->setObjectName(QStringLiteral("title_label"));
    title->setAlignment(Qt::AlignCenter);
    m_agreeButton = new QPushButton(tr("agree"), this);
    m_agreeButton->setObjectName(QStringLiteral("agree_button"));
    m_agreeButton->setFocusPolicy(Qt::NoFocus);
    m_agreeButton->setCursor(Qt::PointingHandCursor);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(31, 33, 25, 20);
    layout->setSpacing(0);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addSpacing(30);
    layout->addWidget(m_agreeButton, 0, Qt::AlignHCenter);

    setStyleSheet(QStringLiteral(
        "#CFormAgreeSwitchToTutor{min-width:280px;max-width:280px;min-height:175px;max-height:175px;"
        "background:rgba(29, 30, 34, 0.8);border-radius:10px;}"
        "#title_label{font-size:15px;font-weight:bold;color:#FFFFFF;line-height:24px;}"
        "#agree_button{min-width:110px;max-width:110px;min-height:44px;max-height:44px;border:none;"
        "background:rgba(239, 76, 79, 1);border-radius:22px;font-size:15px;font-weight:bold;color:#FFFFFF;}"));
    // Known before the style sheet is polished at the first show: the owner places the dialog by
    // its width before showing it.
    setFixedSize(280, 175);
    connect(m_agreeButton, &QPushButton::clicked, this, &CFormAgreeSwitchToTutor::onAgreeSwitchToTutor);
}

void CFormAgreeSwitchToTutor::onAgreeSwitchToTutor()
{
    // A second click that arrives before the close takes effect sends nothing more.
    if (m_agreed)
        return;
    m_agreed = true;
    CSocketControl::instance()->agreeSwitchToTutor();
    close();
}

void CFormAgreeSwitchToTutor::paintEvent(QPaintEvent*)
{
    StudentsDialogs::paintStyledBackground(this);
}
