/*
 * Lets the teacher pick students for a group room and reports the choice when the start button is
 * pressed. The student records are shared: the dialog holds them strongly in m_students, while the
 * rows, the search result and the choice hold weak pointers to them. A tick or a remove click
 * first writes the record's picked flag, then signals the dialog, which updates m_selected, locks
 * or unlocks the roster at capacity and redraws the lists. Status changes travel the other way,
 * from user updates into the records and then into the rows. Starting closes the dialog and emits
 * two signals.
 */
#include "CGroupRoomCreatorWidget.h"

#include "CAutoElidedLabel.h"
#include "CCommonSearchEdit.h"
#include "CYqYavCore.h"
#include "GroupRoomResources.h"
#include "GroupRoomUi.h"
#include "IconGlyph.h"
#include "Uifeatures.h"
#include "WidgetFont.h"
#include "YavClientGlobal.h"

#include <QCheckBox>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

// The checked rule stands after the disabled one and has the same weight, so a ticked box keeps
// its check picture even while its row is disabled.
const QString kRowStyle = QStringLiteral(
    "QLabel#nameLabel{font-size:12px; color:rgba(255, 255, 255, 0.8); background:transparent;}"
    "QLabel#nameLabel:disabled{color:rgba(255, 255, 255, 0.3);}"
    "QLabel#statusLabel{font-size:12px; color:rgba(255, 255, 255, 0.3); background:transparent;}"
    "QCheckBox::indicator{width:12px; height:12px; image:url(:res/images/grouproom/checkbox_uncheck.png);}"
    "QCheckBox::indicator:disabled{image:url(:res/images/grouproom/checkbox_disabled.png);}"
    "QCheckBox::indicator:checked{image:url(:res/images/grouproom/checkbox_check.png);}"
    "QPushButton#removeButton{color:rgba(255, 255, 255, 0.8); background:transparent; border:none;}");

// Shared frame of both row types. It must be called from the row's own constructor, where
// metaObject() already gives that row's class; the name becomes the style selector, so the hover
// background applies to the row and not to its labels. The height of 26 matches the item size set
// in makeList.
QHBoxLayout* rowLayout(QWidget* row)
{
    row->setFixedHeight(26);
    row->setAttribute(Qt::WA_Hover);
    row->setStyleSheet(QStringLiteral("%1{background:transparent;}%1:hover{background:rgba(255, 255, 255, 0.1);}")
                           .arg(QString::fromLatin1(row->metaObject()->className()))
                       + kRowStyle);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(15, 0, 12, 0);
    layout->setSpacing(10);
    return layout;
}

CAutoElidedLabel* makeNameLabel(QWidget* row)
{
    auto* label = new CAutoElidedLabel(row);
    label->setObjectName(QStringLiteral("nameLabel"));
    // Names come from users, so markup in them is shown as typed instead of being rendered.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* makeStatusLabel(QWidget* row)
{
    auto* label = new QLabel(row);
    label->setObjectName(QStringLiteral("statusLabel"));
    label->setTextFormat(Qt::PlainText);
    // A fixed width keeps the status column aligned from row to row; the name label takes the
    // remaining space and elides.
    label->setFixedWidth(60);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

// ---- rows --------------------------------------------------------------------------------------

CCheckStudentItem::CCheckStudentItem(QWidget* parent)
    : QWidget(parent)
{
    QHBoxLayout* layout = rowLayout(this);
    m_check = new QCheckBox(this);
    m_check->setFixedSize(12, 12);
    m_check->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_check, 0, Qt::AlignVCenter);
    m_name = makeNameLabel(this);
    layout->addWidget(m_name, 1);
    m_status = makeStatusLabel(this);
    layout->addWidget(m_status);
    // The flag is written before the signal because onChooseStateChanged reads info->picked to
    // tell a pick from an unpick. If the record is gone, the tick changes nothing outside this
    // row.
    connect(m_check, &QCheckBox::stateChanged, this, [this](int state) {
        if (QSharedPointer<GRCStuInfo> info = m_info.toStrongRef()) {
            info->picked = state == Qt::Checked;
            emit stateChanged(m_info);
        }
    });
}

// Binds the row to a record and copies the record's state into the widgets. With an expired record
// the row keeps the texts it had, and its later ticks are ignored.
void CCheckStudentItem::updateItemInfo(QWeakPointer<GRCStuInfo> weak)
{
    m_info = weak;
    QSharedPointer<GRCStuInfo> info = weak.toStrongRef();
    if (!info)
        return;
    // The comparison uses the full name, since the text on screen may be elided.
    if (m_name->fullText() != info->userName)
        m_name->setText(info->userName);
    // Two separate reasons can disable a row: selectable is cleared while the room is full, and a
    // status text means the student cannot take part now.
    setEnabled(info->selectable && info->statusText.isEmpty());
    m_status->setText(info->statusText);
    // Setting the box here only mirrors the record. Unblocked, going from an unticked to a picked
    // record would emit stateChanged and append that student to m_selected a second time.
    const bool blocked = m_check->blockSignals(true);
    m_check->setChecked(info->picked);
    m_check->blockSignals(blocked);
}

// Makes the whole row a click target for its checkbox. Releasing outside the row does not count,
// so a press can be cancelled by dragging away. Clicks on the box itself are handled by QCheckBox
// and do not toggle twice.
void CCheckStudentItem::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->pos()) && isEnabled())
        m_check->toggle();
    QWidget::mouseReleaseEvent(event);
}

void CCheckStudentItem::paintEvent(QPaintEvent* event)
{
    // A QWidget subclass does not draw its style sheet background by itself, so the hover colour
    // depends on this call.
    GroupRoomUi::paintStyled(this);
    QWidget::paintEvent(event);
}

CDeleteStudentItem::CDeleteStudentItem(QWidget* parent)
    : QWidget(parent)
{
    QHBoxLayout* layout = rowLayout(this);
    m_name = makeNameLabel(this);
    layout->addWidget(m_name, 1);
    m_status = makeStatusLabel(this);
    m_status->hide();
    layout->addWidget(m_status);
    m_remove = new QPushButton(QString(QChar(0xE70C)), this);
    m_remove->setObjectName(QStringLiteral("removeButton"));
    m_remove->setFixedWidth(16);
    IconGlyph::apply(m_remove, 12);
    GroupRoomUi::makeFlat(m_remove);
    layout->addWidget(m_remove);
    // Clearing picked first means the roster row is unticked when the dialog redraws it. The local
    // strong pointer also keeps userId, which is passed by reference, alive while the slot removes
    // the entry and rebuilds the list.
    connect(m_remove, &QPushButton::clicked, this, [this] {
        if (QSharedPointer<GRCStuInfo> info = m_info.toStrongRef()) {
            info->picked = false;
            emit removed(info->userId);
        }
    });
}

void CDeleteStudentItem::updateItemInfo(QWeakPointer<GRCStuInfo> weak)
{
    m_info = weak;
    QSharedPointer<GRCStuInfo> info = weak.toStrongRef();
    if (!info)
        return;
    if (m_name->fullText() != info->userName)
        m_name->setText(info->userName);
    // Only the name is greyed, not the whole row, so a chosen student who went offline or got
    // another status can still be removed.
    m_name->setEnabled(info->statusText.isEmpty());
    m_status->setText(info->statusText);
    m_status->setVisible(!info->statusText.isEmpty());
}

void CDeleteStudentItem::paintEvent(QPaintEvent* event)
{
    GroupRoomUi::paintStyled(this);
    QWidget::paintEvent(event);
}

// ---- the dialog --------------------------------------------------------------------------------

namespace {

// Both lists use rows of 220 x 26, the width being that of their panel. The list starts hidden
// because its placeholder shares the same space; showRosterOrPlaceholder and updateSelectListView
// decide which of the two is visible.
template <class List>
List* makeList(QWidget* parent)
{
    auto* list = new List(parent);
    list->setColumnCount(1);
    list->setItemSize(QSize(220, 26));
    list->setRowSpacing(0);
    list->listScrollArea()->verticalScrollBar()->setStyleSheet(GroupRoomUi::scrollBarStyle());
    // The list is the context object, so the connection ends with it and the lambda cannot run on
    // a deleted list.
    QObject::connect(list->listScrollArea()->verticalScrollBar(), &QScrollBar::valueChanged, list,
                     [list](int value) { list->onVerticalScrollBarValueChanged(value); });
    list->hide();
    return list;
}

// Builds a centred picture with a caption below it. The caption is handed back through label,
// because the roster's text changes between an empty class and an empty search; it is as wide as
// the picture.
QWidget* placeholder(QWidget* parent, const QString& name, const QSize& size, const QString& picture, const QString& text,
                     QLabel** label)
{
    auto* host = new QWidget(parent);
    host->setObjectName(name);
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(9);
    layout->addStretch();
    auto* image = new QLabel(host);
    image->setFixedSize(size);
    image->setScaledContents(true);
    image->setPixmap(QPixmap(picture));
    layout->addWidget(image, 0, Qt::AlignHCenter);
    *label = new QLabel(text, host);
    (*label)->setObjectName(QStringLiteral("nostudentLabel"));
    (*label)->setFixedWidth(size.width());
    (*label)->setAlignment(Qt::AlignCenter);
    layout->addWidget(*label, 0, Qt::AlignHCenter);
    layout->addStretch();
    return host;
}

} // namespace

// Builds the whole dialog and connects it, but has no students yet: the roster placeholder shows
// until setStudentList is called. Widgets that are looked up or styled later are found by object
// name, so those names must match the style sheet and setRoomCapacity.
CGroupRoomCreatorWidget::CGroupRoomCreatorWidget(QWidget* parent)
    : QWidget(parent)
{
    // The icon font is loaded before the glyph buttons below are made.
    YavClientGlobal::initIconFont();
    CYqYavCore* core = CYqYavCore::instance();
    setFixedSize(530, 504);
    initGroupRoomResources();
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    // The dialog deletes itself on close, so an owner must not keep using its pointer afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::StrongFocus);
    setFocus();

    auto* outer = new QVBoxLayout(this);
    // The 10 px margin leaves room for the shadow's blur radius of 10 on the translucent window.
    // The main area is then 510 x 484.
    outer->setContentsMargins(10, 10, 10, 10);
    auto* main = new QWidget(this);
    main->setObjectName(QStringLiteral("mainWidget"));
    auto* shadow = new QGraphicsDropShadowEffect(main);
    shadow->setBlurRadius(10);
    shadow->setColor(QColor(QStringLiteral("#323232")));
    shadow->setOffset(0, 0);
    main->setGraphicsEffect(shadow);
    outer->addWidget(main);
    auto* column = new QVBoxLayout(main);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* headerHost = new QWidget(main);
    headerHost->setFixedHeight(49);
    auto* header = new QHBoxLayout(headerHost);
    header->setContentsMargins(20, 14, 15, 14);
    header->setSpacing(0);
    auto* title = new QLabel(QStringLiteral("小组教室"), headerHost);
    title->setObjectName(QStringLiteral("titleLabel"));
    header->addWidget(title);
    header->addSpacing(3);
    // The capacity is still 0 here; setRoomCapacity finds this label by its name and writes the
    // real number.
    auto* titleInfo = new QLabel(QStringLiteral("最多支持添加%1位学生").arg(m_capacity), headerHost);
    titleInfo->setObjectName(QStringLiteral("titleInfoLabel"));
    header->addWidget(titleInfo, 0, Qt::AlignBottom);
    header->addStretch();
    auto* close = new QPushButton(QString(QChar(0xE70C)), headerHost);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setFixedSize(20, 20);
    IconGlyph::apply(close, 12);
    GroupRoomUi::makeFlat(close);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    header->addWidget(close);
    column->addWidget(headerHost);
    auto* line = new QWidget(main);
    line->setObjectName(QStringLiteral("lineWidget"));
    line->setFixedHeight(1);
    column->addWidget(line);
    column->addSpacing(20);

    // Makes one titled panel and hands its counter label back through counter. Its layout must
    // remain a QVBoxLayout, since both callers cast it to that type without a check to add their
    // own content.
    auto panel = [main](const QString& titleText, QLabel** counter) {
        auto* host = new QWidget(main);
        host->setObjectName(QStringLiteral("listWidgetPanel"));
        host->setFixedSize(220, 290);
        auto* layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* head = new QWidget(host);
        head->setFixedHeight(33);
        auto* headLayout = new QHBoxLayout(head);
        headLayout->setContentsMargins(15, 0, 15, 0);
        auto* label = new QLabel(titleText, head);
        label->setObjectName(QStringLiteral("listWidgetTitleLabel"));
        headLayout->addWidget(label);
        headLayout->addStretch();
        *counter = new QLabel(head);
        (*counter)->setObjectName(QStringLiteral("counterLabel"));
        headLayout->addWidget(*counter);
        layout->addWidget(head);
        auto* divider = new QWidget(host);
        divider->setObjectName(QStringLiteral("lineWidget"));
        divider->setFixedHeight(1);
        layout->addWidget(divider);
        return host;
    };

    auto* panels = new QHBoxLayout;
    // The widths fill the main area exactly: 25 + 220 + 20 + 220 + 25 = 510.
    panels->setContentsMargins(25, 0, 25, 0);
    panels->setSpacing(20);
    QWidget* choosePanel = panel(QStringLiteral("选择学生"), &m_onlineLabel);
    auto* chooseLayout = static_cast<QVBoxLayout*>(choosePanel->layout());
    chooseLayout->addSpacing(9);
    m_search = new CCommonSearchEdit(12, choosePanel);
    m_search->setFixedHeight(24);
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(15, 0, 15, 0);
    searchRow->addWidget(m_search);
    chooseLayout->addLayout(searchRow);
    chooseLayout->addSpacing(4);
    auto* chooseStack = new QVBoxLayout;
    chooseStack->setContentsMargins(0, 0, 4, 0);
    m_chooseList = makeList<ChooseList>(choosePanel);
    // Rows are wired through this callback because the list makes them, not the dialog.
    m_chooseList->setConnectSignalsFunc([this](CCheckStudentItem* item) { connectChooseItemSignals(item); });
    chooseStack->addWidget(m_chooseList);
    m_noStudent = placeholder(choosePanel, QStringLiteral("nostudentWidget"), QSize(113, 91),
                              QStringLiteral(":res/images/grouproom/creator_no_student.png"), QStringLiteral("暂无学生"),
                              &m_noStudentLabel);
    // The bottom margin shortens the area the content is centred in, which lifts the picture by
    // about 12 px.
    m_noStudent->setContentsMargins(0, 0, 0, 24);
    chooseStack->addWidget(m_noStudent);
    chooseLayout->addLayout(chooseStack, 1);
    panels->addWidget(choosePanel);

    QWidget* chosenPanel = panel(QStringLiteral("已选学生"), &m_chosenLabel);
    m_chosenLabel->setText(QStringLiteral("0人"));
    auto* chosenLayout = static_cast<QVBoxLayout*>(chosenPanel->layout());
    chosenLayout->addSpacing(4);
    auto* chosenStack = new QVBoxLayout;
    chosenStack->setContentsMargins(0, 0, 4, 0);
    m_chosenList = makeList<ChosenList>(chosenPanel);
    m_chosenList->setConnectSignalsFunc([this](CDeleteStudentItem* item) { connectSelectedItemSignals(item); });
    chosenStack->addWidget(m_chosenList);
    QLabel* chosenText = nullptr;
    m_noSelected = placeholder(chosenPanel, QStringLiteral("noSelectedWidget"), QSize(140, 110),
                               QStringLiteral(":res/images/grouproom/creator_no_select.png"), QStringLiteral("请从左侧选择学生"),
                               &chosenText);
    chosenStack->addWidget(m_noSelected);
    chosenLayout->addLayout(chosenStack, 1);
    panels->addWidget(chosenPanel);
    column->addLayout(panels);

    column->addSpacing(10);
    auto* info = new QLabel(QStringLiteral("开始连线后，老师和对应的学生进入小组教室单独授课，小组教室未满员情况下，原教室内学生可申请加入小组教室"),
                            main);
    info->setObjectName(QStringLiteral("infoLabel"));
    info->setWordWrap(true);
    info->setFixedHeight(34);
    auto* infoRow = new QHBoxLayout;
    infoRow->setContentsMargins(25, 0, 25, 0);
    infoRow->addWidget(info);
    column->addLayout(infoRow);
    column->addSpacing(20);
    m_start = new QPushButton(QStringLiteral("开始连线"), main);
    m_start->setObjectName(QStringLiteral("startButton"));
    m_start->setFixedSize(128, 40);
    m_start->setEnabled(false);
    GroupRoomUi::makeFlat(m_start);
    connect(m_start, &QPushButton::clicked, this, &CGroupRoomCreatorWidget::onBtRightClicked);
    column->addWidget(m_start, 0, Qt::AlignHCenter);
    // The fixed parts add up to 49 + 1 + 20 + 290 + 10 + 34 + 20 + 40 = 464 px, so this stretch
    // takes the last 20 of 484.
    column->addStretch();

    setStyleSheet(QStringLiteral(
        "QWidget{" YQ_UI_FONT_CSS "}"
        "CGroupRoomCreatorWidget{background:transparent;}"
        "QWidget#mainWidget{background:#454545; border-radius:10px;}"
        "QLabel#titleLabel{font-size:16px; font-weight:500; color:#FFFFFF;}"
        "QLabel#listWidgetTitleLabel{font-size:12px; font-weight:500; color:#FFFFFF;}"
        "QLabel#titleInfoLabel, QLabel#infoLabel, QLabel#nostudentLabel{font-size:12px; color:rgba(255, 255, 255, 0.5);}"
        "QPushButton#closeButton{color:rgba(255, 255, 255, 0.5); background:transparent; border:none;}"
        "QWidget#lineWidget{background:rgba(255, 255, 255, 0.1);}"
        "QWidget#listWidgetPanel{background:rgba(0, 0, 0, 0.2); border-radius:8px;}"
        "QLabel#counterLabel{font-size:12px; color:rgba(255, 255, 255, 0.8);}"
        "QPushButton#startButton{background:#EF4C4F; border-radius:20px; font-size:16px; color:#FFFFFF; border:none;}"
        "QPushButton#startButton:disabled{background:rgba(239, 76, 79, 0.3); color:rgba(255, 255, 255, 0.3);}"));
    for (QWidget* panelWidget : {choosePanel, chosenPanel})
        panelWidget->setAttribute(Qt::WA_StyledBackground);
    line->setAttribute(Qt::WA_StyledBackground);
    main->setAttribute(Qt::WA_StyledBackground);

    // Online: the roster's count; of: the class total.
    m_onlineCount = core->courseInfo.listedStudentCount;
    updateOnlineStuCount(m_onlineCount, core->courseInfo.onlineStudentCount);
    connect(m_search, &CCommonSearchEdit::searchTextChanged, this, &CGroupRoomCreatorWidget::onSearchTextChanged);
    connect(Uifeatures::instance(), &Uifeatures::sigUpdateUserInfo, this, &CGroupRoomCreatorWidget::onUpdateUserInfo);
    showRosterOrPlaceholder();
    updateSelectListView();
}

// Changes the limit and the number in the title. It does not go over the rows again, so the
// capacity should be set before the teacher starts picking.
void CGroupRoomCreatorWidget::setRoomCapacity(int capacity)
{
    if (capacity == m_capacity)
        return;
    m_capacity = capacity;
    if (auto* label = findChild<QLabel*>(QStringLiteral("titleInfoLabel")))
        label->setText(QStringLiteral("最多支持添加%1位学生").arg(capacity));
}

void CGroupRoomCreatorWidget::showRosterOrPlaceholder()
{
    m_chooseList->setVisible(!m_searchResult.isEmpty());
    m_noStudent->setVisible(m_searchResult.isEmpty());
}

// Takes over the roster and refills the list. The search is applied first, because both the
// visibility and the rows are taken from m_searchResult; the status pass comes last and fills in
// the texts that decide which rows are enabled. m_selected is left alone, so a choice carries over
// when the same records are passed again.
void CGroupRoomCreatorWidget::setStudentList(const QList<QSharedPointer<GRCStuInfo>>& students)
{
    if (!students.isSharedWith(m_students))
        m_students = students;
    getSearchStudentList();
    showRosterOrPlaceholder();
    m_chooseList->setItemInfoList(m_searchResult);
    onStudentStatusChanged();
}

void CGroupRoomCreatorWidget::updateOnlineStuCount(int online, int total)
{
    // With 12 online of 40 the label reads 12/40; a total of 0 gives the plain zero text instead
    // of a fraction.
    m_onlineLabel->setText(total != 0 ? QStringLiteral("在线 %1/%2人").arg(online).arg(total) : QStringLiteral("0人"));
}

// Rebuilds the visible part of the roster in roster order. An empty search keeps everyone,
// otherwise the name must contain the text in either case: "an" finds both "Anna" and "Dan". Null
// entries are skipped.
void CGroupRoomCreatorWidget::getSearchStudentList()
{
    m_searchResult.clear();
    for (const QSharedPointer<GRCStuInfo>& info : qAsConst(m_students)) {
        if (info && (m_searchText.isEmpty() || info->userName.contains(m_searchText, Qt::CaseInsensitive)))
            m_searchResult << info.toWeakRef();
    }
}

void CGroupRoomCreatorWidget::onSearchTextChanged(const QString& text)
{
    if (text == m_searchText)
        return;
    // The caption tells an empty roster from a search without a match, so it follows the text
    // before the placeholder is shown.
    m_noStudentLabel->setText(text.isEmpty() ? QStringLiteral("暂无学生") : QStringLiteral("暂无搜索结果"));
    m_searchText = text;
    // Searching narrows only the left list. Students already chosen stay in m_selected even when
    // the filter hides them.
    getSearchStudentList();
    showRosterOrPlaceholder();
    m_chooseList->setItemInfoList(m_searchResult);
}

// Works out again why each student cannot take part and redraws both lists. The first matching
// reason wins, so an offline student with an unsupported client is shown as offline. An emptied
// text makes the row available again, provided the room is not full.
void CGroupRoomCreatorWidget::onStudentStatusChanged()
{
    CYqYavCore* core = CYqYavCore::instance();
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    // Both conditions are needed: an exam id other than -1 and the classroom exam having started.
    // Students in the committed list no longer count as busy with it and go on to the task check.
    const bool examRunning = core->examState.examId != -1 && core->isClassroomExamStarted();
    for (const QSharedPointer<GRCStuInfo>& info : qAsConst(m_students)) {
        if (!info)
            continue;
        if (!info->online)
            info->statusText = QStringLiteral("已离线");
        else if (info->unsupported)
            info->statusText = QStringLiteral("版本过低");
        else if (info->applet)
            info->statusText = QStringLiteral("小程序上课");
        else if (examRunning && !rooms->examCommittedUidList().contains(info->userId))
            info->statusText = QStringLiteral("考试中");
        else if (rooms->studyroomInTaskUidList().contains(info->userId))
            info->statusText = QStringLiteral("任务进行中");
        else
            info->statusText.clear();
    }
    // Picks are not dropped when a status appears; the chosen list is redrawn so that the reason
    // shows there as well.
    updateSelectListView();
    m_chooseList->setItemInfoList(m_searchResult);
}

void CGroupRoomCreatorWidget::updateSelectListView()
{
    // Passing the current slider position lets the rebuilt list stay where the teacher had
    // scrolled to.
    m_chosenList->resetItemInfoList(m_selected, m_chosenList->listScrollArea()->verticalScrollBar()->sliderPosition());
    const bool none = m_selected.isEmpty();
    m_chosenList->setVisible(!none);
    m_noSelected->setVisible(none);
    // The button depends only on the choice not being empty; onBtRightClicked sorts out who can
    // join at that moment.
    m_start->setEnabled(!none);
    m_chosenLabel->setText(QStringLiteral("%1人").arg(m_selected.size()));
}

// Locks or unlocks the students who are not picked. Picked ones are skipped, so at full capacity
// they can still be unticked. Pass refresh as false when the caller redraws the roster itself
// after further changes.
void CGroupRoomCreatorWidget::enabledChooseListView(bool enabled, bool refresh)
{
    for (const QSharedPointer<GRCStuInfo>& info : qAsConst(m_students)) {
        if (info && !info->picked)
            info->selectable = enabled;
    }
    if (refresh)
        m_chooseList->updateContentHeight(m_chooseList->listScrollArea()->verticalScrollBar()->sliderPosition());
}

// Must run once per row: a second connection would call the slot twice and add the same pick
// twice.
void CGroupRoomCreatorWidget::connectChooseItemSignals(CCheckStudentItem* item)
{
    connect(item, &CCheckStudentItem::stateChanged, this, &CGroupRoomCreatorWidget::onChooseStateChanged);
}

void CGroupRoomCreatorWidget::connectSelectedItemSignals(CDeleteStudentItem* item)
{
    connect(item, &CDeleteStudentItem::removed, this, &CGroupRoomCreatorWidget::onChosenRemoved);
}

void CGroupRoomCreatorWidget::removeChosen(const QString& uid)
{
    // Entries are matched by user id, not by pointer, and expired ones are passed over. The loop
    // returns right after removeAt, so the shifted indexes are not used.
    for (int i = 0; i < m_selected.size(); ++i) {
        QSharedPointer<GRCStuInfo> chosen = m_selected.at(i).toStrongRef();
        if (chosen && chosen->userId == uid) {
            m_selected.removeAt(i);
            return;
        }
    }
}

// Applies a tick or untick from the roster; the row has already written info->picked. With a
// capacity of 3, the third pick makes the size 3 and locks the others.
void CGroupRoomCreatorWidget::onChooseStateChanged(QWeakPointer<GRCStuInfo> weak)
{
    QSharedPointer<GRCStuInfo> info = weak.toStrongRef();
    if (!info)
        return;
    if (info->picked) {
        m_selected << weak;
        if (m_selected.size() == m_capacity)
            enabledChooseListView(false, true);
    } else {
        // This check has to come before the removal. At a capacity of 3 the size is still 3 here,
        // so the roster is unlocked; after removeChosen it would be 2 and the others would stay
        // locked.
        if (m_selected.size() == m_capacity)
            enabledChooseListView(true, true);
        removeChosen(info->userId);
    }
    updateSelectListView();
}

void CGroupRoomCreatorWidget::onChosenRemoved(const QString& uid)
{
    // As in onChooseStateChanged, fullness is tested before the removal. The redraw is put off
    // with false, because the roster is refreshed once at the end.
    if (!m_selected.isEmpty() && m_selected.size() == m_capacity)
        enabledChooseListView(true, false);
    removeChosen(uid);
    updateSelectListView();
    // Needed even when the room was not full, since the removed student's box must lose its tick.
    m_chooseList->updateContentHeight(m_chooseList->listScrollArea()->verticalScrollBar()->sliderPosition());
}

// Gathers two results from the choice. The map holds every live pick with its name; joining holds
// those who are online and have no status. With three picked and one of them gone offline, the map
// has three entries and joining has two.
void CGroupRoomCreatorWidget::onBtRightClicked()
{
    QMap<QString, QString> selected;
    QStringList joining;
    for (const QWeakPointer<GRCStuInfo>& weak : qAsConst(m_selected)) {
        QSharedPointer<GRCStuInfo> info = weak.toStrongRef();
        if (!info)
            continue;
        selected.insert(info->userId, info->userName);
        if (info->online && info->statusText.isEmpty())
            joining << info->userId;
    }
    // WA_DeleteOnClose deletes the widget later, from the event loop, so both signals can still be
    // emitted here. The results are local copies and do not depend on the dialog.
    close();
    emit sigSelectedUidList(selected);
    emit sigOpenGroupRoom(joining);
}

// Merges a live user update into the matching record, then refreshes the counter and the statuses.
// An update for someone not in the roster changes no record.
void CGroupRoomCreatorWidget::onUpdateUserInfo(const YqUserInfo& user)
{
    for (const QSharedPointer<GRCStuInfo>& info : qAsConst(m_students)) {
        if (!info || info->userId != user.userId)
            continue;
        // Only a real change moves the counter: from 12, a student going offline gives 11, and a
        // repeated offline update leaves it at 11.
        if (info->online != user.online) {
            info->online = user.online;
            m_onlineCount += user.online ? 1 : -1;
        }
        // The flag is only ever set here, so a later update with another client value does not
        // clear it.
        if (user.ua == QLatin1String("APPLET"))
            info->applet = true;
        break;
    }
    updateOnlineStuCount(m_onlineCount, CYqYavCore::instance()->courseInfo.onlineStudentCount);
    onStudentStatusChanged();
}
