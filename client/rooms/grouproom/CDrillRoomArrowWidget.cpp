/*
 * Offers quick actions on one student in a popup that is kept and shown again.
 * showDrillRoomArrowWidget stores a copy of the student, sets the buttons to match and places the
 * popup; the click handlers then act on that stored copy. Each handler sends its request through
 * the socket or the table controller, records a tracking event and closes the popup. Closing does
 * not delete the widget, so the next show simply replaces the stored student.
 */
#include "CDrillRoomArrowWidget.h"

#include "CGroupRoomManager.h"
#include "CRequestGuard.h"
#include "CSocketControl.h"
#include "CTableMicController.h"
#include "CYqYavCore.h"
#include "GroupRoomUi.h"
#include "RequestAsks.h"

#include <QHBoxLayout>
#include <QPushButton>

CDrillRoomArrowWidget::CDrillRoomArrowWidget(QWidget* parent, bool translucent, const QString& backgroundColour,
                                             const QString& borderColour, int radius)
    : CArrowWidget(0, CArrowWidget::BottomCenter, parent, true, false)
{
    Q_UNUSED(borderColour)
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground, translucent);
    this->radius = short(radius);
    fillColor = QColor(backgroundColour);
    mainWidget->setStyleSheet(QStringLiteral("QWidget{border-radius:%1px;background-color:%2;}").arg(radius).arg(backgroundColour));
    setWindowOpacity(0.8);

    auto* row = new QHBoxLayout(mainWidget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const QString style = QStringLiteral("QPushButton{background:transparent;border-style:solid;border-width:0px;font-size:12px;"
                                         "color:rgba(255,255,255,1);}QPushButton:disabled{color:#646464;}");
    // Three buttons of 44 px with no margins or spacing give a row of 3 * 44 = 132 px.
    auto make = [&](const QString& text) {
        auto* button = new QPushButton(text, mainWidget);
        button->setFixedSize(44, 28);
        button->setStyleSheet(style);
        GroupRoomUi::makeFlat(button);
        row->addWidget(button);
        return button;
    };
    m_praise = make(QStringLiteral("点赞"));
    m_stage = make(QStringLiteral("上台"));
    m_remove = make(QStringLiteral("移出"));
    m_stage->setEnabled(!CYqYavCore::instance()->isClassroomExamStarted());
    connect(m_praise, &QPushButton::clicked, this, &CDrillRoomArrowWidget::onBtPraiseClicked);
    connect(m_stage, &QPushButton::clicked, this, &CDrillRoomArrowWidget::onBtStepUpClicked);
    connect(m_remove, &QPushButton::clicked, this, &CDrillRoomArrowWidget::onBtRemoveClicked);
    // Each shares its hold with the same student's buttons elsewhere.
    (new CRequestGuard({m_praise}, this))->setAsk([this] { return requestask::praise(m_user.userId); });
    (new CRequestGuard({m_stage}, this))->setAsk([this] { return requestask::stage(m_user.userId); });
    new CRequestGuard({m_remove}, this);
    adjustSize();
}

void CDrillRoomArrowWidget::showDrillRoomArrowWidget(const YqUserInfo& user, const QPoint& pos)
{
    // The guards' asks and the click handlers read m_user when they run, so it has to be replaced
    // before the popup becomes visible.
    m_user = user;
    updateUI();
    // The label may have changed, and the placement below reads width() and height(), so the size
    // is settled first.
    adjustSize();
    const QPoint tip(pos.x(), pos.y() + 10);
    int x = pos.x() - width() / 2;
    // With pos.x 500 and a width of 132, x starts at 434. If right is 540, then 434 + 132 = 566 is
    // too far and x becomes 408. Without a current window the popup stays centred on pos.x.
    if (QWidget* window = GroupRoomUi::currentWindow()) {
        const int right = window->mapToGlobal(QPoint(0, 0)).x() + window->width() - 21;
        if (x + width() > right)
            x = right - width();
    }
    // The tip is given in global coordinates apart from the body, so it still points at the
    // student after the body was shifted left.
    setArrowGlobalPos(tip);
    move(x, tip.y() - height());
    activateWindow();
    show();
}

// An offline student can be neither praised nor staged; for an online one the operation control
// decides both. The remove button is not touched here, so it stays usable for offline students
// too.
void CDrillRoomArrowWidget::updateUI()
{
    m_stage->setText(m_user.onTableOrWall ? QStringLiteral("下台") : QStringLiteral("上台"));
    if (m_user.online) {
        bool shown = false;
        bool disabled = false;
        CYqYavCore::instance()->getOperationControl(YqGlobal::OperationStudentItem, shown, disabled);
        m_praise->setEnabled(!disabled);
        m_stage->setEnabled(!disabled);
    } else {
        m_praise->setEnabled(false);
        m_stage->setEnabled(false);
    }
}

void CDrillRoomArrowWidget::onBtPraiseClicked()
{
    // An empty user id leaves the target list empty rather than adding a blank entry.
    QList<QString> targets;
    if (!m_user.userId.isEmpty())
        targets << m_user.userId;
    CSocketControl::instance()->praise(targets, -1, m_user.onTableOrWall ? QStringLiteral("2") : QStringLiteral("1"),
                                       QPoint(0, 0), QStringLiteral("THUMB_UP"), QString());
    GroupRoomUi::track(QStringLiteral("zbj_xzjs_dgdz"));
    close();
}

void CDrillRoomArrowWidget::onBtStepUpClicked()
{
    // This is the same flag of the same copy that chose the button's label in updateUI, so the
    // click does what the label said.
    if (m_user.onTableOrWall) {
        CTableMicController::instance()->offTable(m_user.userId);
        GroupRoomUi::track(QStringLiteral("zbj_xzjs_dgxt"));
    } else {
        CTableMicController::instance()->onTable(YavClientGlobal::StepUpSingleToTable, m_user.userId, -1, QRect());
        GroupRoomUi::track(QStringLiteral("zbj_xzjs_dgst"));
    }
    close();
}

void CDrillRoomArrowWidget::onBtRemoveClicked()
{
    // The room id is read at the click, not stored when the popup opens.
    CSocketControl::instance()->detachDrillRoomUser(CGroupRoomManager::instance()->getRoomRealmId(), {m_user.userId});
    GroupRoomUi::track(QStringLiteral("zbj_xzjs_dgyc"));
    close();
}
