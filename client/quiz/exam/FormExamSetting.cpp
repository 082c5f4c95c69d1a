/*
 * Collects an exam type, a paper and a duration, and runs the issue as a chain of steps. The click
 * stores the choice in the core's shared examState, the snapshot request goes out, its success
 * sends the issue over the socket, and the acknowledgement ends the wait. m_issuing spans the
 * chain, and applyEnableRule derives the button's state from it and the inputs. In self-study mode
 * the click hands the choice to ExamStudyRoomSeams instead and the chain does not start. Types
 * must be stored with setExamSettingInfo before updateExamTypeChoices builds their buttons.
 */
#include "FormExamSetting.h"

#include "CEmptyExamInfoTip.h"
#include "CExamPaperListItem.h"
#include "CExamProgressTip.h"
#include "CLimitDClickPushButton.h"
#include "CRequestGuard.h"
#include "CSocketControl.h"
#include "CWatchUpdateObject.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "ExamStudyRoomSeams.h"
#include "ExamStyle.h"
#include "Uifeatures.h"
#include "YqTrackAgent.h"

#include <QVariant>
#include <QButtonGroup>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The list item carries the paper id under this role, so the click handler reads it from the
// selection without asking the row widget.
const int kPaperIdRole = Qt::UserRole + 1;
// Both limits are inclusive. The validator's pattern and the range label in setupUI spell out the
// same range, so all of them have to change together.
const int kMinMinutes = 5;
const int kMaxMinutes = 120;

const char kStyle[] = R"(
FormExamSetting { min-width: 400px; min-height: 300px; background: rgba(69, 69, 69, 1); }
QLabel { background: transparent; color: #FFFFFF; }
QLabel#select_paper_label, QLabel#exam_time_label { background: #FFFFFF; min-width: 3px; max-width: 3px; min-height: 14px; max-height: 14px; }
QLabel#select_paper_title[tip="false"], QLabel#exam_time_title { font-size: 16px; color: #FFFFFF; }
QLabel#select_paper_title[tip="true"] { font-size: 13px; color: rgba(255, 255, 255, 0.5); }
QLabel#exam_time_range { font-size: 12px; color: rgba(255, 255, 255, 0.5); }
QRadioButton#exam_type_button { min-width: 78px; max-width: 78px; min-height: 18px; max-height: 18px; font-size: 13px; color: #FFFFFF; }
QRadioButton#exam_type_button:disabled { color: rgba(255, 255, 255, 0.5); }
QRadioButton::indicator { width: 16px; height: 16px; image: url(:/res/images/exam/radio_normal.png); }
QRadioButton::indicator:checked { image: url(:/res/images/exam/radio_checked.png); }
QListWidget#paper_list { background: rgba(255, 255, 255, 0.04); border: none; outline: none; }
QListWidget#paper_list::item { background: transparent; }
CExamPaperListItem { background: transparent; border: none; text-align: left; }
CExamPaperListItem:hover { background: rgba(255, 255, 255, 0.2); }
CExamPaperListItem:checked { background: rgba(0, 0, 0, 0.2); }
QRadioButton#paper_check_button { color: #FFFFFF; background: transparent; }
QLabel#question_count, QLabel#total_score, QLabel#count_separator { font-size: 12px; color: rgba(255, 255, 255, 0.6); }
QLineEdit#exam_time_edit { min-width: 90px; max-width: 90px; min-height: 24px; max-height: 24px; border: 1px solid rgba(255, 255, 255, 0.2);
    border-radius: 4px; background: transparent; color: #FFFFFF; font-size: 14px; }
QLineEdit#exam_time_edit:hover, QLineEdit#exam_time_edit:focus { border: 1px solid rgba(255, 255, 255, 0.5); }
QLineEdit#exam_time_edit:disabled, QLabel#time_label:disabled { color: rgba(255, 255, 255, 0.5); }
QPushButton#lssue_exam_paper, QPushButton#back_button { min-width: 130px; max-width: 130px; min-height: 44px; max-height: 44px;
    border-radius: 22px; background: rgba(239, 76, 79, 1); color: #FFFFFF; font-size: 16px; }
QPushButton#lssue_exam_paper:hover, QPushButton#back_button:hover { background: rgba(239, 76, 79, 0.7); }
QPushButton#lssue_exam_paper:disabled, QPushButton#back_button:disabled { background: rgba(239, 76, 79, 0.3); color: rgba(255, 255, 255, 0.5); }
QScrollBar:vertical { width: 6px; background: transparent; }
QScrollBar::handle:vertical { background: rgba(255, 255, 255, 0.2); border-radius: 3px; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }
)";

} // namespace

FormExamSetting::FormExamSetting(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint)
{
    m_watcher = new CWatchUpdateObject(parent, this);
    // Must come before the connects below: the buttons, the type group and the edit are null until
    // it has run.
    setupUI();
    initStyle();
    installEventFilter(this);
    m_durationEdit->installEventFilter(this);
    connect(m_issueButton, &QPushButton::clicked, this, &FormExamSetting::onLssueExamPaperClicked);
    // Disabled while the issue is out; also the second press of a double click answered between.
    new CRequestGuard({m_issueButton}, this);
    connect(m_backButton, &QPushButton::clicked, this, &FormExamSetting::onBack);
    // Moving the choice from one type to another toggles two buttons and so runs this twice. That
    // is harmless, because the rule is worked out from the current state and not from the event.
    connect(m_typeGroup, QOverload<QAbstractButton*, bool>::of(&QButtonGroup::buttonToggled), this,
            [this](QAbstractButton*, bool) { applyEnableRule(); });
    connect(m_durationEdit, &QLineEdit::textChanged, this, [this](const QString&) { applyEnableRule(); });
    // Any answer to the issue ends the wait, the room's time-out included.
    connect(CSocketControl::instance(), &CSocketControl::sigSignalResponse, this,
            [this](SignalEventType code, QString, int, void*) {
                // The signal carries the answers to other requests too, hence the filter. The
                // result value is not looked at, so a refusal frees the button just as a success
                // does.
                if (code == SE_ISSUE_EXAM_PAPER_ACK)
                    finishIssue();
            });
}

FormExamSetting::~FormExamSetting()
{
    clearExamTypeChoices();
    clearExamPaperList();
}

// Asked afresh on each call, while setupUI reads it once: titles, bars and the default duration
// stay as they were at construction, but the checks and lookups follow the current mode.
bool FormExamSetting::selfStudyMode()
{
    return CYqYavCore::instance()->isInSelfStudyRoomExam();
}

void FormExamSetting::setupUI()
{
    const bool selfStudy = selfStudyMode();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 10, 20, 0);
    layout->setSpacing(10);

    m_typeGrid = new QGridLayout;
    m_typeGrid->setContentsMargins(0, 0, 0, 0);
    m_typeGrid->setHorizontalSpacing(10);
    m_typeGrid->setVerticalSpacing(16);
    // Types fill columns 0 to 5, so the stretch on column 6 takes the spare width and keeps them
    // packed to the left.
    m_typeGrid->setColumnStretch(6, 1);
    m_typeGroup = new QButtonGroup(this);
    m_typeGroup->setExclusive(true);
    layout->addLayout(m_typeGrid);
    layout->addSpacing(10);

    auto* paperTitleRow = new QHBoxLayout;
    paperTitleRow->setSpacing(5);
    auto* paperBar = new QLabel(this);
    paperBar->setObjectName(QStringLiteral("select_paper_label"));
    paperBar->setVisible(!selfStudy);
    auto* paperTitle = new QLabel(selfStudy ? tr("Choose a test paper and send it to students for self-test") : tr("Select Paper"), this);
    paperTitle->setObjectName(QStringLiteral("select_paper_title"));
    // Selects between the two select_paper_title rules in the sheet: a large title normally, a
    // smaller dimmed hint in self-study.
    paperTitle->setProperty("tip", selfStudy);
    paperTitleRow->addWidget(paperBar);
    paperTitleRow->addWidget(paperTitle);
    paperTitleRow->addStretch();
    layout->addLayout(paperTitleRow);

    m_paperStack = new QStackedLayout;
    m_paperList = new QListWidget(this);
    m_paperList->setObjectName(QStringLiteral("paper_list"));
    // Rows are 39 high, so 156 shows four of them before scrolling. The empty tip has the same
    // size, which keeps the layout still when the two are swapped.
    m_paperList->setFixedSize(540, 156);
    m_paperList->setAutoScroll(false);
    m_paperList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_paperList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_paperList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_paperList->setFocusPolicy(Qt::NoFocus);
    m_paperList->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_emptyTip = new CEmptyExamInfoTip(this);
    m_emptyTip->setObjectName(QStringLiteral("empty_paper_tip"));
    m_emptyTip->setFixedSize(540, 156);
    m_emptyTip->setTipText(tr("No test papers have been added, please add them to the \"Paper Library\" outside the class"));
    m_emptyTip->setProperty("isTrans", false);
    m_paperStack->addWidget(m_paperList);
    m_paperStack->addWidget(m_emptyTip);
    m_paperStack->setCurrentWidget(m_emptyTip);
    layout->addLayout(m_paperStack);

    auto* timeTitleRow = new QHBoxLayout;
    timeTitleRow->setSpacing(5);
    auto* timeBar = new QLabel(this);
    timeBar->setObjectName(QStringLiteral("exam_time_label"));
    timeBar->setVisible(!selfStudy);
    auto* timeTitle = new QLabel(tr("Exam Time"), this);
    timeTitle->setObjectName(QStringLiteral("exam_time_title"));
    auto* timeRange = new QLabel(tr("(Range from 5 to 120 minutes)"), this);
    timeRange->setObjectName(QStringLiteral("exam_time_range"));
    timeTitleRow->addWidget(timeBar);
    timeTitleRow->addWidget(timeTitle);
    timeTitleRow->addWidget(timeRange, 0, Qt::AlignBottom);
    timeTitleRow->addStretch();
    layout->addLayout(timeTitleRow);
    layout->addSpacing(10);

    auto* timeRow = new QHBoxLayout;
    timeRow->setContentsMargins(6, 0, 0, 0);
    timeRow->setSpacing(0);
    m_durationEdit = new QLineEdit(selfStudy ? QStringLiteral("30") : QStringLiteral("10"), this);
    m_durationEdit->setObjectName(QStringLiteral("exam_time_edit"));
    m_durationEdit->setAlignment(Qt::AlignCenter);
    m_durationEdit->setMaxLength(3);
    m_durationEdit->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_durationEdit->setContextMenuPolicy(Qt::NoContextMenu);
    // The alternatives cover 100 to 119, 10 to 99, 5 to 9, and 120. Typing 121 is refused, but a 4
    // is let in because it may become 40, so a value in the field can still be out of range and
    // has to be checked again.
    m_durationEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^(1[0-1]\\d|[1-9]\\d|[5-9]|120)$")), m_durationEdit));
    auto* minutes = new QLabel(QStringLiteral("min"), this);
    minutes->setObjectName(QStringLiteral("time_label"));
    timeRow->addWidget(m_durationEdit);
    timeRow->addSpacing(6);
    timeRow->addWidget(minutes);
    timeRow->addStretch();
    layout->addLayout(timeRow);
    layout->addStretch(1);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(0);
    m_issueButton = new QPushButton(selfStudy ? tr("Confirm") : tr("Lssue Paper"), this);
    m_issueButton->setObjectName(QStringLiteral("lssue_exam_paper"));
    m_issueButton->setFlat(true);
    m_issueButton->setCursor(Qt::PointingHandCursor);
    m_issueButton->setFocusPolicy(Qt::NoFocus);
    m_issueButton->setEnabled(false);
    m_backButton = new QPushButton(tr("Back"), this);
    m_backButton->setObjectName(QStringLiteral("back_button"));
    m_backButton->setFlat(true);
    m_backButton->setCursor(Qt::PointingHandCursor);
    m_backButton->setFocusPolicy(Qt::NoFocus);
    m_backButton->hide();
    // The issue button needs no click limiter: it stays disabled while its issue is in flight.
    new CLimitDClickPushButton(m_backButton, 1000);
    buttonRow->addStretch();
    buttonRow->addWidget(m_issueButton);
    buttonRow->addWidget(m_backButton);
    buttonRow->addStretch();
    layout->addLayout(buttonRow);
}

void FormExamSetting::initStyle()
{
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QLatin1String(kStyle));
}

// Stores the lists only. The type buttons change when updateExamTypeChoices runs, and the paper
// rows come from the argument of updateExamPaperList.
void FormExamSetting::setExamSettingInfo(const ExamSettingInfo& info)
{
    m_papers = info.examContents;
    m_types = info.examTypes;
}

// A rebuild drops the teacher's choice of type, since the new buttons start unchecked.
void FormExamSetting::updateExamTypeChoices()
{
    clearExamTypeChoices();
    initExamTypeChoices();
}

void FormExamSetting::clearExamTypeChoices()
{
    if (!m_typeGrid)
        return;
    // Counts down because removeWidget shifts the items behind the removed one; counting up would
    // skip every second button.
    for (int i = m_typeGrid->count() - 1; i >= 0; --i) {
        QLayoutItem* item = m_typeGrid->itemAt(i);
        QWidget* widget = item ? item->widget() : nullptr;
        auto* radio = qobject_cast<QRadioButton*>(widget);
        if (!radio || radio->objectName().compare(QLatin1String("exam_type_button"), Qt::CaseInsensitive) != 0)
            continue;
        // deleteLater keeps the button alive until control returns to the event loop. Taking it
        // out of the group now stops it from counting as the checked type or sharing an id with
        // its replacement.
        m_typeGroup->removeButton(radio);
        m_typeGrid->removeWidget(radio);
        radio->hide();
        radio->deleteLater();
    }
}

void FormExamSetting::initExamTypeChoices()
{
    for (int n = 0; n < m_types.size(); ++n) {
        const ExamTypeInfo& type = m_types.at(n);
        auto* radio = new QRadioButton(this);
        radio->setObjectName(QStringLiteral("exam_type_button"));
        // A QRadioButton draws its text plainly: a name from the room is never markup.
        radio->setText(type.name);
        radio->setCursor(Qt::PointingHandCursor);
        radio->setFocusPolicy(Qt::NoFocus);
        radio->setCheckable(true);
        radio->setChecked(false);
        // setStyle does not take ownership, so the style is made a child of its button and is
        // destroyed with it.
        if (QStyle* fusion = QStyleFactory::create(QStringLiteral("fusion"))) {
            fusion->setParent(radio);
            radio->setStyle(fusion);
        }
        m_watcher->addWatchObject(radio);
        // The group id is the type's seq, which is how checkedId later finds the type's name and
        // id.
        m_typeGroup->addButton(radio, type.seq);
        // Six to a row: n = 7 lands in row 1, column 1.
        m_typeGrid->addWidget(radio, n / 6, n % 6);
        // Has to follow setStyle, because the room left for the text depends on the style in use.
        elideTypeName(radio, type.name);
    }
}

// Asks the style how much width remains beside the indicator and cuts the name to fit it. The
// polish comes first so that the sheet's fixed size is already in the minimum size.
void FormExamSetting::elideTypeName(QRadioButton* radio, const QString& name)
{
    // The page's sheet fixes the button at 78 x 18: a longer name ends in "…", whole in the tip.
    radio->ensurePolished();
    QStyleOptionButton option;
    option.initFrom(radio);
    // The layout may not have sized a new button yet, so the minimum size is preferred over the
    // current one.
    option.rect = QRect(QPoint(0, 0), radio->minimumSize().isEmpty() ? radio->size() : radio->minimumSize());
    option.text = name;
    const QRect text = radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
    const QString shown = radio->fontMetrics().elidedText(name, Qt::ElideRight, text.width());
    radio->setText(shown);
    radio->setToolTip(shown == name ? QString() : name);
}

bool FormExamSetting::isEmptyTipShown() const
{
    return m_paperStack->currentWidget() == m_emptyTip;
}

CExamPaperListItem* FormExamSetting::paperRow(int row) const
{
    return qobject_cast<CExamPaperListItem*>(m_paperList->itemWidget(m_paperList->item(row)));
}

// Replaces the rows and sets which button the page offers. In self-study it also restores the
// duration and paper that the study room already holds.
void FormExamSetting::updateExamPaperList(const QList<ExamContent>& papers)
{
    if (selfStudyMode()) {
        m_issueButton->setVisible(!papers.isEmpty());
        const StudyRoomExamInfo chosen = ExamStudyRoomSeams::currentExamInfo();
        // The room keeps seconds and the field shows whole minutes: 2700 becomes 45, while
        // anything below 1 means no duration yet and shows 30.
        m_durationEdit->setText(chosen.durationSeconds < 1 ? QStringLiteral("30") : QString::number(chosen.durationSeconds / 60));
        // A changed text above has already run applyEnableRule against the old rows. This line
        // comes after it, so the button ends up following whether the room already has an exam
        // chosen.
        m_issueButton->setEnabled(!chosen.examTypeId.isEmpty());
        // Without papers there is nothing to confirm, so Back takes the place of the issue button;
        // the two conditions are exact opposites.
        m_backButton->setVisible(papers.isEmpty());
    } else {
        m_issueButton->setVisible(true);
        m_backButton->hide();
    }
    if (papers.isEmpty()) {
        m_paperStack->setCurrentWidget(m_emptyTip);
        return;
    }
    m_paperStack->setCurrentWidget(m_paperList);
    // addItem appends, so without this a second update would list the papers twice.
    clearExamPaperList();
    for (const ExamContent& paper : papers)
        addItem(paper);
    m_paperList->update();
}

// Appends to the rows already there, and unlike updateExamPaperList neither clears them nor brings
// the list in front of the tip.
void FormExamSetting::addItems(const QList<ExamContent>& papers)
{
    for (const ExamContent& paper : papers)
        addItem(paper);
}

// Builds a row from two parts: the list item holds the paper id and the selection, and the widget
// on top of it shows the paper. Both must be kept in step, as the enable rule and the click read
// the item's selection.
void FormExamSetting::addItem(const ExamContent& paper)
{
    auto* item = new QListWidgetItem(m_paperList);
    item->setData(kPaperIdRole, paper.examTemplateId);
    // The view sizes a row from the item's hint and not from the widget placed on it, so the
    // height has to be given here.
    item->setSizeHint(QSize(538, 39));
    auto* row = new CExamPaperListItem(paper, m_paperList);
    m_paperList->setItemWidget(item, row);
    // Done before the signals are connected, so restoring an earlier choice does not run
    // onPaperSelected.
    if (checkExamPaperChecked(paper)) {
        item->setSelected(true);
        row->setItemChecked(true);
    }
    connect(row, &CExamPaperListItem::sigPaperSelected, this, [this, row](bool checked) { onPaperSelected(row, checked); });
    connect(row, &CExamPaperListItem::sigShowToast, this, &FormExamSetting::onShowRowToast, Qt::UniqueConnection);
}

// Removes one row in a fixed order. The widget is disconnected first so that it cannot call back
// into the page while it waits for deletion, and it is detached while its item is still in the
// list. takeItem then hands the item over to the caller, hence the delete.
void FormExamSetting::takeRow(QListWidget* list, int row)
{
    if (QWidget* widget = list->itemWidget(list->item(row))) {
        widget->disconnect(this);
        // Gone from sight now, deleted later.
        widget->hide();
        list->removeItemWidget(list->item(row));
    }
    delete list->takeItem(row);
}

void FormExamSetting::clearExamPaperList()
{
    if (!m_paperList)
        return;
    while (m_paperList->count() > 0)
        takeRow(m_paperList, m_paperList->count() - 1);
}

// Keeps at most one paper chosen. With B checked, checking A selects A's item, unchecks and
// deselects B, and deselects the rest. Unchecking A touches A's item alone and leaves nothing
// selected, which disables the issue button. Should setItemChecked(false) signal back, the nested
// call arrives with checked false and changes only its own row's item.
void FormExamSetting::onPaperSelected(CExamPaperListItem* sender, bool checked)
{
    for (int i = 0; i < m_paperList->count(); ++i) {
        QListWidgetItem* item = m_paperList->item(i);
        auto* row = qobject_cast<CExamPaperListItem*>(m_paperList->itemWidget(item));
        if (row == sender) {
            item->setSelected(checked);
        } else if (checked && row && row->isChecked()) {
            row->setItemChecked(false);
            item->setSelected(false);
        } else if (checked) {
            item->setSelected(false);
        }
    }
    applyEnableRule();
}

void FormExamSetting::onShowRowToast(const QString& tip)
{
    QRect rect = geometry();
    // setTop moves the upper edge and leaves the bottom where it is, so the area gets shorter and
    // does not shift down.
    rect.setTop(60);
    CToastLabel::showMessage(tip, this, rect, 2000, QString());
}

void FormExamSetting::showExamProcessingTip(bool show)
{
    if (!show) {
        if (m_progressTip)
            m_progressTip->hide();
        return;
    }
    // Created on first use as a child of the paper list. The QPointer turns null if the tip is
    // destroyed, and a later call then builds a new one.
    if (!m_progressTip)
        m_progressTip = new CExamProgressTip(m_paperList);
    m_progressTip->show();
    m_progressTip->raise();
    // Centres the tip in the list: at a width of 540 the middle is 539 / 2 = 269, and half the
    // tip's width is taken off.
    m_progressTip->move((m_paperList->width() - 1) / 2 - m_progressTip->width() / 2,
                        (m_paperList->height() - 1) / 2 - m_progressTip->height() / 2);
}

// Self-study has one fixed type and ignores seq. Otherwise the first type with that seq wins, and
// no match gives an empty string, which lessueExamPaper refuses to send.
QString FormExamSetting::getExamTypeIdBySeq(int seq) const
{
    if (selfStudyMode())
        return QStringLiteral("ZI_XI_CE");
    for (const ExamTypeInfo& type : m_types) {
        if (type.seq == seq)
            return type.id;
    }
    return QString();
}

// Follows the same lookup as the id. An empty name makes saveExamPaperSnapshot stop before a
// request goes out.
QString FormExamSetting::getExamTypeNameBySeq(int seq) const
{
    if (selfStudyMode())
        return QStringLiteral("自习测试");
    for (const ExamTypeInfo& type : m_types) {
        if (type.seq == seq)
            return type.name;
    }
    return QString();
}

bool FormExamSetting::checkAndEnableLssuePaper() const
{
    if (!m_typeGroup || !m_paperList || !m_durationEdit)
        return false;
    // Self-study shows no need for a type here, because its id and name are fixed.
    if (!selfStudyMode() && !m_typeGroup->checkedButton())
        return false;
    if (m_paperList->selectedItems().size() != 1)
        return false;
    // An empty field does not convert and leaves ok false; a half-typed 4 converts but falls below
    // the minimum.
    bool ok = false;
    const int minutes = m_durationEdit->text().toInt(&ok);
    return ok && minutes >= kMinMinutes && minutes <= kMaxMinutes;
}

// The inputs stay usable during an issue, so an edit or a new selection lands here. Testing
// m_issuing first keeps such a change from enabling the button before the answer.
void FormExamSetting::applyEnableRule()
{
    m_issueButton->setEnabled(!m_issuing && checkAndEnableLssuePaper());
}

bool FormExamSetting::checkExamPaperChecked(const ExamContent& paper) const
{
    if (!selfStudyMode())
        return false;
    return paper.examTemplateId == ExamStudyRoomSeams::currentExamInfo().paperId;
}

// Reads the inputs once and either hands them to the study room or stores them and starts the
// issue. The duration is checked first, so a bad one gets its own message.
void FormExamSetting::onLssueExamPaperClicked()
{
    const int minutes = m_durationEdit ? m_durationEdit->text().toInt() : 0;
    if (minutes < kMinMinutes || minutes > kMaxMinutes) {
        examstyle::toast(tr("Please input the right duration"), CToastMessage::TipError);
        return;
    }
    if (!m_typeGroup || !m_paperList || !m_durationEdit)
        return;
    // Going on here would overwrite the choice in examState while the steps of the running issue
    // still depend on it.
    if (m_issuing)
        return;
    // -1 means no single paper is selected; in the classroom path saveExamPaperSnapshot tests for
    // it and stops.
    int paperId = -1;
    const QList<QListWidgetItem*> selected = m_paperList->selectedItems();
    if (selected.size() == 1)
        paperId = selected.first()->data(kPaperIdRole).toInt();
    const int checkedId = m_typeGroup->checkedId();
    const QString name = getExamTypeNameBySeq(checkedId);
    const QString typeId = getExamTypeIdBySeq(checkedId);

    if (selfStudyMode()) {
        // The study room takes seconds, so 45 minutes is passed as 2700. No answer is awaited, so
        // m_issuing stays untouched on this path.
        ExamStudyRoomSeams::chooseStudyRoomExam(name, typeId, minutes * 60, paperId);
        if (examstyle::showStudyTaskSetting())
            emit Uifeatures::instance()->sigShowClassroomExamSetting(false, nullptr);
        return;
    }
    // A reference, so the writes reach the shared state that the later steps read once the replies
    // arrive.
    ClassroomExamState& exam = CYqYavCore::instance()->examState;
    exam.pendingExamTypeName = name;
    exam.examTypeId = typeId;
    exam.examDuration = minutes * 60;
    exam.examTemplateId = paperId;
    // Must be set before the snapshot call. That call may refuse at once and run finishIssue, and
    // a flag raised afterwards would leave the button disabled with no answer to come.
    m_issuing = true;
    applyEnableRule();
    saveExamPaperSnapshot();
}

// First step of the chain. It checks the stored choice and either sends the request or tells the
// teacher and ends the wait.
void FormExamSetting::saveExamPaperSnapshot()
{
    ClassroomExamState& exam = CYqYavCore::instance()->examState;
    CYqNetworkRequest* network = CYqNetworkRequest::instance();
    if (network && !exam.pendingExamTypeName.isEmpty() && exam.examDuration != 0 && exam.examTemplateId != -1) {
        // The reply slot is given as text and looked up at run time, so its name and parameter
        // types must match the declaration in the header; the compiler does not notice a
        // difference.
        network->saveExamPaperSnapshot(
            exam.examTemplateId, exam.pendingExamTypeName, this,
            SLOT(onSaveExamPaperSnapshotRequestFinished(const YqYavCore::Request&, const YqYavCore::Response&)));
        return;
    }
    examstyle::toast(tr("failed to lssue exam paper, please check again."), CToastMessage::TipInfo);
    exam.pendingExamTypeName.clear();
    finishIssue();
}

void FormExamSetting::onSaveExamPaperSnapshotRequestFinished(const YqYavCore::Request& request, const YqYavCore::Response& response)
{
    // Code 0 is success, and m_issuing stays set because the room's answer is still to come. Any
    // other code ends the chain below.
    if (response.code == 0) {
        lessueExamPaper();
        return;
    }
    // The query holds the access token: it stays out of the log.
    qDebug().noquote() << "onSaveExamPaperSnapshotRequestFinished" << QUrl(request.url).adjusted(QUrl::RemoveQuery).toString()
                       << "error : " << response.message;
    examstyle::toast(response.message.isEmpty() ? tr("failed to save exam paper snapshot.") : response.message, CToastMessage::TipError);
    finishIssue();
}

// Second step, run when the snapshot has been saved. It tests the shared state again, including
// the type id, which the first step does not look at.
void FormExamSetting::lessueExamPaper()
{
    CYqYavCore* core = CYqYavCore::instance();
    const ClassroomExamState& exam = core->examState;
    if (exam.examTypeId.isEmpty() || exam.examDuration == 0 || exam.examTemplateId == -1) {
        examstyle::toast(tr("failed to lssue exam paper, please check again."), CToastMessage::TipError);
        finishIssue();
        return;
    }
    const bool recordingRoom = core->isRECRoom();
    // The recording room sends no issue request, but the usage event below is reported for it as
    // well.
    if (!recordingRoom)
        CSocketControl::instance()->lssueExamPaper(exam.examTemplateId, exam.examTypeId, exam.examDuration);
    YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("exam_Issue"), QStringLiteral("0090"));
    // Nothing answers in the recording room.
    if (recordingRoom)
        finishIssue();
}

// Does nothing when no issue is in flight, so a stray answer leaves the button alone. The flag is
// cleared before the rule runs, since the rule reads it; the button comes back only if the inputs
// are still valid.
void FormExamSetting::finishIssue()
{
    if (!m_issuing)
        return;
    m_issuing = false;
    applyEnableRule();
}

// Leaves the paper chooser without storing a choice. The request to hide it goes out only if
// showStudyTaskSetting reports true.
void FormExamSetting::onBack()
{
    if (examstyle::showStudyTaskSetting())
        emit Uifeatures::instance()->sigShowClassroomExamSetting(false, nullptr);
}

// Lets a left press on the page itself end the editing of the duration, which a plain widget
// without a focus policy would not do by itself.
bool FormExamSetting::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::MouseButtonPress && m_durationEdit && m_durationEdit->hasFocus()) {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton) {
            m_durationEdit->clearFocus();
            // An empty field is filled with 10 here, and the text change runs the enable rule
            // again.
            if (m_durationEdit->text().isEmpty())
                m_durationEdit->setText(QStringLiteral("10"));
            event->accept();
            // Returning true ends the handling of this press; other events go on to the base
            // class.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
