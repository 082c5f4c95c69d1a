/*
 * Shows raised hands as rows of a list and keeps them current from user records. Each record
 * enters through updateUserInfo, which either refreshes a known user or stores a new one and adds
 * a row. The row turns the record's flags into a state text, button states and a hand colour, and
 * passes clicks on to StudentStageActions. The dialog's constructor adds a tip row at the end, and
 * insertion of user rows depends on it being there. The window has no frame, so dragging and
 * rounded corners are handled here too.
 */
#include "FormHandsUpList.h"

#include "CElidedLabel.h"
#include "CRequestGuard.h"
#include "RequestAsks.h"
#include "CYqYavCore.h"
#include "IconGlyph.h"
#include "StudentStageActions.h"
#include "StudentsHooks.h"
#include "StudentsUi.h"
#include "WidgetFont.h"
#include "YavClientGlobal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

const char* const kButtonStyle = "QPushButton{border:none;background:transparent;color:rgba(255,255,255,0.5);}"
                                 "QPushButton:disabled{color:#646464;}";

// The parent given here owns the button. Without focus, a click on it does not take the keyboard
// focus from another widget.
QPushButton* glyphButton(ushort glyph, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFixedSize(20, 20);
    IconGlyph::apply(button, 20);
    button->setText(QString(QChar(glyph)));
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QLatin1String(kButtonStyle));
    return button;
}

} // namespace

// Only the user id is kept from the record; the name goes straight into its label and the flags
// are applied by updateUserStatus. Later changes therefore have to arrive through that method.
HandsUpListItem::HandsUpListItem(const YqUserInfo& user, QWidget* parent)
    : QWidget(parent)
    , m_userId(user.userId)
{
    YavClientGlobal::initIconFont();
    m_nameLabel = new CElidedLabel(this);
    m_nameLabel->setObjectName(QStringLiteral("name_label"));
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_nameLabel->setElideWidth(0);
    m_nameLabel->setMaximumWidth(140);
    m_nameLabel->setStyleSheet(QStringLiteral("QLabel{background:transparent;" YQ_UI_FONT_CSS "font-size:14px;"
                                              "font-weight:400;color:rgba(255,255,255,0.8);}"));
    m_nameLabel->setText(user.name);

    m_statusLabel = new QLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("user_status_label"));
    m_statusLabel->setTextFormat(Qt::PlainText);
    // At least 48 px, and wide enough for the whole state text.
    m_statusLabel->setMinimumWidth(48);
    m_statusLabel->setStyleSheet(QStringLiteral("QLabel{background:transparent;font-size:12px;color:rgba(239,76,79,1);}"));

    m_stepUpButton = glyphButton(0xE659, QStringLiteral("stepup_button"), this);
    m_lianMaiButton = glyphButton(0xE681, QStringLiteral("lian_mai_button"), this);

    m_handLabel = new QLabel(this);
    m_handLabel->setObjectName(QStringLiteral("hands_up_label"));
    m_handLabel->setFixedSize(20, 20);
    IconGlyph::apply(m_handLabel, 20);
    m_handLabel->setText(QString(QChar(0xE662)));
    m_handLabel->setStyleSheet(QStringLiteral("QLabel[signed=\"true\"]{background:transparent;color:rgba(239,76,79,1);}"
                                              "QLabel[signed=\"false\"]{background:transparent;color:rgba(255,255,255,0.5);}"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 4, 13, 4);
    row->setSpacing(0);
    row->addWidget(m_nameLabel);
    row->addSpacing(6);
    row->addWidget(m_statusLabel);
    row->addStretch();
    row->addWidget(m_stepUpButton);
    row->addSpacing(10);
    row->addWidget(m_lianMaiButton);
    row->addSpacing(10);
    row->addWidget(m_handLabel);

    connect(m_stepUpButton, &QPushButton::clicked, this, &HandsUpListItem::onBtStepUpClicked);
    connect(m_lianMaiButton, &QPushButton::clicked, this, &HandsUpListItem::onBtLianMaiClicked);
    (new CRequestGuard({m_stepUpButton}, this))->setAsk([this] { return requestask::stage(m_userId); });
    (new CRequestGuard({m_lianMaiButton}, this))->setAsk([this] { return requestask::voice(m_userId); });
    // Comes last because it touches the labels and both buttons, which must exist by then.
    updateUserStatus(user);
}

// Derives the whole look of the row from one record, with the stage state taking precedence over
// voice. An online user with only lianMai set shows "[on lian mai]", can still be put on the
// stage, but has the voice button disabled. With onTableOrWall set as well, the text is "[on
// tableing]" and both buttons are disabled.
void HandsUpListItem::updateUserStatus(const YqUserInfo& user)
{
    const QSignalBlocker b1(m_statusLabel);
    const QSignalBlocker b2(m_stepUpButton);
    const QSignalBlocker b3(m_lianMaiButton);
    const QSignalBlocker b4(m_handLabel);
    m_statusLabel->setVisible(user.onTableOrWall || user.lianMai);
    // The text is set even when neither state holds; the label is hidden then, so it is not seen.
    m_statusLabel->setText(user.onTableOrWall ? QStringLiteral("[on tableing]") : QStringLiteral("[on lian mai]"));
    m_stepUpButton->setDisabled(user.onTableOrWall || !user.online);
    m_lianMaiButton->setDisabled(!user.online || user.onTableOrWall || user.lianMai);
    // The hook is asked first, so the core is queried for a drill room only if that feature
    // exists. Nothing in this class shows the button again.
    if (StudentsHooks::drillRoomExists() && CYqYavCore::instance()->inDrillRoom())
        m_lianMaiButton->hide();
    // The bool is matched by the sheet as "true" or "false", and the new value takes effect only
    // after the repolish below.
    m_handLabel->setProperty("signed", user.handsUp);
    m_handLabel->style()->unpolish(m_handLabel);
    m_handLabel->style()->polish(m_handLabel);
}

void HandsUpListItem::onBtStepUpClicked()
{
    // Without an id there is no user to act on, so neither the action nor the tracking call is
    // made.
    if (m_userId.isEmpty())
        return;
    StudentStageActions::instance().onTable(YavClientGlobal::StepUpSingleToTable, m_userId, -1, QRect());
    StudentsUi::track(QStringLiteral("jushwinoneontab"));
}

void HandsUpListItem::onBtLianMaiClicked()
{
    if (m_userId.isEmpty())
        return;
    StudentStageActions::instance().openRTVoice(m_userId, -1);
    StudentsUi::track(QStringLiteral("jushwinliam"));
}

FormHandsUpList::FormHandsUpList(QWidget* parent)
    : QDialog(parent)
{
    YavClientGlobal::initIconFont();
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    // Closing destroys the dialog together with its rows and stored users, so a plain pointer to
    // it must not be used after close.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FormHandsUpList"));
    setStyleSheet(QStringLiteral("QDialog#FormHandsUpList{min-width:311px;max-width:311px;min-height:350px;max-height:350px;"
                                 "background:rgba(69,69,69,1);border-radius:8px;}"));

    auto* title = new QLabel(QStringLiteral("hands up"), this);
    title->setObjectName(QStringLiteral("title_label"));
    title->setFixedSize(150, 30);
    title->setStyleSheet(QStringLiteral("QLabel{background:transparent;font-size:16px;font-weight:700;color:#FFFFFF;}"));
    auto* close = new QPushButton(this);
    close->setObjectName(QStringLiteral("close_button"));
    close->setFixedSize(20, 20);
    close->setFlat(true);
    close->setCursor(Qt::PointingHandCursor);
    IconGlyph::apply(close, 16);
    close->setText(QString(QChar(0xE70C)));
    close->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;color:rgba(255,255,255,0.6);}"));
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    auto* line = new QLabel(this);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("QLabel{background-color:rgba(247,249,255,0.1);}"));

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("hands_up_list"));
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setAutoScroll(false);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setStyleSheet(QStringLiteral("QListWidget{background:transparent;border:none;outline:none;}"
                                         "QListWidget::item{min-height:36px;}"
                                         "QListWidget::item:selected,QListWidget::item:hover{background:transparent;}"));

    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(20, 5, 10, 5);
    titleRow->addWidget(title);
    titleRow->addStretch();
    titleRow->addWidget(close);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 17);
    column->setSpacing(0);
    column->addLayout(titleRow);
    column->addWidget(line);
    column->addWidget(m_list);

    // Needs m_list, and must run before the first addItem, which inserts in front of this last
    // row.
    addMaxShowTipsItem();
}

// Call it once per window: addItem takes the last entry to be the tip, and a second tip would
// leave the first one among the user rows.
void FormHandsUpList::addMaxShowTipsItem()
{
    auto* holder = new QWidget;
    auto* label = new QLabel(QStringLiteral("-max show 50 people-"), holder);
    label->setObjectName(QStringLiteral("max_title_label"));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("QLabel{background:transparent;font-size:10px;color:rgba(255,255,255,0.2);}"));
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 8, 0, 8);
    row->addWidget(label);
    auto* item = new QListWidgetItem(m_list);
    item->setFlags(Qt::NoItemFlags);
    // The width of 0 is no limit, since the list stretches rows to its viewport; only the height
    // counts, at least 36 px as in the sheet.
    item->setSizeHint(QSize(0, qMax(36, holder->sizeHint().height())));
    m_list->setItemWidget(item, holder);
}

QList<HandsUpListItem*> FormHandsUpList::items() const
{
    QList<HandsUpListItem*> rows;
    for (int i = 0; i < m_list->count(); ++i) {
        // The tip's holder is a plain QWidget, so the cast gives null for it and it is skipped.
        if (auto* row = qobject_cast<HandsUpListItem*>(m_list->itemWidget(m_list->item(i))))
            rows.append(row);
    }
    return rows;
}

// Matches by user id. An unknown user with a lowered hand is ignored; with a raised hand the user
// is stored and gets a row. If the same user later lowers the hand, the record is found, so the
// row stays and only its hand glyph goes dim.
void FormHandsUpList::updateUserInfo(const YqUserInfo& user)
{
    for (const auto& stored : m_users) {
        if (stored->userId == user.userId) {
            *stored = user;
            updateItem(user);
            return;
        }
    }
    if (!user.handsUp)
        return;
    // The store has no limit: a 51st user is kept here although addItem makes no row, so later
    // updates are recognised and do not add the user twice.
    m_users.push_back(std::make_unique<YqUserInfo>(user));
    addItem(user);
}

// Finds nothing for a user stored beyond the row limit, and then does nothing. The name label
// keeps the text it got at construction.
void FormHandsUpList::updateItem(const YqUserInfo& user)
{
    for (HandsUpListItem* row : items()) {
        if (row->getUserId() == user.userId) {
            row->updateUserStatus(user);
            return;
        }
    }
}

// Does not look for duplicates; updateUserInfo has already done so. Once 50 user rows exist the
// call is dropped, and the tip row is not part of that count.
void FormHandsUpList::addItem(const YqUserInfo& user)
{
    if (items().size() >= kMaxRows)
        return;
    auto* item = new QListWidgetItem;
    item->setFlags(Qt::ItemIsEnabled);
    auto* row = new HandsUpListItem(user, m_list);
    item->setSizeHint(QSize(0, qMax(36, row->sizeHint().height())));
    // Keeps the tip last: with only the tip, count is 1 and the row goes to index 0; the next goes
    // to index 1. The item must be in the list before a widget can be set on it.
    m_list->insertItem(m_list->count() - 1, item);
    m_list->setItemWidget(item, row);
}

// A drag starts only with the left button in the top band, y from 0 to 48. The press point is kept
// in window coordinates for mouseMoveEvent.
void FormHandsUpList::mousePressEvent(QMouseEvent* event)
{
    const QPoint local = event->pos();
    if (event->button() == Qt::LeftButton && local.y() >= 0 && local.y() <= 48) {
        setCursor(Qt::OpenHandCursor);
        m_pressPos = local;
        m_dragging = true;
    }
    QDialog::mousePressEvent(event);
}

void FormHandsUpList::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging && !isMaximized()) {
        setCursor(Qt::ClosedHandCursor);
        // Keeps the grabbed point under the cursor: pressed at (100, 20) with the cursor now at
        // (600, 420) on the screen, the window goes to (500, 400). This works because a frameless
        // window has the same origin as its contents.
        move(event->globalPos() - m_pressPos);
    }
    QDialog::mouseMoveEvent(event);
}

// The release of any button ends the drag.
void FormHandsUpList::mouseReleaseEvent(QMouseEvent* event)
{
    setCursor(Qt::ArrowCursor);
    m_dragging = false;
    QDialog::mouseReleaseEvent(event);
}

void FormHandsUpList::paintEvent(QPaintEvent* event)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QDialog::paintEvent(event);
}

// Clips the window to the 8 px radius used in the sheet. A mask has a fixed shape, so it is built
// anew for each size.
void FormHandsUpList::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}
