/*
 * Builds the panel from which a teacher manages the group room: a grid of seats, a list of
 * applicants and the button that ends the session. Data comes in through the panel's setters,
 * which fill the two lists and then bring the dependent parts in line, namely the remove buttons
 * and the applicant page. User actions go the other way, to CGroupRoomManager and CSocketControl.
 * The handlers that admit or remove students do not edit the lists themselves; these change when
 * the setters are called again. Removing everyone and ending the session first ask for
 * confirmation in a named box.
 */
#include "CManagerStudentWidget.h"

#include "CElidedLabel.h"
#include "CRequestGuard.h"
#include "CSocketControl.h"
#include "CStudentItemListWidget.h"
#include "CToastMessage.h"
#include "CYqMessageBox.h"
#include "GroupRoomResources.h"
#include "GroupRoomUi.h"
#include "IconGlyph.h"
#include "OpenBox.h"
#include "Utility.h"
#include "WidgetFont.h"
#include "YavClientGlobal.h"

#include <QCheckBox>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

// A new box, or null when the one of that name is open (it is brought forward).
CYqMessageBox* askConfirmation(const char* name, const QString& title, const QString& tip)
{
    QWidget* window = GroupRoomUi::currentWindow();
    // The lookup uses the object name set below, so each question needs a name of its own. A null
    // result tells the caller that the box is already open and its signal already connected;
    // connecting again would send the request twice.
    if (OpenBox::bringForwardNamed(window, QLatin1String(name)))
        return nullptr;
    auto* box = new CYqMessageBox(window, true, 0);
    box->setObjectName(QLatin1String(name));
    box->setTitleText(title);
    if (!tip.isEmpty())
        box->setTipText(tip);
    return box;
}

} // namespace

// ---- applicant rows ----------------------------------------------------------------------------

CStudentNameItem::CStudentNameItem(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    // The object names here are the ones the style sheet below selects by, so a name has to change
    // in both places.
    m_nameLabel = new CElidedLabel(this);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    // Applicant names are shown as typed, without being read as markup.
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_nameLabel->setElideWidth(16);
    m_nameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_nameLabel->setText(QStringLiteral("姓名"));
    layout->addWidget(m_nameLabel, 1);
    m_agree = new QPushButton(QStringLiteral("同意"), this);
    m_agree->setObjectName(QStringLiteral("agreeButton"));
    m_agree->setFixedSize(30, 20);
    GroupRoomUi::makeFlat(m_agree);
    layout->addWidget(m_agree, 0, Qt::AlignVCenter);
    connect(m_agree, &QPushButton::clicked, this, &CStudentNameItem::onBtAgreedClicked);
    new CRequestGuard({m_agree}, this);
    setStyleSheet(QStringLiteral(
        "CStudentNameItem{background:rgba(0, 0, 0, 0.2); border-radius:4px;}"
        "QLabel#nameLabel{" YQ_UI_FONT_CSS "font-size:12px; color:rgba(255, 255, 255, 0.8); background:transparent;}"
        "QPushButton#agreeButton{" YQ_UI_FONT_CSS "font-size:12px; color:rgba(29, 145, 252, 1);"
        " background:transparent; border:none;}"));
}

void CStudentNameItem::updateItemInfo(const StudentNameItemInfo& info)
{
    m_name = info.username;
    // The id is kept beside the shown name because agreeing sends the id alone; two applicants may
    // share a name.
    m_userId = info.userId;
    m_nameLabel->setText(m_name);
}

void CStudentNameItem::onBtAgreedClicked()
{
    emit sigAgreedStudent(m_userId);
}

void CStudentNameItem::paintEvent(QPaintEvent* event)
{
    // Needed for the rounded background from the style sheet, which Qt does not draw by itself for
    // a QWidget subclass.
    GroupRoomUi::paintStyled(this);
    QWidget::paintEvent(event);
}

// ---- applicant list ----------------------------------------------------------------------------

CStudentNameListWidget::CStudentNameListWidget(QWidget* parent)
    : CIconStyleListWidget<CStudentNameItem, StudentNameItemInfo>(parent)
{
    verticalBar()->setStyleSheet(GroupRoomUi::scrollBarStyle());
    connect(verticalBar(), &QScrollBar::valueChanged, this, &CStudentNameListWidget::onVerticalScrollBarValueChanged);
}

void CStudentNameListWidget::onVerticalScrollBarValueChanged(int value)
{
    CIconStyleListWidget::onVerticalScrollBarValueChanged(value);
}

void CStudentNameListWidget::addIconInfoItemList(const QList<StudentNameItemInfo>& infos)
{
    // Duplicates are not looked for: an applicant who is already listed gets a second entry. The
    // content height is worked out again from the current scroll position, so the list does not
    // have to jump to the top.
    itemInfos.append(infos);
    updateContentHeight(currentScrollPos());
}

void CStudentNameListWidget::removeIconInfoItemList(const QStringList& uids)
{
    for (const QString& uid : uids) {
        // Removes the first entry with this id and stops, as removeAt shifts the entries behind
        // it. With entries a, b, a, removing "a" once leaves b, a. An id that is not listed is
        // skipped.
        for (int i = 0; i < itemInfos.size(); ++i) {
            if (itemInfos.at(i).userId == uid) {
                itemInfos.removeAt(i);
                break;
            }
        }
    }
    // Runs once after all removals, not once for each id.
    updateContentHeight(currentScrollPos());
}

void CStudentNameListWidget::connectSignals(CStudentNameItem* item)
{
    // The row sends its user id, so the handler needs no index into itemInfos, which may have
    // shifted since the row was filled.
    connect(item, &CStudentNameItem::sigAgreedStudent, this, &CStudentNameListWidget::onAgreedStudentJoin);
}

void CStudentNameListWidget::onAgreedStudentJoin(const QString& userId)
{
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    // The result is compared with 0 as a number of free seats. Without a free seat no request goes
    // out and a message appears over the list instead.
    if (rooms->hasEmptyDrillRoomSeatNum() == 0) {
        if (QWidget* parent = parentWidget()) {
            QRect rect = parent->geometry();
            // setTop moves the top edge alone; left, right and bottom stay. In the panel the
            // parent is 74 high, so the new top is 74 / 2 + 15 = 52.
            rect.setTop(parent->height() / 2 + 15);
            CToastLabel::showMessage(QStringLiteral("小组教室已满员，请移出学生后再添加"), parent, rect, 2000, QString());
        }
    } else if (CSocketControl* socket = CSocketControl::instance()) {
        // The row stays in the list after this. It goes when removeStudentNameItemInfoList is
        // called with the id.
        socket->agreeJoinDrillRoom(rooms->getRoomRealmId(), {userId});
    }
    // Tracked on each press, also when the room was full and nothing was sent.
    GroupRoomUi::track(QStringLiteral("zbj_xzjs_tyxsjr"));
}

// ---- the panel ---------------------------------------------------------------------------------

CManagerStudentWidget::CManagerStudentWidget(QWidget* parent)
    : QWidget(parent)
{
    YavClientGlobal::initIconFont();
    // The main widget of 580 x 520 plus a margin of 4 on each side. The drop shadow is painted in
    // that margin, so the three sizes have to change together.
    setFixedSize(588, 528);
    initGroupRoomResources();
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    // Without this attribute macOS hides tool windows while the application is inactive.
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    // Closing destroys the panel, so a pointer kept to it elsewhere must not be used after
    // close().
    setAttribute(Qt::WA_DeleteOnClose);
    // Lets the desktop show through the margin around the main widget, where the shadow lies.
    setAttribute(Qt::WA_TranslucentBackground);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(0);
    auto* main = new QWidget(this);
    main->setObjectName(QStringLiteral("mainWidget"));
    main->setFixedSize(580, 520);
    auto* shadow = new QGraphicsDropShadowEffect(main);
    shadow->setOffset(0, 0);
    shadow->setColor(QColor(0, 0, 0, 50));
    shadow->setBlurRadius(8);
    main->setGraphicsEffect(shadow);
    outer->addWidget(main);
    auto* column = new QVBoxLayout(main);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 13, 20, 13);
    header->setSpacing(0);
    m_titleLabel = new QLabel(QStringLiteral("小组教室"), main);
    m_titleLabel->setObjectName(QStringLiteral("nameLabel"));
    header->addWidget(m_titleLabel, 0, Qt::AlignLeft | Qt::AlignVCenter);
    header->addStretch();
    m_timeLabel = new QLabel(QStringLiteral("00:00:00"), main);
    m_timeLabel->setObjectName(QStringLiteral("timeLabel"));
    m_timeLabel->setAlignment(Qt::AlignCenter);
    header->addWidget(m_timeLabel);
    header->addStretch();
    m_closeButton = new QPushButton(QString(QChar(0xE673)), main);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    IconGlyph::apply(m_closeButton, 16);
    GroupRoomUi::makeFlat(m_closeButton);
    header->addWidget(m_closeButton, 0, Qt::AlignRight);
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);
    column->addLayout(header);
    auto* separator = new QLabel(main);
    separator->setObjectName(QStringLiteral("separatorLabel"));
    separator->setFixedHeight(1);
    column->addWidget(separator);

    // Builds the heading of a section: a small coloured flag, the title and a stretch. Because the
    // stretch comes last, what the caller adds to the returned row ends up at the right edge. The
    // row has no parent until the caller passes it to addLayout.
    auto sectionRow = [main](const QString& flagName, const QString& titleName, const QString& title) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto* flag = new QLabel(main);
        flag->setObjectName(flagName);
        flag->setFixedSize(2, 10);
        row->addWidget(flag);
        row->addSpacing(6);
        auto* label = new QLabel(title, main);
        label->setObjectName(titleName);
        row->addWidget(label);
        row->addStretch();
        return row;
    };

    auto* seated = new QVBoxLayout;
    seated->setContentsMargins(20, 10, 20, 0);
    seated->setSpacing(0);
    QHBoxLayout* seatedRow = sectionRow(QStringLiteral("selectedFlagLabel"), QStringLiteral("selectedTitleLabel"),
                                        QStringLiteral("已入座学生"));
    m_removeButton = new QPushButton(QStringLiteral("移出教室"), main);
    m_removeButton->setObjectName(QStringLiteral("removeOutClassButton"));
    GroupRoomUi::makeFlat(m_removeButton);
    seatedRow->addWidget(m_removeButton);
    m_removeIconButton = new QPushButton(QString(QChar(0xE73D)), main);
    m_removeIconButton->setObjectName(QStringLiteral("removeOutClassIconButton"));
    IconGlyph::apply(m_removeIconButton, 14);
    GroupRoomUi::makeFlat(m_removeIconButton);
    seatedRow->addWidget(m_removeIconButton);
    // Nobody is seated until the first list arrives; updateRemoveButtons enables both buttons then
    // if a seat is taken.
    m_removeButton->setEnabled(false);
    m_removeIconButton->setEnabled(false);
    // The text and the icon act as one control: both lead to the same slot and are always enabled
    // or disabled together.
    connect(m_removeButton, &QPushButton::clicked, this, &CManagerStudentWidget::onBtRemoveOutClassClicked);
    connect(m_removeIconButton, &QPushButton::clicked, this, &CManagerStudentWidget::onBtRemoveOutClassClicked);
    seated->addLayout(seatedRow);
    seated->addSpacing(6);
    m_seatList = new CStudentItemListWidget(main);
    // The spelling has to match the selector in the style sheet below, or the list loses its
    // background.
    m_seatList->setObjectName(QStringLiteral("stdentItemListWidget"));
    m_seatList->setColumnCount(6);
    m_seatList->setItemSize(QSize(80, 80));
    m_seatList->setMargins(QMargins(10, 10, 5, 10));
    m_seatList->setRowSpacing(10);
    // Two rows fit without scrolling: 10 + 80 + 10 + 80 + 10 = 190 of the 200 pixels. Six tiles
    // and the side margins take 6 * 80 + 15 = 495 of 540.
    m_seatList->setFixedSize(540, 200);
    m_seatList->listScrollArea()->verticalScrollBar()->setSingleStep(80);
    seated->addWidget(m_seatList);
    column->addLayout(seated);

    auto* applying = new QVBoxLayout;
    applying->setContentsMargins(20, 10, 20, 0);
    applying->setSpacing(0);
    QHBoxLayout* applyRow = sectionRow(QStringLiteral("applyFlagLabel"), QStringLiteral("applyTitleLabel"),
                                       QStringLiteral("申请中的学生"));
    m_autoJoin = new QCheckBox(QStringLiteral("申请中如有空位则自动加入"), main);
    m_autoJoin->setObjectName(QStringLiteral("autoJoin"));
    m_autoJoin->setFocusPolicy(Qt::NoFocus);
    m_autoJoin->setCursor(Qt::PointingHandCursor);
    // clicked is emitted for a press by the user but not for setChecked, so setAutoAgreeJoin can
    // show a state without starting admissions. With toggled it would run the slot too.
    connect(m_autoJoin, &QCheckBox::clicked, this, &CManagerStudentWidget::onBtAutoJoinClicked);
    // Until the admissions it sends are answered; a press flips it, so its double click's second
    // press is taken whatever it sends.
    m_autoJoinGuard = new CRequestGuard({m_autoJoin}, this);
    applyRow->addWidget(m_autoJoin);
    applying->addLayout(applyRow);
    applying->addSpacing(6);
    auto* stackHost = new QWidget(main);
    stackHost->setFixedSize(540, 74);
    m_applicantStack = new QStackedLayout(stackHost);
    auto* empty = new QWidget(stackHost);
    empty->setObjectName(QStringLiteral("noNameItemWidget"));
    empty->setAttribute(Qt::WA_StyledBackground);
    auto* emptyLayout = new QVBoxLayout(empty);
    auto* emptyLabel = new QLabel(QStringLiteral("暂无学生申请"), empty);
    emptyLabel->setObjectName(QStringLiteral("noItemApplyLabel"));
    emptyLabel->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(emptyLabel);
    // The order of the two addWidget calls fixes the page numbers that updateApplicantPage uses: 0
    // is the notice that nobody applies, 1 is the list.
    m_applicantStack->addWidget(empty);
    m_nameList = new CStudentNameListWidget(stackHost);
    m_nameList->setObjectName(QStringLiteral("nameItemListWidget"));
    m_nameList->setColumnCount(5);
    m_nameList->setItemSize(QSize(100, 30));
    m_nameList->setMargins(QMargins(10, 10, 5, 10));
    m_nameList->setRowSpacing(10);
    // One step equals the height of a row. The host is 74 high, so under the first row (10 + 30 +
    // 10 = 50) about 24 pixels of a second one show, and the rest has to be scrolled.
    m_nameList->listScrollArea()->verticalScrollBar()->setSingleStep(30);
    m_applicantStack->addWidget(m_nameList);
    m_applicantStack->setCurrentIndex(0);
    applying->addWidget(stackHost);
    column->addLayout(applying);

    column->addSpacing(13);
    auto* hint = new QLabel(QStringLiteral("如小组授课结束，请点击「结束连线」回到主教室上课"), main);
    hint->setObjectName(QStringLiteral("toastLabel"));
    hint->setAlignment(Qt::AlignCenter);
    hint->setFixedHeight(20);
    column->addWidget(hint);
    column->addSpacing(20);
    auto* end = new QPushButton(QStringLiteral("结束连线"), main);
    end->setObjectName(QStringLiteral("endGroupRoomButton"));
    GroupRoomUi::makeFlat(end);
    column->addWidget(end, 0, Qt::AlignHCenter);
    connect(end, &QPushButton::clicked, this, &CManagerStudentWidget::onBtEndGroupRoomClicked);
    column->addStretch();

    // Selectors go by object name. The applicant rows also contain a label called nameLabel; for
    // properties set in both sheets the row's own sheet wins, as Qt prefers the one nearer to the
    // widget.
    setStyleSheet(QStringLiteral(
        "QWidget{" YQ_UI_FONT_CSS "}"
        "QWidget#mainWidget{background:rgba(69, 69, 69, 1); border-radius:8px;}"
        "QLabel#nameLabel{font-size:16px; font-weight:500; color:#FFFFFF; min-width:75px; min-height:22px;}"
        "QLabel#timeLabel{font-size:18px; font-weight:500; color:rgba(68, 210, 125, 1); min-width:100px; min-height:25px;}"
        "QPushButton#closeButton{color:rgba(255, 255, 255, 0.5); background:transparent; border:none;}"
        "QLabel#separatorLabel{background:rgba(255, 255, 255, 0.1);}"
        "QLabel#selectedFlagLabel, QLabel#applyFlagLabel{background:rgba(239, 76, 79, 1);}"
        "QLabel#selectedTitleLabel, QLabel#applyTitleLabel{font-size:12px; color:#FFFFFF;}"
        "QWidget#stdentItemListWidget, QWidget#nameItemListWidget, QWidget#noNameItemWidget"
        "{background:rgba(0, 0, 0, 0.2); border-radius:4px;}"
        "QPushButton#removeOutClassButton{font-size:12px; font-weight:500; color:rgba(255, 255, 255, 0.8);"
        " min-width:50px; min-height:17px; background:transparent; border:none;}"
        "QPushButton#removeOutClassIconButton{min-width:20px; max-width:20px; min-height:20px; max-height:20px;"
        " color:rgba(255, 255, 255, 0.8); background:transparent; border:none;}"
        "QPushButton#removeOutClassButton:disabled, QPushButton#removeOutClassIconButton:disabled{color:rgba(255, 255, 255, 0.2);}"
        "QCheckBox#autoJoin{min-width:170px; min-height:17px; font-size:12px; color:rgba(255, 255, 255, 0.8);}"
        "QCheckBox#autoJoin::indicator{width:13px; height:13px; image:url(:/res/images/exam/radio_normal.png);}"
        "QCheckBox#autoJoin::indicator:checked{image:url(:/res/images/exam/radio_checked.png);}"
        "QLabel#noItemApplyLabel{font-size:12px; color:rgba(255, 255, 255, 0.5); background:transparent;}"
        "QLabel#toastLabel{font-size:12px; color:#FFFFFF;}"
        "QPushButton#endGroupRoomButton{min-width:128px; max-width:128px; min-height:40px; max-height:40px;"
        " background:rgba(239, 76, 79, 1); border-radius:20px; font-size:16px; font-weight:500; color:#FFFFFF; border:none;}"));
}

int CManagerStudentWidget::applicantPage() const
{
    return m_applicantStack->currentIndex();
}

void CManagerStudentWidget::updateApplicantPage()
{
    // Has to follow every change to the applicant list, otherwise the notice could cover a filled
    // list or an empty list could stay in view.
    m_applicantStack->setCurrentIndex(m_nameList->emptyListWidget() ? 0 : 1);
}

void CManagerStudentWidget::setStudentNameItemInfoList(const QList<StudentNameItemInfo>& infos)
{
    m_nameList->setItemInfoList(infos);
    updateApplicantPage();
}

void CManagerStudentWidget::addStudentNameItemInfo(const StudentNameItemInfo& info)
{
    m_nameList->appendItemInfo(info);
    updateApplicantPage();
}

void CManagerStudentWidget::addStudentNameItemInfoList(const QList<StudentNameItemInfo>& infos)
{
    m_nameList->addIconInfoItemList(infos);
    updateApplicantPage();
}

void CManagerStudentWidget::removeStudentNameItemInfoList(const QStringList& uids)
{
    m_nameList->removeIconInfoItemList(uids);
    updateApplicantPage();
}

void CManagerStudentWidget::updateRemoveButtons(const QList<CGroupRoomStudentItemInfo>& infos)
{
    // One occupied seat is enough to enable both buttons; an empty list or a list of free seats
    // disables them. The answer rests on the passed list alone, so callers must pass all seats,
    // not just the changed ones.
    const bool anyone = std::any_of(infos.cbegin(), infos.cend(), [](const CGroupRoomStudentItemInfo& info) { return info.occupied; });
    m_removeButton->setEnabled(anyone);
    m_removeIconButton->setEnabled(anyone);
}

void CManagerStudentWidget::setStudentHeadItemInfoList(const QList<CGroupRoomStudentItemInfo>& infos)
{
    m_seatList->setItemInfoList(infos);
    updateRemoveButtons(infos);
}

void CManagerStudentWidget::updateStudentHeadItemInfoList(const QList<CGroupRoomStudentItemInfo>& infos)
{
    m_seatList->updateIconInfoList(infos);
    updateRemoveButtons(infos);
}

void CManagerStudentWidget::setAutoAgreeJoin(bool on)
{
    // Updates the box without sending anything, because setChecked does not emit clicked.
    m_autoJoin->setChecked(on);
}

void CManagerStudentWidget::updateProgressTime(int seconds)
{
    m_timeLabel->setText(Utility::secConvertToTime(seconds));
}

void CManagerStudentWidget::onBtRemoveOutClassClicked()
{
    CYqMessageBox* box = askConfirmation("removeAllMsgBox", QStringLiteral("确定要全部移出教室吗？"), QString());
    if (!box)
        return;
    // The panel is the context of the connection, so the lambda no longer runs once the panel is
    // destroyed. The QPointer covers the seat list itself.
    QPointer<CStudentItemListWidget> seats = m_seatList;
    connect(box, &CYqMessageBox::sigBtRightClicked, this, [seats] {
        // The ids are read when the user confirms, not when the box opens. If three students are
        // seated at first and a fourth joins while the box is open, four ids are sent.
        const QStringList userIds = seats ? seats->studentItemInfoOccupiedUserIds() : QStringList();
        CSocketControl::instance()->detachDrillRoomUser(CGroupRoomManager::instance()->getRoomRealmId(), userIds);
    });
    box->show();
    // Counts the press that opened the box, whether or not the user confirms. A press that only
    // brought an open box forward returned earlier and is not counted.
    GroupRoomUi::track(QStringLiteral("zbj_xzjs_ycjs"));
}

void CManagerStudentWidget::onBtEndGroupRoomClicked()
{
    CYqMessageBox* box = askConfirmation("endGroupRoomMsgBox", QStringLiteral("确定要结束连线吗？"),
                                         QStringLiteral("结束后全部同学回到大教室继续上课"));
    if (!box)
        return;
    connect(box, &CYqMessageBox::sigBtRightClicked, this, [this] {
        // The request goes out first and its answer is not awaited. close() then also disposes of
        // the panel because of WA_DeleteOnClose; Qt defers that deletion, so the lambda can still
        // finish.
        CSocketControl::instance()->closeDrillRoom(CGroupRoomManager::instance()->getRoomRealmId());
        close();
    });
    box->show();
    GroupRoomUi::track(QStringLiteral("zbj_xzjs_jslx"));
}

void CManagerStudentWidget::onBtAutoJoinClicked(bool checked)
{
    // Taken before the manager is called, so the hold is in place whatever the calls below send.
    m_autoJoinGuard->holdThroughDoubleClick();
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    // The new setting is stored before the waiting applicants are gone through, so that pass works
    // with the current choice. Both calls run for switching off as well; the manager gets to
    // decide what that means for the list.
    rooms->setAutoAgreeJoin(checked);
    rooms->autoAgreeJoinDrillRoomList();
    GroupRoomUi::track(checked ? QStringLiteral("zbj_xzjs_kqzdjr") : QStringLiteral("zbj_xzjs_gbzdjr"));
}

void CManagerStudentWidget::paintEvent(QPaintEvent* event)
{
    GroupRoomUi::paintStyled(this);
    QWidget::paintEvent(event);
}
