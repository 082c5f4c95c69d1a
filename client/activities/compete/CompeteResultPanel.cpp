/*
 * Shows how a race ended, as a disc with two alternative bodies above one bottom button. A result
 * stores the winner's record first; for the holder it then asks for that user's state, and user
 * updates relabel and enable the stage and microphone buttons. For the other clients a result
 * starts a one-second timer that re-arms itself until it asks for closing. Stopping through
 * destroyTimer() is also what puts the count back to three, so it has to run before a new race.
 */
#include "CompeteResultPanel.h"

#include "ActivitiesResources.h"
#include "CElidedLabel.h"
#include "CRequestGuard.h"
#include "RequestAsks.h"
#include "CYqYavCore.h"
#include "FitText.h"
#include "IconGlyph.h"
#include "PanelStageActions.h"
#include "Uifeatures.h"
#include "WidgetFont.h"
#include "YavClientGlobal.h"

#include <QBitmap>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The selectors hang on the object names and the isStu property set in the constructor; a name
// changed in one place alone leaves that widget unstyled.
const char kStyle[] =
    "QLabel#compete_success{color:rgb(68,210,125);}"
    "QLabel#stu_name{color:#FFFFFF;font-size:16px;" YQ_UI_FONT_CSS "}"
    "QLabel#no_compete_tip{color:rgba(255,255,255,0.8);font-size:16px;" YQ_UI_FONT_CSS "}"
    "QPushButton#stepup_button,QPushButton#lianmai_button{background:rgba(255,255,255,0.15);border:none;"
    "border-radius:10px;color:#FFFFFF;padding:0px;}"
    "QPushButton#stepup_button:hover,QPushButton#lianmai_button:hover{background:rgba(255,255,255,0.25);}"
    "QPushButton#stepup_button:disabled,QPushButton#lianmai_button:disabled{color:rgba(255,255,255,0.3);}"
    "QPushButton#restart_button{border-image:url(:/res/images/competitiveanswerbg.png);border:none;"
    "color:rgba(255,255,255,0.8);font-size:11px;}"
    "QPushButton#restart_button[isStu=\"false\"]:hover{color:#FFFFFF;}";

// The text is fitted to 36 of the 38 pixels, starting at 11 pixels and shrinking no further than
// 8.
QPushButton* smallButton(const QString& name, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setFixedSize(38, 20);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(fittext::font(text, 11, 36));
    return button;
}

} // namespace

CompeteResultPanel::CompeteResultPanel(QWidget* parent)
    : QWidget(parent)
{
    initActivitiesResources();
    // The role is read once here and decides both the wiring below and how results are shown, so a
    // role change during the panel's life goes unnoticed.
    m_holder = CYqYavCore::instance()->isSelfClassHolder();
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("CompeteResultPanel"));
    setFixedSize(108, 108);
    setStyleSheet(QString::fromLatin1(kStyle));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 24, 0, 0);
    layout->setSpacing(10);

    m_completeWidget = new QWidget(this);
    m_completeWidget->setObjectName(QStringLiteral("complete_widget"));
    auto* complete = new QVBoxLayout(m_completeWidget);
    complete->setContentsMargins(0, 0, 0, 0);
    complete->setSpacing(5);
    m_successLabel = new QLabel(tr("Compete Success"), m_completeWidget);
    m_successLabel->setObjectName(QStringLiteral("compete_success"));
    m_successLabel->setFixedSize(70, 25);
    m_successLabel->setAlignment(Qt::AlignCenter);
    m_successLabel->setFont(fittext::font(m_successLabel->text(), 14, 68));
    // Stays hidden for the holder, who gets the two action buttons instead; showResponder() shows
    // it on the other clients.
    m_successLabel->hide();
    m_nameLabel = new CElidedLabel(m_completeWidget);
    m_nameLabel->setObjectName(QStringLiteral("stu_name"));
    m_nameLabel->setFixedSize(90, 22);
    m_nameLabel->setAlignment(Qt::AlignCenter);
    m_nameLabel->setContextMenuPolicy(Qt::NoContextMenu);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(14);
    m_stepupButton = smallButton(QStringLiteral("stepup_button"), tr("StepUp"), m_completeWidget);
    m_lianmaiButton = smallButton(QStringLiteral("lianmai_button"), tr("MicUp"), m_completeWidget);
    buttons->addStretch();
    buttons->addWidget(m_stepupButton);
    buttons->addWidget(m_lianmaiButton);
    buttons->addStretch();
    complete->addWidget(m_successLabel, 0, Qt::AlignHCenter);
    complete->addWidget(m_nameLabel, 0, Qt::AlignHCenter);
    complete->addLayout(buttons);
    layout->addWidget(m_completeWidget, 0, Qt::AlignHCenter);

    m_noCompeteTip = new QLabel(tr("NoResponders"), this);
    m_noCompeteTip->setObjectName(QStringLiteral("no_compete_tip"));
    m_noCompeteTip->setAlignment(Qt::AlignCenter);
    m_noCompeteTip->setWordWrap(false);
    m_noCompeteTip->hide(); // one of the two is shown with each result
    layout->addWidget(m_noCompeteTip, 0, Qt::AlignHCenter);

    m_restartButton = new QPushButton(this);
    m_restartButton->setObjectName(QStringLiteral("restart_button"));
    const QPixmap shape(QStringLiteral(":/res/images/competitiveanswerbg.png"));
    // The mask cuts the button to the opaque part of the picture, so clicks on its transparent
    // part do not count. If the picture fails to load, the button stays a plain rectangle sized by
    // the layout.
    if (!shape.isNull()) {
        m_restartButton->setFixedSize(shape.size());
        m_restartButton->setMask(shape.mask());
    }
    // The style sheet compares this bool as text: the hover colour applies where it reads "false",
    // which is the holder's button.
    m_restartButton->setProperty("isStu", !m_holder);
    m_restartButton->setFlat(true);
    m_restartButton->setCursor(Qt::PointingHandCursor);
    m_restartButton->setFocusPolicy(Qt::NoFocus);
    if (m_holder) {
        YavClientGlobal::initIconFont();
        IconGlyph::apply(m_restartButton, 14);
        m_restartButton->setText(QChar(0xE6F2));
    } else {
        m_restartButton->setText(tr("3s Close"));
        // Here the button is just the countdown's display, and its first text matches the initial
        // count of three.
        m_restartButton->setEnabled(false);
    }
    layout->addWidget(m_restartButton, 0, Qt::AlignHCenter);

    if (m_holder) {
        connect(m_restartButton, &QPushButton::clicked, this, &CompeteResultPanel::sigHideResultPanel);
        connect(Uifeatures::instance(), &Uifeatures::sigUpdateUserInfo, this,
                &CompeteResultPanel::updateUserOnTableAndLianmaiStatus);
    }
    (new CRequestGuard({m_stepupButton}, this))->setAsk([this] { return requestask::stage(m_info.userId); });
    (new CRequestGuard({m_lianmaiButton}, this))->setAsk([this] { return requestask::voice(m_info.userId); });
    // The user id is read at the click, not when connecting, so the button acts on the latest
    // stored winner.
    connect(m_stepupButton, &QPushButton::clicked, this, [this] { studentstage::toggleStage(m_info.userId); });
    connect(m_lianmaiButton, &QPushButton::clicked, this, [this] { studentstage::toggleVoice(m_info.userId); });
}

CompeteResultPanel::~CompeteResultPanel()
{
    destroyTimer();
}

// The widget is square and its background translucent, so filling the ellipse alone leaves the
// corners see-through.
void CompeteResultPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor(45, 45, 45));
    gradient.setColorAt(1, QColor(65, 65, 65));
    QPainterPath disc;
    disc.addEllipse(QRectF(rect()));
    painter.fillPath(disc, gradient);
}

void CompeteResultPanel::setCurrentCompetitiveAnswerInfo(const CompetitiveAnswerInfo& info)
{
    m_info = info;
}

void CompeteResultPanel::showResponder(const CompetitiveAnswerInfo& info)
{
    // Stored before the request below, so that a user update delivered during that emit already
    // passes the id comparison.
    setCurrentCompetitiveAnswerInfo(info);
    m_completeWidget->show();
    m_nameLabel->setText(info.name);
    if (m_holder) {
        m_stepupButton->show();
        m_lianmaiButton->show();
        // The record carries no stage or microphone state for the buttons here, so the holder asks
        // for the user's current data. Without an id there is nobody to ask about.
        if (!info.userId.isEmpty())
            emit Uifeatures::instance()->sigGetUserInfoById(info.userId);
    } else {
        m_successLabel->setText(tr("Compete Success"));
        m_successLabel->show();
        m_stepupButton->hide();
        m_lianmaiButton->hide();
    }
    m_noCompeteTip->hide();
    // Recomputes the layout at once, since widgets have just been shown and hidden.
    layout()->activate();
    if (!m_holder)
        autoCloseTimer();
}

void CompeteResultPanel::showNoResponder()
{
    m_completeWidget->hide();
    m_noCompeteTip->setText(tr("NoResponders"));
    m_noCompeteTip->show();
    layout()->activate();
    if (!m_holder)
        autoCloseTimer();
}

// Starts or restarts the current second. The count itself is left alone, so a second call while
// two seconds remain continues from two; going back to three takes destroyTimer().
void CompeteResultPanel::autoCloseTimer()
{
    if (!m_autoCloseTimer) {
        m_autoCloseTimer = new QTimer(this);
        // Single shot, because countDown() arms the next second itself and can end the chain by
        // not doing so.
        m_autoCloseTimer->setSingleShot(true);
        m_autoCloseTimer->setInterval(1000);
        connect(m_autoCloseTimer, &QTimer::timeout, this, &CompeteResultPanel::countDown);
    }
    if (m_autoCloseTimer->isActive())
        m_autoCloseTimer->stop();
    m_autoCloseTimer->start();
}

void CompeteResultPanel::countDown()
{
    // The old value decides. Ticks see 3, 2 and 1: the first shows 2, the second shows 1, and the
    // third closes, about three seconds after the start.
    const int was = m_secondsLeft--;
    if (was <= 1) {
        destroyTimer();
        // Emitted last, with the timer gone and the count reset, because the receiver asks for the
        // whole panel to be closed.
        emit sigAutoClose();
        return;
    }
    {
        const QSignalBlocker blocker(m_restartButton);
        m_restartButton->setText(tr("%1s Close").arg(m_secondsLeft));
    }
    m_autoCloseTimer->start();
}

void CompeteResultPanel::destroyTimer()
{
    // Reset even when no timer exists, so the next countdown starts from three whatever state the
    // panel was in.
    m_secondsLeft = 3;
    if (!m_autoCloseTimer)
        return;
    m_autoCloseTimer->stop();
    m_autoCloseTimer->disconnect(this);
    delete m_autoCloseTimer;
    // The null pointer makes a repeated call harmless, as from the destructor, and lets
    // autoCloseTimer() create a new timer.
    m_autoCloseTimer = nullptr;
}

bool CompeteResultPanel::isCountingDown() const
{
    return m_autoCloseTimer && m_autoCloseTimer->isActive();
}

// Puts both buttons back to their neutral state, so the next winner does not start with the labels
// of the last one.
void CompeteResultPanel::restoreUI()
{
    m_lianmaiButton->setText(tr("MicUp"));
    m_stepupButton->setText(tr("StepUp"));
    m_lianmaiButton->setEnabled(true);
    m_stepupButton->setEnabled(true);
}

void CompeteResultPanel::updateStepupButtonStatus(const YqUserInfo& user)
{
    m_stepupButton->setText(user.onTableOrWall ? tr("StepDown") : tr("StepUp"));
    m_stepupButton->setEnabled(user.online);
}

void CompeteResultPanel::updateLianmaiButtonStatus(const YqUserInfo& user)
{
    m_lianmaiButton->setText(user.lianMai ? tr("MicDown") : tr("MicUp"));
    // A user on stage cannot be switched by this button: online and off stage enables it, online
    // and on stage disables it, and offline disables it in either case.
    m_lianmaiButton->setEnabled(user.online && !user.onTableOrWall);
}

void CompeteResultPanel::updateUserOnTableAndLianmaiStatus(const YqUserInfo& user)
{
    // Updates arrive for other users too. The empty test is needed because a record without a
    // winner has an empty id, which would otherwise match an empty incoming one.
    if (user.userId.isEmpty() || user.userId != m_info.userId)
        return;
    updateStepupButtonStatus(user);
    updateLianmaiButtonStatus(user);
    Uifeatures::updateUserOnTableAndLianmai(user.userId, user.onTableOrWall, user.lianMai);
}
