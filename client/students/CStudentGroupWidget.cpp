/*
 * Shows one student group as a title, a row of head tiles and, for a teacher or tutor, three
 * buttons that act on the whole group. refreshUI takes in a new group, reuses the existing tiles,
 * places them by slot and then recomputes the buttons. Later status calls find a student's tile by
 * user ID, refresh it and derive the group state again from the shared student records. That
 * state, kept in m_groupOnStage and m_groupOnMicLink, decides both the icons and what the next
 * click does, so the records must be up to date before a status call is made.
 */
#include "CStudentGroupWidget.h"

#include "CLimitDClickPushButton.h"
#include "CRequestGuard.h"
#include "CStudentHeadItem.h"
#include "CStudentListWidget.h"
#include "CTipsButton.h"
#include "CYqYavCore.h"
#include "StudentStageActions.h"
#include "StudentsUi.h"
#include "YavClientGlobal.h"
#include "RequestAsks.h"
#include "YqUserInfo.h"

#include <QLabel>

namespace {

// Private-use code points that need the icon font, which the constructor loads first.
const ushort kStepUp = 0xE659;
const ushort kStepDown = 0xE65F;
const ushort kMicLinkOff = 0xE681;
const ushort kMicLinkOn = 0xE67F;
const ushort kPraise = 0xE678;

// Decides whether the group buttons are created and whether the title shows the alias.
bool teacherOrTutor()
{
    const CYqYavCore* core = CYqYavCore::instance();
    return core->isSelfTeacher() || core->isSelfTutor();
}

} // namespace

CStudentGroupWidget::CStudentGroupWidget(int width, int height, const StudentGroup& group, CStudentListWidget* list, QWidget* parent)
    : QWidget(parent)
    , m_list(list)
{
    YavClientGlobal::initIconFont();
    setFixedSize(width, height);
    auto* marker = new QLabel(this);
    marker->setGeometry(7, 14, 2, 8);
    marker->setStyleSheet(QStringLiteral("QLabel{border-radius:1px;background:rgb(239,76,79);}"));
    m_titleLabel = new QLabel(this);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setGeometry(14, 10, 200, 15);
    m_titleLabel->setText(group.name);

    // For other roles the three button pointers stay null, which is why later methods check them
    // before use.
    if (teacherOrTutor()) {
        auto makeButton = [this, width](ushort glyph, int right) {
            auto* button = new CTipsButton(this);
            button->setGeometry(width - right, 8, 20, 20);
            button->setIconAndText(QChar(glyph), QString(), 18, 12, 500);
            button->textLabel()->hide();
            button->show();
            button->setDisabled(true);
            YavClientGlobal::setWidgetOpacity(button, 0.6f);
            return button;
        };
        // The second argument is the distance from the widget's right edge to the button's left
        // edge. With 20 px buttons, steps of 25 leave 5 px between them and 10 px free at the
        // right.
        m_stepUpButton = makeButton(kStepUp, 30);
        m_micLinkButton = makeButton(kMicLinkOff, 55);
        m_praiseButton = makeButton(kPraise, 80);
        connect(m_stepUpButton, &QPushButton::clicked, this, &CStudentGroupWidget::onGroupStepUpClicked);
        connect(m_micLinkButton, &QPushButton::clicked, this, &CStudentGroupWidget::onGroupLianMaiClicked);
        connect(m_praiseButton, &QPushButton::clicked, this, &CStudentGroupWidget::onGroupPraiseClicked);
        new CLimitDClickPushButton(m_praiseButton, 1000);
        // The group's step-up shares its hold with the list's go-up of the same group.
        (new CRequestGuard({m_stepUpButton}, this))->setAsk([this] { return requestask::groupStage(m_group.seq); });
        new CRequestGuard({m_micLinkButton}, this);
        new CRequestGuard({m_praiseButton}, this);
    }

    m_line = new QLabel(this);
    m_line->setObjectName(QStringLiteral("labelLine"));
    m_line->setGeometry(7, height - 1, width - 14, 1);
    // These two calls come last because they use the title, buttons and line made above. The theme
    // call follows refreshUI so that it also reaches the tiles and empty places just created.
    refreshUI(group);
    appThemeColorChanged();
}

// Leaves out students whose record has been destroyed. Positions in the result can therefore
// differ from slot numbers; code that needs slots must index m_students. The plain pointers are
// meant for immediate use, not for keeping.
QList<YqUserInfo*> CStudentGroupWidget::students() const
{
    QList<YqUserInfo*> out;
    for (const QPointer<YqUserInfo>& user : m_students) {
        if (user)
            out.append(user.data());
    }
    return out;
}

int CStudentGroupWidget::slotX(int k) const
{
    // Spreads n slots of 50 px over the width, with 19 px set aside for the edges. For a width of
    // 400 and n = 6 the gap is 81 / 5 = 16 and the step 66, so slot 2 starts at 10 + 132 = 142, or
    // at 177 with a factor of 1.25. Both qMax(…, 1) calls prevent a division by zero for a
    // capacity of 0 or 1.
    const int n = qMax(1, CYqYavCore::instance()->groupStudentCapacity);
    const int gap = (width() - 50 * n - 19) / qMax(n - 1, 1);
    const int step = gap + 50;
    const double factor = qMax(1.0, YavClientGlobal::getScreenDpiFactor());
    return int((10 + k * step) * factor);
}

void CStudentGroupWidget::refreshUI(const StudentGroup& group)
{
    // The group's data is copied but its raw student pointers are dropped; m_students holds them
    // as QPointers, which turn null when a record is destroyed. Never pass m_group itself, since
    // its student list would be emptied before the loop reads it.
    m_group = group;
    m_group.students.clear();
    m_students.clear();
    for (YqUserInfo* user : group.students)
        m_students.append(user);
    m_titleLabel->setText(group.name);
    // Teachers and tutors see both names when they differ: alias "A" and name "B" give "A (B)".
    if (teacherOrTutor() && group.aliasName != group.name)
        m_titleLabel->setText(QStringLiteral("%1 (%2)").arg(group.aliasName, group.name));
    // Tiles are matched to students by position and never deleted here. With five tiles and three
    // students the first three get new records, and layoutStudentItem clears and hides the other
    // two.
    for (int k = 0; k < m_students.size(); ++k) {
        YqUserInfo* user = m_students.at(k);
        if (k < m_headItems.size()) {
            m_headItems.at(k)->refreshUI(user);
            m_headItems.at(k)->show();
        } else {
            auto* item = new CStudentHeadItem(user, m_list.data(), this, CStudentHeadItem::ListItem);
            item->updateHeadImage();
            m_headItems.append(item);
        }
    }
    layoutStudentItem();
    // Empty places depend on the new student count, so they are filled after m_students is set.
    // Only small lessons show them.
    if (CYqYavCore::instance()->isSmallLesson())
        fillStudentNullItem();
    updateGroupWidgetButtonStatus();
}

void CStudentGroupWidget::layoutStudentItem()
{
    const int count = m_students.size();
    for (int k = 0; k < m_headItems.size(); ++k) {
        CStudentHeadItem* item = m_headItems.at(k);
        // A record destroyed in the meantime leaves its slot blank, and the students after it keep
        // their places.
        if (k < count && m_students.at(k)) {
            item->move(slotX(k), 30);
            item->show();
        } else {
            // Hiding alone is not enough, because getStudentHeadItemByUserId also walks hidden
            // tiles; a surplus tile must let go of its old student.
            item->refreshUI(nullptr);
            item->hide();
        }
    }
}

void CStudentGroupWidget::fillStudentNullItem()
{
    const int n = CYqYavCore::instance()->groupStudentCapacity;
    const int count = m_students.size();
    // Creates only the labels still lacking. With a capacity of 6 and 4 students, two are made; if
    // a fifth student joins, the count is 6 - 5 - 2 = -1 and none is added.
    for (int i = n - count - m_nullItems.size(); i > 0; --i) {
        auto* place = new QLabel(QStringLiteral("空位"), this);
        place->setAlignment(Qt::AlignCenter);
        place->setFixedSize(36, 36);
        place->lower();
        m_nullItems.append(place);
    }
    for (int i = 0; i < m_nullItems.size(); ++i) {
        QLabel* place = m_nullItems.at(i);
        // Empty places follow the last student. With 5 students and two labels, the first goes to
        // slot 5 and the second, at 6, is hidden for later use. The 7 px offset centres a 36 px
        // label in a 50 px slot.
        const int h = count + i;
        if (h < n) {
            place->move(slotX(h) + 7, 37);
            place->show();
            place->lower();
        } else {
            place->hide();
        }
    }
    // Labels created above have no style yet, so this runs after every fill.
    initNullItemStyle();
}

void CStudentGroupWidget::initNullItemStyle()
{
    const AppTheme& theme = StudentsUi::theme();
    for (QLabel* place : m_nullItems)
        place->setStyleSheet(QStringLiteral("QLabel{border-style:solid;border-radius:18px;background-color:%1;font-size:10px;"
                                            "font-weight:500;color:%2;}")
                                 .arg(theme.color3, theme.textColor2));
}

void CStudentGroupWidget::appThemeColorChanged()
{
    const AppTheme& theme = StudentsUi::theme();
    m_titleLabel->setStyleSheet(QStringLiteral("QLabel{font-size:13px;font-weight:500;color:%1;}").arg(theme.textColor2));
    // The selector names the line's object name, so this background colour does not spread to the
    // title or the empty places, which are QLabels as well.
    setStyleSheet(QStringLiteral("CStudentGroupWidget QLabel#labelLine{background-color:%1;}").arg(theme.textColor4));
    initNullItemStyle();
    for (CStudentHeadItem* item : m_headItems)
        item->appThemeColorChanged();
}

void CStudentGroupWidget::updateGroupView(bool flag)
{
    if (m_viewFlag == flag)
        return;
    // While this flag is true, updateGroupButtonOperationControl hides the buttons whatever the
    // core permits.
    m_viewFlag = flag;
    updateGroupWidgetButtonStatus();
}

void CStudentGroupWidget::updateGroupWidgetButtonStatus()
{
    // Robots don't count, so a group with nobody else in it hides its buttons. If real students
    // are present but all offline, the buttons are disabled and their visibility is left as it is.
    bool any = false;
    bool anyOnline = false;
    for (const YqUserInfo* user : students()) {
        if (user->robot)
            continue;
        any = true;
        anyOnline = anyOnline || user->online;
    }
    const QList<CTipsButton*> buttons{m_stepUpButton, m_micLinkButton, m_praiseButton};
    if (!any) {
        for (CTipsButton* button : buttons) {
            if (button)
                button->hide();
        }
    } else if (anyOnline) {
        // Runs first so that the icons and the two state flags are current even when the next call
        // finds the operations blocked and does not refresh them.
        updateOnTableAndOnLianMaiState();
        updateGroupButtonOperationControl();
    } else {
        for (CTipsButton* button : buttons) {
            if (button)
                button->setDisabled(true);
        }
    }
}

void CStudentGroupWidget::updateGroupButtonOperationControl()
{
    if (!m_stepUpButton || !m_micLinkButton)
        return;
    bool enabled = false;
    bool blocked = true;
    // The two results are used separately: not enabled hides the buttons, blocked leaves them
    // visible but disabled.
    CYqYavCore::instance()->getOperationControl(YqGlobal::OperationStudentGroup, enabled, blocked);
    const QList<CTipsButton*> buttons{m_stepUpButton, m_micLinkButton, m_praiseButton};
    if (!enabled || m_viewFlag) {
        for (CTipsButton* button : buttons)
            button->hide();
        return;
    }
    for (CTipsButton* button : buttons) {
        button->show();
        button->setDisabled(blocked);
    }
    // The loop has just enabled every button, including the mic link. This call disables that one
    // again if somebody in the group is on stage.
    if (!blocked)
        updateOnTableAndOnLianMaiState();
}

void CStudentGroupWidget::updateOnTableAndOnLianMaiState()
{
    // One student is enough to set a group state. The loop stops early once both are found, as
    // nothing later could change the result.
    bool anyOnStage = false;
    bool anyOnMicLink = false;
    for (const YqUserInfo* user : students()) {
        anyOnStage = anyOnStage || user->onTableOrWall;
        anyOnMicLink = anyOnMicLink || user->lianMai;
        if (anyOnStage && anyOnMicLink)
            break;
    }
    // Stage wins over mic link: if one student is on stage and another is linked, the group counts
    // as on stage and not linked, and the mic button is disabled with its unlinked icon.
    if (anyOnStage) {
        m_groupOnStage = true;
        m_groupOnMicLink = false;
        if (m_stepUpButton) {
            m_stepUpButton->updateIconAndText(QChar(kStepDown), QString());
            m_micLinkButton->setDisabled(true);
            m_micLinkButton->updateIconAndText(QChar(kMicLinkOff), QString());
        }
        return;
    }
    m_groupOnStage = false;
    m_groupOnMicLink = anyOnMicLink;
    if (m_stepUpButton) {
        m_stepUpButton->updateIconAndText(QChar(kStepUp), QString());
        // The mic button is enabled only if step-up is, so a block set on the whole group is not
        // undone by a single student's status change.
        if (!m_stepUpButton->disabledFlag())
            m_micLinkButton->setDisabled(false);
        m_micLinkButton->updateIconAndText(QChar(anyOnMicLink ? kMicLinkOn : kMicLinkOff), QString());
    }
}

void CStudentGroupWidget::lessonStateChange()
{
    updateGroupWidgetButtonStatus();
}

// Returns the first tile with this user ID, or null. The tile still belongs to this widget.
CStudentHeadItem* CStudentGroupWidget::getStudentHeadItemByUserId(const QString& userId) const
{
    for (CStudentHeadItem* item : m_headItems) {
        if (item->userInfo() && item->userInfo()->userId == userId)
            return item;
    }
    return nullptr;
}

// The second argument is ignored; the group state is read from the student's record. False means
// that no tile here has this student, so nothing was changed.
bool CStudentGroupWidget::updateUserStepUpStatus(QString userId, bool)
{
    CStudentHeadItem* item = getStudentHeadItemByUserId(userId);
    if (!item)
        return false;
    item->updateUserCurStatusIcon();
    updateOnTableAndOnLianMaiState();
    return true;
}

bool CStudentGroupWidget::updateUserLianMaiStatus(QString userId, bool on)
{
    CStudentHeadItem* item = getStudentHeadItemByUserId(userId);
    if (!item)
        return false;
    item->updateUserCurStatusIcon();
    updateOnTableAndOnLianMaiState();
    // The argument only chooses the event name; the icons and flags above come from the records.
    StudentsUi::track(on ? QStringLiteral("rovonm") : QStringLiteral("rovofm"), {{QStringLiteral("user_id"), userId}});
    return true;
}

bool CStudentGroupWidget::updateOnlineStatus(const QString& userId, bool)
{
    if (CStudentHeadItem* item = getStudentHeadItemByUserId(userId)) {
        item->updateOnlineStatus();
        updateGroupWidgetButtonStatus();
        return true;
    }
    // The buttons are recomputed even without a matching tile, but the result still tells the
    // caller that the student was not found here.
    updateGroupWidgetButtonStatus();
    return false;
}

void CStudentGroupWidget::updateStudentListOnChatStatus()
{
    for (CStudentHeadItem* item : m_headItems)
        item->updateUserCurStatusIcon();
}

void CStudentGroupWidget::onGroupStepUpClicked()
{
    if (!m_list)
        return;
    const QMap<QString, QString> params{{QStringLiteral("m_groupIndex"), QString::number(m_group.seq)}};
    // Uses the state from the last update and does not flip it here. The button changes once a
    // status call has recomputed the group from its records.
    if (m_groupOnStage) {
        StudentStageActions::instance().onTable(YavClientGlobal::StepDownGroup, QString(), m_group.seq, QRect());
        StudentsUi::track(QStringLiteral("rgofft"), params);
    } else {
        StudentStageActions::instance().onTable(YavClientGlobal::StepUpGroupByHand, QString(), m_group.seq, QRect());
        StudentsUi::track(QStringLiteral("rgont"), params);
    }
}

void CStudentGroupWidget::onGroupLianMaiClicked()
{
    StudentStageActions& stage = StudentStageActions::instance();
    if (m_groupOnMicLink) {
        // Disconnecting takes one call for each student, linked or not, while connecting below is
        // a single call with an empty user ID and the group's number.
        for (const YqUserInfo* user : students())
            stage.closeRTVoice(user->userId);
        StudentsUi::track(QStringLiteral("grlonma"));
    } else {
        const bool sent = stage.openRTVoice(QString(), m_group.seq);
        StudentsUi::track(QStringLiteral("grlofma"));
        // The chat page's "onMic" list reads these before the room's answer comes.
        if (sent) {
            // IDs already listed are skipped, so a list holding a, with a group of a and b,
            // becomes a, b with no duplicate. Nothing is added if the request was not sent.
            QStringList& voice = CYqYavCore::instance()->courseInfo.tableStudentIds;
            for (const YqUserInfo* user : students())
                if (!voice.contains(user->userId))
                    voice.append(user->userId);
        }
    }
}

void CStudentGroupWidget::onGroupPraiseClicked()
{
    if (!m_list)
        return;
    // Goes out as the list's own signal, so its listeners need no connection to each group. The
    // empty user ID with the group's number marks praise for the whole group.
    emit m_list->sigUserPraise(QString(), m_group.seq, QStringLiteral("0"), QPoint(0, 0));
    StudentsUi::track(QStringLiteral("grodiza"));
}
