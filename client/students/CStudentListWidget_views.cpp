// The roster's widgets: layout, the group views drawn by a pool of rows, the tutor strip, the
// hover tools, the chat-ban bubble, the hands-up window, theme and lesson state.
#include "CStudentListWidget.h"

#include "CHoverToolArrowWidget.h"
#include "CSocketControl.h"
#include "CStudentGroupWidget.h"
#include "CStudentPersonalInfoPanel.h"
#include "CTipsWidget.h"
#include "CTutorListItem.h"
#include "CYqYavCore.h"
#include "FormHandsUpList.h"
#include "OpenBox.h"
#include "RoomRequestRecords.h"
#include "SeatServices.h"
#include "StudentsHooks.h"
#include "StudentsUi.h"
#include "YavClientGlobal.h"
#include "search/CStudentSearchItem.h"
#include "search/CStudentSearchListWidget.h"
#include "search/CStudentSearchWidget.h"
#include "search/StudentSearchWorker.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

CYqYavCore* core()
{
    return CYqYavCore::instance();
}

// All rows have this one height. The list depends on it: row k lies at k * rowHeight(), and the
// scrolling range is the row count times this value.
int rowHeight()
{
    return CStudentGroupWidget::getWidgetHeight();
}

} // namespace

// The order matters: the icon font is loaded before initUI() makes glyph labels, and the signals
// and event filters are connected after it because they need the widgets it creates.
CStudentListWidget::CStudentListWidget(int width, int height, QWidget* parent)
    : QWidget(parent)
{
    // Qt needs this type registered by name to carry it through a queued connection, such as one
    // between threads. The name is spelled with the space between the closing brackets.
    qRegisterMetaType<QList<QPointer<YqUserInfo>>>("QList<QPointer<YqUserInfo> >");
    setObjectName(QStringLiteral("StudentListWidget"));
    setFixedSize(width, height);
    m_hoverTool = new CHoverToolArrowWidget(this);
    m_hoverTool->hide();
    connect(m_hoverTool, &CHoverToolArrowWidget::sigPraise, this, &CStudentListWidget::onPraise);
    m_hoverToolEx = new CHoverToolArrowWidgetEx(this);
    m_hoverToolEx->hide();
    connect(m_hoverToolEx, &CHoverToolArrowWidgetEx::sigPraise, this, &CStudentListWidget::onPraise);
    connect(m_hoverToolEx, &CHoverToolArrowWidgetEx::sigRedPacket, this, &CStudentListWidget::onRedPacket);
    connect(m_hoverToolEx, &CHoverToolArrowWidgetEx::sigOnChat, this, &CStudentListWidget::sigOnChat);
    YavClientGlobal::initIconFont();
    initUI();
    onBtGroupViewSwitchClicked(m_btAll);
    // The search box exists for a teacher or tutor; for a student the pointer is null and no
    // search is wired up.
    if (m_searchBox) {
        connect(m_searchBox, &CStudentSearchWidget::startSearch, this, &CStudentListWidget::onStartSearch);
        connect(m_searchBox, &CStudentSearchWidget::cancelSearch, this, &CStudentListWidget::onCancelSearch);
        connect(m_searchBox, &CStudentSearchWidget::editingSearch, this,
                [this](const QString& text) { createSearchThread(text, false); });
        connect(m_searchBox, &CStudentSearchWidget::finishSearch, this, &CStudentListWidget::finishSearchRequested);
    }
    m_scrollArea->installEventFilter(this);
    m_container->installEventFilter(this);
}

CStudentListWidget::~CStudentListWidget()
{
    // Rows and items borrow the records: they go first, then the records, then the search.
    qDeleteAll(m_groupRows);
    // The index by user id points at heads inside the rows just deleted, so it is emptied before
    // anything can look a student up in it.
    m_groupRows.clear();
    m_headByUserId.clear();
    clearAllGroupData();
    stopSearchThread();
}

bool CStudentListWidget::teacherOrTutor() const
{
    return core()->isSelfTeacher() || core()->isSelfTutor();
}

// Builds the panel from top to bottom: search box, header, tutor strip, scrolling list, bottom
// area. The order of the addWidget() calls is the order on screen, so a new part has to be created
// at its place in this sequence.
void CStudentListWidget::initUI()
{
    CYqYavCore* c = core();
    const bool staff = teacherOrTutor();
    const bool teacher = c->isSelfTeacher();
    const bool big = c->isBigLesson();

    auto* panelLayout = new QVBoxLayout(this);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    m_container = new QWidget(this);
    m_container->setObjectName(QStringLiteral("StudentListContainer"));
    panelLayout->addWidget(m_container);
    // The background is placed by hand and not by the layout. Being the container's first child,
    // it lies beneath the siblings created after it.
    m_backgroundWidget = new QWidget(m_container);
    calcBackgroundImagePos();
    m_containerLayout = new QVBoxLayout(m_container);
    m_containerLayout->setContentsMargins(0, 0, 0, 0);
    m_containerLayout->setSpacing(0);
    if (staff) {
        m_searchBox = new CStudentSearchWidget(m_container);
        m_searchBox->setFixedHeight(39);
        m_containerLayout->addWidget(m_searchBox);
    }

    // Header: title or view switch, counts, a line.
    m_headerWidget = new QWidget(m_container);
    // The taller header makes room for the view switch: margins of 4 and 7, the switch's 24 and
    // the line's 1 come to 36, which does not fit into 25.
    m_headerWidget->setFixedHeight(teacher && big ? 40 : 25);
    auto* headerColumn = new QVBoxLayout(m_headerWidget);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(0);
    auto* headerRow = new QHBoxLayout;
    headerRow->setContentsMargins(10, 4, 10, 7);
    headerRow->setSpacing(0);
    m_titleLabel = new QLabel(tr("学生列表"), m_headerWidget);
    m_viewSwitch = new QWidget(m_headerWidget);
    m_viewSwitch->setFixedSize(116, 24);
    m_viewSwitch->setStyleSheet(QStringLiteral("QWidget{background-color:rgba(0,0,0,0.3);border-radius:4px;}"));
    m_btAll = new QPushButton(tr("全部"), m_viewSwitch);
    m_btAll->setGeometry(0, 0, 58, 24);
    m_btClass = new QPushButton(tr("班级"), m_viewSwitch);
    m_btClass->setGeometry(58, 0, 58, 24);
    for (QPushButton* button : {m_btAll, m_btClass}) {
        button->setFlat(true);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
    }
    m_btAll->setChecked(true);
    auto* viewGroup = new QButtonGroup(this);
    viewGroup->setExclusive(true);
    viewGroup->addButton(m_btAll);
    viewGroup->addButton(m_btClass);
    connect(viewGroup, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &CStudentListWidget::onBtGroupViewSwitchClicked);
    m_countCaption = new QLabel(c->isSelfTutor() && !teacher && big ? tr("本班人数：") : tr("课堂人数："), m_headerWidget);
    m_countLabel = new QLabel(QStringLiteral("0/0"), m_headerWidget);
    headerRow->addWidget(m_titleLabel);
    headerRow->addWidget(m_viewSwitch);
    headerRow->addStretch();
    headerRow->addWidget(m_countCaption);
    headerRow->addWidget(m_countLabel);
    m_headerLine = new QLabel(m_headerWidget);
    m_headerLine->setFixedHeight(1);
    headerColumn->addLayout(headerRow);
    headerColumn->addWidget(m_headerLine);
    m_containerLayout->addWidget(m_headerWidget);

    if (teacher) {
        // The strip has to exist before the second call, which returns when there is none. Both
        // come before the scroll area, so the strip stands above the list.
        createTutorView();
        createTutorWidgetOnNonBigLesson();
    }

    m_scrollArea = new QScrollArea(m_container);
    m_scrollArea->setObjectName(QStringLiteral("StudentListScroll"));
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setContextMenuPolicy(Qt::NoContextMenu);
    m_scrollArea->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    // The content follows the width of the viewport by itself, but its height is fixed by
    // refreshGroupUI(). It starts at 0, so there is nothing to scroll before the first rows.
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_listContent = new QWidget;
    m_listContent->setObjectName(QStringLiteral("StudentListContent"));
    m_listContent->setFixedHeight(0);
    m_scrollArea->setWidget(m_listContent);
    connect(m_scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &CStudentListWidget::onVerticalScrollBarValueChanged);
    m_containerLayout->addWidget(m_scrollArea, 1);

    m_bottomWidget = new QWidget(m_container);
    m_bottomWidget->setFixedHeight(50);
    m_containerLayout->addWidget(m_bottomWidget);
    if (staff) {
        // This hint belongs to the panel, not to a layout, so it can float over the list;
        // eventFilter() centres it whenever the scroll area changes size.
        m_emptyWidget = new QWidget(this);
        m_emptyWidget->setFixedSize(250, 160);
        auto* picture = new QLabel(m_emptyWidget);
        picture->setGeometry(250 / 2 - 65, 0, 130, 108);
        picture->setStyleSheet(QStringLiteral("QLabel{border-image:url(:res/images/message/no-data-img.png);}"));
        auto* text = new QLabel(tr("还没有学生进入课堂哦～"), m_emptyWidget);
        text->setGeometry(0, 108, 250, 20);
        text->setAlignment(Qt::AlignCenter);
        text->setStyleSheet(QStringLiteral("QLabel{font-size:14px;font-weight:500;color:rgba(255,255,255,0.5);}"));
        createTeacherTools();
    } else {
        createStudentTools();
    }

    // Comes after all the widgets are built, since it styles most of them without testing for
    // null.
    appThemeColorChanged();
    // The switch starts disabled and is released by updateBtStatus() once the lesson's control
    // allows it. It is shown to the teacher of a big lesson; everyone else sees the title in its
    // place.
    m_viewSwitch->setDisabled(true);
    m_viewSwitch->setVisible(teacher && big);
    m_titleLabel->setVisible(!(teacher && big));
    m_countCaption->setVisible(staff);
    m_countLabel->setVisible(staff);
}

// A student gets the personal panel instead of the teacher's tools. Later code takes a non-null
// m_personalPanel as the sign of a student's roster.
void CStudentListWidget::createStudentTools()
{
    auto* layout = new QHBoxLayout(m_bottomWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    m_personalPanel = new CStudentPersonalInfoPanel(m_bottomWidget);
    layout->addWidget(m_personalPanel);
}

// Fits the theme picture to the panel's width and keeps its proportions: 600 by 400 in a panel 300
// wide gives a height of 300 * 400 / 600 = 200. With no path or an unreadable picture the size is
// invalid and the background gets no height.
void CStudentListWidget::calcBackgroundImagePos()
{
    const QString path = StudentsUi::theme().backgroundImg;
    const QSize picture = path.isEmpty() ? QSize() : QImageReader(path).size();
    if (picture.width() > 0 && picture.height() > 0)
        m_backgroundWidget->setGeometry(0, 0, width(), int(std::lround(double(width()) * picture.height() / picture.width())));
    else
        m_backgroundWidget->setGeometry(0, 0, width(), 0);
}

// ---- group rows --------------------------------------------------------------------------------

void CStudentListWidget::refreshGroupUI(int value)
{
    // Draws the list for a scroll offset in pixels. First the lesson and the viewer's role decide
    // which groups apply, then the rows crossing the visible area are filled, then the content
    // gets the height of all rows. Callers pass the bar's current value to redraw in place, or 0
    // to start at the top.
    if (!m_scrollArea)
        return;
    const QRect visible(0, value, m_scrollArea->width(), m_scrollArea->height());
    CYqYavCore* c = core();
    int rows = 0;
    // This test comes first, so a small or AI lesson shows the whole roster even when m_classView
    // is set. In other big lessons a student sees the class of their own tutor, a viewer who is
    // neither student nor teacher the class under their own id, and the teacher whichever view is
    // chosen.
    if (!c->isBigLesson() || c->isAiLesson())
        refreshGroupAllClassUI(visible, m_groups, rows);
    else if (c->isSelfStudent())
        refreshGroupHoldClassUI(visible, c->loginInfo.selfInfo.tutorId, rows);
    else if (!c->isSelfTeacher())
        refreshGroupHoldClassUI(visible, c->loginInfo.selfInfo.userId, rows);
    else if (m_classView)
        refreshGroupHoldClassUI(visible, m_selectedTutorId, rows);
    else
        refreshGroupAllClassUI(visible, m_groups, rows);
    if (m_listContent->height() != rows * rowHeight())
        m_listContent->setFixedHeight(rows * rowHeight());
    QScrollBar* bar = m_scrollArea->verticalScrollBar();
    // When the caller asks for an offset other than the bar's, such as 0 after a change of view,
    // the bar is moved to match the rows just placed. This follows the height change because the
    // bar's range depends on the content's height.
    if (bar->value() != value) {
        const bool blocked = m_scrollArea->blockSignals(true);
        bar->setValue(value);
        m_scrollArea->blockSignals(blocked);
    }
}

// Regroups one tutor's students by their group within the class. Groups appear in the order in
// which their first student is met and are not sorted: students with numbers 2, 0, 2 give group 2
// with two students, then group 0 with one. The new groups borrow the user records; they do not
// own them.
void CStudentListWidget::refreshGroupHoldClassUI(const QRect& visible, const QString& tutorId, int& rows)
{
    QList<StudentGroup> classGroups;
    for (const StudentGroup& group : qAsConst(m_groups)) {
        for (YqUserInfo* user : group.students) {
            if (!user || user->tutorId != tutorId)
                continue;
            auto target = std::find_if(classGroups.begin(), classGroups.end(),
                                       [user](const StudentGroup& g) { return g.seq == user->tutorRealmGroupSeq; });
            if (target == classGroups.end()) {
                StudentGroup added;
                added.seq = user->tutorRealmGroupSeq;
                added.name = user->tutorRealmGroupName;
                classGroups.append(added);
                // Appending may move the list's storage and invalidate iterators, so the target is
                // taken afresh from the end.
                target = classGroups.end() - 1;
            }
            target->students.append(user);
        }
    }
    refreshGroupAllClassUI(visible, classGroups, rows);
}

// Draws the groups with as few widgets as the viewport needs. Row widgets are handed out in order
// and refilled, so widget i is not tied to group i. With rows of 100 and a viewport 250 high at
// offset 120, rows 1, 2 and 3 cross the area and three widgets are used, however long the list is.
void CStudentListWidget::refreshGroupAllClassUI(const QRect& visible, const QList<StudentGroup>& groups, int& rows)
{
    const int h = rowHeight();
    int used = 0;
    for (int k = 0; k < groups.size(); ++k) {
        const QRect row(0, k * h, visible.width(), h);
        if (!row.intersects(visible))
            continue;
        CStudentGroupWidget* widget = nullptr;
        if (used < m_groupRows.size()) {
            widget = m_groupRows.at(used);
            widget->refreshUI(groups.at(k));
        } else {
            // The pool grows when more rows are visible than before. A new row is told the current
            // view here; the rows already in the pool were told when the view was switched.
            widget = new CStudentGroupWidget(width(), h, groups.at(k), this, m_listContent);
            if (core()->isBigLesson())
                widget->updateGroupView(m_classView);
            m_groupRows.append(widget);
        }
        widget->move(0, k * h);
        widget->show();
        ++used;
    }
    // The count reported is that of all groups, not of the visible ones, because the caller sizes
    // the scrolling content with it.
    rows = groups.size();
    // Spare widgets are hidden and kept for the next refresh, not deleted.
    for (int i = used; i < m_groupRows.size(); ++i)
        m_groupRows.at(i)->hide();
    // Refilled rows may now show other students, so the index from user id to head is rebuilt
    // after each pass.
    rebuildHeadIndex();
}

// The heads move under the pointer while scrolling, so an open tool would point at the wrong
// student. Both tools are hidden whatever their place; the empty point is not used.
void CStudentListWidget::onVerticalScrollBarValueChanged(int value)
{
    hideHoverToolWidget(false, QPoint());
    refreshGroupUI(value);
}

// News about another room's seats is ignored. For the current drill room the visible rows are
// redrawn without moving the list.
void CStudentListWidget::onDrillRoomSeatInfoChanged(QString roomRealm)
{
    if (roomRealm == StudentsHooks::drillRoomRealmId())
        refreshGroupUI(m_scrollArea->verticalScrollBar()->value());
}

// ---- view switch and tutor strip ---------------------------------------------------------------

void CStudentListWidget::createTutorView()
{
    // Makes the strip empty and hidden; the tutors are added later by createTutorWidget(). It is
    // called for the teacher alone, so m_tutorScroll is null for everyone else and the other strip
    // methods test it.
    m_tutorScroll = new QScrollArea(this);
    m_tutorScroll->setStyleSheet(QStringLiteral("QScrollArea{border-style:solid;background:transparent;}"));
    m_tutorScroll->setFixedHeight(40);
    m_tutorScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tutorScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tutorScroll->setContextMenuPolicy(Qt::NoContextMenu);
    m_tutorScroll->setWidgetResizable(true);
    m_tutorScroll->setFrameShape(QFrame::NoFrame);
    m_tutorContent = new QWidget;
    m_tutorContent->setStyleSheet(QStringLiteral("QWidget{background:transparent;}"));
    m_tutorScroll->setWidget(m_tutorContent);
    // The layout sits on the scroll area itself, not on its content, so the line stays at the
    // bottom edge while the tutors scroll sideways.
    auto* lineLayout = new QVBoxLayout(m_tutorScroll);
    lineLayout->setContentsMargins(0, 0, 0, 0);
    lineLayout->addStretch();
    m_tutorLine = new QLabel(m_tutorScroll);
    m_tutorLine->setFixedHeight(1);
    lineLayout->addWidget(m_tutorLine);
    m_tutorGroup = new QButtonGroup(this);
    m_tutorGroup->setExclusive(true);
    // Clicking a tutor changes the list in a big lesson alone; in a small one the strip has no
    // click handler.
    if (core()->isBigLesson())
        connect(m_tutorGroup, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
                &CStudentListWidget::onBtGroupTutorSwitchClicked);
    m_tutorScroll->hide();
    m_containerLayout->addWidget(m_tutorScroll);
}

// Reads the items from the button group, which is the only record of them kept. The result is a
// separate list, so a caller may remove buttons from the group while walking through it.
QList<CTutorListItem*> CStudentListWidget::tutorItems() const
{
    QList<CTutorListItem*> items;
    if (!m_tutorGroup)
        return items;
    for (QAbstractButton* button : m_tutorGroup->buttons()) {
        if (auto* item = qobject_cast<CTutorListItem*>(button))
            items.append(item);
    }
    return items;
}

bool CStudentListWidget::bottomHiddenByClassView() const
{
    // Only the big lesson's class view, chosen with the view switch, gives the bottom area up;
    // the small lesson's tutor strip stands above the tools.
    return m_classView && core()->isBigLesson();
}

// Switches the teacher between the whole roster and the view by class. Choosing the present view
// again is tracked but changes nothing.
void CStudentListWidget::onBtGroupViewSwitchClicked(QAbstractButton* button)
{
    if (!m_tutorScroll)
        return;
    bool wanted = false;
    if (button == m_btAll) {
        StudentsUi::track(QStringLiteral("zbj_bjxx_zj_qb"));
    } else if (button == m_btClass) {
        StudentsUi::track(QStringLiteral("zbj_bjxx_zj_bj"));
        wanted = true;
    } else {
        return;
    }
    if (wanted == m_classView)
        return;
    // The strip and the bottom area trade places: class view shows the tutors and gives the tools'
    // space to the list.
    m_tutorScroll->setVisible(wanted);
    m_bottomWidget->setVisible(!wanted);
    // The flag is set before any tutors are handed over, because updateGroupView() discards them
    // while the class view is off.
    m_classView = wanted;
    for (CStudentGroupWidget* row : qAsConst(m_groupRows))
        row->updateGroupView(m_classView);
    // On the way back to the full roster the tutor items go, but m_selectedTutorId is kept, so the
    // same tutor can be picked again on return.
    if (!wanted) {
        clearTutorItems();
        refreshGroupUI(0);
        return;
    }
    // The strip stays empty after this request until updateGroupView() is given the tutors.
    CSocketControl::instance()->switchUserGroupView(true);
    if (core()->loginInfo.useConfigLoginForTest) {
        // Made-up tutors for trying the strip without a server; their ids are printable.
        QList<LecturerInfo*> tutors;
        for (int n = 1; n <= 20; ++n) {
            auto* tutor = new LecturerInfo;
            tutor->username = QStringLiteral("班主任%1").arg(n);
            tutor->role = QStringLiteral("TUTOR");
            tutor->userId = QStringLiteral("tutor-%1").arg(n);
            tutor->onlineStuCount = n - 1;
            tutor->stuCount = n + 9;
            tutors.append(tutor);
        }
        updateGroupView(&tutors);
    }
}

// Takes over the records: the swap leaves the caller with an empty list. If the teacher has
// already gone back to the full roster, a late answer is deleted here and the list is untouched.
void CStudentListWidget::updateGroupView(QList<LecturerInfo*>* tutors)
{
    if (!tutors)
        return;
    QList<LecturerInfo*> records;
    records.swap(*tutors);
    if (!m_tutorScroll || !m_classView) {
        qDeleteAll(records);
        return;
    }
    // Each answer holds all the tutors: it replaces the strip, never adds to it.
    clearTutorItems();
    CTutorListItem* first = nullptr;
    createTutorWidget(records, &first);
    if (!first)
        return;
    // On the first visit no tutor has been chosen, so the first one is taken. Later answers keep
    // the earlier choice, which createTutorWidget() finds by its id.
    if (m_selectedTutorId.isEmpty() && first->info()) {
        m_selectedTutorId = first->info()->userId;
        StudentsUi::track(QStringLiteral("zbj_bjxx_zj_bjone"));
    }
    refreshTutorScrollWidget(first);
}

// Lays out one item for each tutor and hands the records on to them. The item returned through
// first is the selected tutor's, or the first one when nobody is selected; it is null if neither
// exists.
void CStudentListWidget::createTutorWidget(QList<LecturerInfo*> tutors, CTutorListItem** first)
{
    if (first)
        *first = nullptr;
    if (!m_tutorContent) {
        qDeleteAll(tutors);
        return;
    }
    // One or two tutors share the width: in a strip of 300 each gets (300 - 30) / 2 = 135, which
    // with three gaps of 10 fills it. From three on, items have a fixed 89 by 42 and the strip
    // scrolls. The extra 16 is the 8 pixels above and below an item.
    const QSize size = tutors.size() > 2 ? QSize(89, 42) : QSize((m_tutorScroll->width() - 30) / 2, 24);
    m_tutorScroll->setFixedHeight(size.height() + 16);
    int x = 10;
    for (LecturerInfo* tutor : tutors) {
        if (!tutor)
            continue;
        // A lookup with constFind() adds no entry for an unknown tutor, who counts as offline.
        const auto entry = m_tutorMap.constFind(tutor->userId);
        const bool online = entry != m_tutorMap.constEnd() && entry->online;
        // The id is copied first, since the record is given away by the next call.
        const QString id = tutor->userId;
        CTutorListItem* item = createTutorItem(QPoint(x, 8), size, tutor, online);
        x += size.width() + 10;
        if (first && !*first && (m_selectedTutorId.isEmpty() || id == m_selectedTutorId))
            *first = item;
    }
    // At the end x includes the gap after the last item, so three tutors make a content width of
    // 10 + 3 * 99 = 307.
    m_tutorContent->setFixedSize(x, m_tutorScroll->height());
}

CTutorListItem* CStudentListWidget::createTutorItem(const QPoint& pos, const QSize& size, LecturerInfo* tutor, bool online)
{
    if (!m_tutorContent) {
        // The record was handed over with the call, so it is freed here when there is nowhere to
        // put an item.
        delete tutor;
        return nullptr;
    }
    auto* item = new CTutorListItem(size.width(), size.height(), m_tutorContent);
    item->setInfo(tutor);
    item->setOnline(online);
    item->move(pos);
    item->setStyleSheet(QStringLiteral("CTutorListItem{border-radius:4px;background-color:rgba(0,0,0,0.3);}"
                                       "CTutorListItem:checked{border-radius:4px;background-color:rgba(255,255,255,0.2);}"));
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    item->show();
    m_tutorGroup->addButton(item);
    return item;
}

void CStudentListWidget::clearTutorItems()
{
    for (CTutorListItem* item : tutorItems()) {
        // deleteLater() leaves the item alive until control returns to the event loop. Taking it
        // out of the group and hiding it first keeps tutorItems() from returning it and stops it
        // from showing beside its replacement.
        m_tutorGroup->removeButton(item);
        item->hide();
        item->deleteLater();
    }
    if (m_tutorContent)
        m_tutorContent->setFixedWidth(0);
}

// Fills the strip in a small lesson from m_tutorMap, with no request to the server. The records
// carry id, name and role but no student counts. It starts by clearing the strip, so it can be
// called again when the map changes.
void CStudentListWidget::createTutorWidgetOnNonBigLesson()
{
    if (!core()->isSelfTeacher() || core()->isBigLesson() || m_tutorMap.isEmpty() || !m_tutorScroll)
        return;
    clearTutorItems();
    QList<LecturerInfo*> tutors;
    for (auto it = m_tutorMap.constBegin(); it != m_tutorMap.constEnd(); ++it) {
        auto* tutor = new LecturerInfo;
        tutor->userId = it.key();
        tutor->username = it->name;
        tutor->role = QStringLiteral("TUTOR");
        tutors.append(tutor);
    }
    if (!m_tutorScroll->isVisible()) {
        m_tutorScroll->show();
        // In a small lesson this flag does not filter the list or hide the bottom area:
        // refreshGroupUI() and bottomHiddenByClassView() both look at the lesson type as well.
        m_classView = true;
    }
    CTutorListItem* first = nullptr;
    createTutorWidget(tutors, &first);
    if (first) {
        first->setChecked(true);
        first->updatePolish(true);
    }
}

// A click on the tutor already selected is tracked but does not reload the list or send it back to
// the top.
void CStudentListWidget::onBtGroupTutorSwitchClicked(QAbstractButton* button)
{
    auto* item = qobject_cast<CTutorListItem*>(button);
    if (item && item->info() && item->info()->userId != m_selectedTutorId) {
        m_selectedTutorId = item->info()->userId;
        refreshTutorScrollWidget(item);
    }
    StudentsUi::track(QStringLiteral("zbj_bjxx_zj_bjone"));
}

void CStudentListWidget::refreshTutorScrollWidget(CTutorListItem* item)
{
    if (!item)
        return;
    QScrollBar* bar = m_tutorScroll->horizontalScrollBar();
    // Works out how far the item's middle is from the middle of the strip and scrolls by that
    // much. In a strip 301 wide the middle is 150, so an item centred at 230 moves the bar on by
    // 80. The bar limits the result to its range, so items near the ends are not centred.
    const int centre = item->mapTo(m_tutorScroll->viewport(), QPoint(item->width() / 2, 0)).x();
    bar->setValue(bar->value() + centre - (m_tutorScroll->width() - 1) / 2);
    if (item != m_selectedTutorItem) {
        if (m_selectedTutorItem) {
            m_selectedTutorItem->setChecked(false);
            m_selectedTutorItem->updatePolish(false);
        }
        item->setChecked(true);
        item->updatePolish(true);
        m_selectedTutorItem = item;
    }
    // Another class has other rows, so the list is redrawn from the top. This also runs when the
    // item is unchanged, which lets new tutor data refresh the list.
    refreshGroupUI(0);
}

// ---- hover tools, praise, red packet, chat-ban bubble -----------------------------------------

void CStudentListWidget::showHoverToolWidget(const YqUserInfo& user, QPoint pos, CStudentHeadItem::HeadItemType type)
{
    // The student and the item type are set before updateUI(), and the size is read after it,
    // since the content may change the size. The tool is centred on pos.x() with its bottom 9
    // below pos.y(): for (400, 300) and a tool of 120 by 60 it goes to (340, 249). shownAt()
    // relies on this placing, so change both together.
    m_hoverTool->user = user;
    m_hoverTool->itemType = type;
    m_hoverTool->updateUI();
    m_hoverTool->move(pos.x() - m_hoverTool->width() / 2, pos.y() + 9 - m_hoverTool->height());
    m_hoverTool->show();
    m_hoverTool->activateWindow();
    StudentsUi::track(QStringLiteral("rcport"));
}

void CStudentListWidget::showHoverToolWidgetEx(const YqUserInfo& user, QPoint pos, CStudentHeadItem::HeadItemType type)
{
    m_hoverToolEx->user = user;
    m_hoverToolEx->itemType = type;
    m_hoverToolEx->updateUI();
    const int width = m_hoverToolEx->width();
    int left = pos.x() - width / 2;
    if (QWidget* top = window()) {
        // Keeps the tool's right edge 20 pixels inside the window's. With the window ending at
        // 1000, a tool 200 wide for x = 920 would reach 1020, so it starts at 780 instead of 820.
        // The arrow is given the unshifted x and still points at the student.
        const int limit = top->mapToGlobal(QPoint(top->width(), 0)).x() - 20;
        if (left + width > limit)
            left = limit - width;
    }
    m_hoverToolEx->setArrowGlobalPos(QPoint(pos.x(), pos.y() + 10));
    m_hoverToolEx->move(left, pos.y() + 9 - m_hoverToolEx->height());
    m_hoverToolEx->show();
    m_hoverToolEx->activateWindow();
    StudentsUi::track(QStringLiteral("rcport"));
}

namespace {

// Whether @p tool shows for the point @p pos: centred on it and its bottom at pos.y + 9.
bool shownAt(const QWidget* tool, const QPoint& pos)
{
    // The bottom is taken as y() + height() because QRect::bottom() is one less than that. Two
    // pixels of difference are tolerated on each axis.
    const QRect r = tool->geometry();
    return tool->isVisible() && qAbs(r.x() + r.width() / 2 - pos.x()) <= 2 && qAbs(r.y() + r.height() - (pos.y() + 9)) <= 2;
}

} // namespace

// With atPointOnly, a tool that has meanwhile been placed at another point stays open; without it
// both tools are hidden and pos is ignored.
void CStudentListWidget::hideHoverToolWidget(bool atPointOnly, QPoint pos)
{
    if (!atPointOnly || shownAt(m_hoverTool, pos))
        m_hoverTool->hide();
    hideHoverToolWidgetEx(atPointOnly, pos);
}

void CStudentListWidget::hideHoverToolWidgetEx(bool atPointOnly, QPoint pos)
{
    if (!atPointOnly || shownAt(m_hoverToolEx, pos))
        m_hoverToolEx->hide();
}

// The place the praise came from decides the code sent with it: "4" for a voice item, "1" for a
// list item. Any other kind sends nothing.
void CStudentListWidget::onPraise(QString userId, int kind)
{
    if (kind == CStudentHeadItem::VoiceItem)
        emit sigUserPraise(userId, -1, QStringLiteral("4"), QPoint());
    else if (kind == CStudentHeadItem::ListItem)
        emit sigUserPraise(userId, -1, QStringLiteral("1"), QPoint());
}

// The effect starts from the student's head, so without a head item for this id nothing is shown.
// The service is an optional hook and is tested before the call; it gets the head's centre and the
// panel's area, both in screen coordinates.
void CStudentListWidget::onRedPacket(QString userId, QString name)
{
    CStudentHeadItem* item = getStudentHeadItemByUserId(userId);
    if (!item)
        return;
    SeatServices& services = SeatServices::instance();
    if (services.showSpecificRedPackets)
        services.showSpecificRedPackets(this, userId, name, item->mapToGlobal(item->rect().center()),
                                        QRect(mapToGlobal(QPoint(0, 0)), size()));
}

// Gives the head's place on the screen. While the search results are visible they alone are asked:
// a student missing there gives an empty rectangle, even if the roster behind has the head.
QRect CStudentListWidget::getChatAckUserHeadRect(const QString& userId) const
{
    if (m_searchList && m_searchList->isVisible()) {
        if (CStudentSearchItem* item = m_searchList->getStudentSearchItemByUserId(userId))
            return item->getheadLabelGlobalRect();
        return QRect();
    }
    if (CStudentHeadItem* item = getStudentHeadItemByUserId(userId))
        return QRect(item->mapToGlobal(QPoint(0, 0)), item->size());
    return QRect();
}

void CStudentListWidget::showChatAckToastTipWidget(const QString& userId, const QString& text)
{
    // One bubble at a time: the former one is closed before the next is made.
    if (m_chatAckTip)
        m_chatAckTip->close();
    auto* tip = new CTipsWidget(this, false, QStringLiteral("#000000"), QStringLiteral("#FFFFFF"), 4, false);
    m_chatAckTip = tip;
    tip->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    tip->setText(text);
    // The tip is shown before its width and height are read, because Qt settles a widget's layout
    // when it is shown.
    tip->show();
    const QRect target = getChatAckUserHeadRect(userId);
    const QPoint arrow(target.center().x(), target.top() + 15);
    int left = arrow.x() - tip->width() / 2;
    if (QWidget* top = window()) {
        // The bubble is moved left if it would come closer than 10 pixels to the window's right
        // edge, while the arrow keeps its x over the student's head.
        const int limit = top->mapToGlobal(QPoint(top->width(), 0)).x() - 10;
        if (left + tip->width() > limit)
            left = limit - tip->width();
    }
    const QPoint place(left, arrow.y() - tip->height());
    tip->setArrowGlobalPos(arrow);
    tip->move(place);
    tip->setAutoClose(1500);
    // The bubble slides up 20 pixels into its place within 250 milliseconds. The animation is the
    // tip's child, so it cannot outlive it.
    auto* slide = new QPropertyAnimation(tip, "pos", tip);
    slide->setDuration(250);
    slide->setStartValue(place + QPoint(0, 20));
    slide->setEndValue(place);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

// The chat state appears in three places, the hover tool, the rows and the search results, and all
// are told. Hidden rows of the pool are included, as they may be shown again.
void CStudentListWidget::updateStudentListOnChatStatus()
{
    m_hoverToolEx->updateBtOnChat();
    for (CStudentGroupWidget* row : qAsConst(m_groupRows))
        row->updateStudentListOnChatStatus();
    if (m_searchList)
        m_searchList->updateAllBtOnChat();
}

// ---- hands-up window ---------------------------------------------------------------------------

FormHandsUpList* CStudentListWidget::handsUpList() const
{
    return m_handsUpList.data();
}

void CStudentListWidget::onBtHandsUpListClicked()
{
    // Open already: brought forward; it is kept up to date from the room, not asked again.
    if (OpenBox::bringForward(m_handsUpList))
        return;
    // A window that was made earlier but is not open now is used again; the list is then requested
    // anew before it appears.
    if (!m_handsUpList)
        m_handsUpList = new FormHandsUpList(this);
    StudentsUi::track(QStringLiteral("ketjush"));
    CSocketControl::instance()->handsUpList(false);
    m_handsUpList->setFixedSize(311, 350);
    // The size passed here must match the fixed size set above, or the window is not centred.
    m_handsUpList->move(YavClientGlobal::getMainWindowGlobalCenterPos(311, 350));
    m_handsUpList->show();
}

void CStudentListWidget::closeHandsUpList()
{
    if (m_handsUpList)
        m_handsUpList->close();
    // Clearing the pointer makes the next click build a new window.
    m_handsUpList = nullptr;
}

// ---- theme, lesson state, events ---------------------------------------------------------------

void CStudentListWidget::appThemeColorChanged()
{
    // Styles the whole panel again, at the end of initUI() and after a change of theme. The tutor
    // line, personal panel and search list may be missing and are tested; the other widgets exist
    // for every role.
    const AppTheme& theme = StudentsUi::theme();
    // The rule names the object, so the colour does not spread to the child widgets. It works
    // through the name given in initUI(), which must stay the same.
    m_container->setStyleSheet(QStringLiteral("QWidget#StudentListContainer{background-color:%1;}").arg(theme.color2));
    m_backgroundWidget->setStyleSheet(QStringLiteral("QWidget{border-image:url(%1);}").arg(theme.backgroundImg));
    calcBackgroundImagePos();
    m_titleLabel->setStyleSheet(QStringLiteral("QLabel{font-size:14px;font-weight:500;color:%1;}").arg(theme.textColor2));
    const QString small = QStringLiteral("QLabel{font-size:12px;font-weight:500;color:%1;}").arg(theme.textColor2);
    m_countCaption->setStyleSheet(small);
    m_countLabel->setStyleSheet(small);
    const QString line = QStringLiteral("QLabel{background-color:%1;}").arg(theme.textColor4);
    m_headerLine->setStyleSheet(line);
    if (m_tutorLine)
        m_tutorLine->setStyleSheet(line);
    m_scrollArea->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;border-top-left-radius:4px;border-top-right-radius:4px;}"));
    m_listContent->setStyleSheet(QStringLiteral("QWidget#StudentListContent{background:transparent;}"));
    m_scrollArea->viewport()->setStyleSheet(QStringLiteral("background:transparent;"));
    // The colour is given once and fills both %1 places, the normal handle and the hovered one.
    m_scrollArea->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical{width:5px;background:transparent;margin:0px;border:none;}"
                       "QScrollBar::handle:vertical{min-height:50px;max-height:50px;border-radius:2px;background:%1;}"
                       "QScrollBar::handle:vertical:hover{background:%1;}"
                       "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}"
                       "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent;}")
            .arg(theme.textColor3));
    for (CStudentGroupWidget* row : qAsConst(m_groupRows))
        row->appThemeColorChanged();
    // A student's bottom area gets the theme colour behind the personal panel; the teacher's tools
    // stand on a transparent one.
    if (m_personalPanel) {
        m_bottomWidget->setStyleSheet(QStringLiteral("QWidget{background-color:%1;}").arg(theme.color2));
        m_personalPanel->appThemeColorChanged();
    } else {
        m_bottomWidget->setStyleSheet(QStringLiteral("QWidget{background:transparent;}"));
    }
    if (m_searchList)
        m_searchList->appThemeColorChanged();
}

// The bottom tools go first, which may end the automatic go-up; then the rows and an open search
// follow. For a student updateBtStatus() returns at once because there is no go-up row.
void CStudentListWidget::lessonStateChange()
{
    updateBtStatus();
    for (CStudentGroupWidget* row : qAsConst(m_groupRows))
        row->lessonStateChange();
    if (m_searchList)
        m_searchList->lessonStateChange();
}

// Passes the left, right and F5 keys on as 0, 1 and 2 when the list or its container receives
// them. The event is not consumed: it goes on to the base class and then to the widget itself.
bool CStudentListWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scrollArea || watched == m_container) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Left)
                emit sigkeyPress(0);
            else if (key == Qt::Key_Right)
                emit sigkeyPress(1);
            else if (key == Qt::Key_F5)
                emit sigkeyPress(2);
        } else if (event->type() == QEvent::Resize && watched == m_scrollArea && m_listContent) {
            if (m_emptyWidget) {
                // The hint is a child of the panel, so the scroll area's corner is converted to
                // panel coordinates before the hint is centred on it.
                const QRect area(m_scrollArea->mapTo(this, QPoint(0, 0)), m_scrollArea->size());
                m_emptyWidget->move(area.center() - QPoint(m_emptyWidget->width() / 2, m_emptyWidget->height() / 2));
            }
            // A taller viewport uncovers more rows, which have to be filled now because no
            // scrolling happens to trigger it.
            refreshGroupUI(m_scrollArea->verticalScrollBar()->value());
        }
    }
    return QWidget::eventFilter(watched, event);
}

// When a student's roster appears, the personal panel and the visible rows are brought up to date.
// A teacher's or tutor's roster has no such panel and skips this.
void CStudentListWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_personalPanel)
        return;
    m_personalPanel->updateHeadWearAndShoppingStar(core()->loginInfo.selfInfo.userId);
    refreshGroupUI(m_scrollArea->verticalScrollBar()->value());
}
