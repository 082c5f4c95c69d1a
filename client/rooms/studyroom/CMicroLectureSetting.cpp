/*
 * Fetches the lesson's micro lectures, shows them as a three-column grid of tiles and keeps a
 * working copy of the teacher's choice. A network reply is filtered into records that replace the
 * tiles; a tile's tick comes back through a queued signal and is accepted or refused against the
 * working copy. The core's chosen list is read when tiles are loaded and written when the page is
 * left through Confirm, so the other buttons leave it as it was. Leaving brings the task setting
 * back before this page is closed.
 */
#include "CMicroLectureSetting.h"

#include "CIconButton.h"
#include "CLimitDClickPushButton.h"
#include "CMicroLectureItem.h"
#include "CStudyRoomManager.h"
#include "CToastMessage.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "GroupRoomUi.h"
#include "IconGlyph.h"
#include "OutsideClose.h"
#include "StudyRoomPanels.h"
#include "UrlUtility.h"
#include "WidgetFont.h"

#include <QDebug>
#include <QGridLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {
// A list longer than this is cut: no lesson has so many, and each tile loads its own cover.
constexpr int kMaxTiles = 300;

void toast(const QString& text)
{
    CToastMessage::showMessage(text, CToastMessage::TipError, GroupRoomUi::currentWindow(), 3000, QString());
}

// The # selectors match the object names given in setupUI, so renaming a widget there silently
// drops its rule. The raw string is closed and reopened around YQ_UI_FONT_CSS because the macro is
// a literal that the compiler joins with its neighbours.
const char* const kSettingStyle = R"(
CMicroLectureSetting { background: transparent; }
#mainWidget { min-width: 580px; max-width: 580px; min-height: 420px; max-height: 420px; background: rgba(69,69,69,1); border-radius: 8px; }
QLabel, QPushButton { )" YQ_UI_FONT_CSS R"(}
#backButton { min-width: 300px; min-height: 26px; max-height: 26px; border: none; background: transparent; }
#backButton QLabel { background: transparent; }
#backButton #icon { min-width: 14px; max-width: 14px; min-height: 14px; max-height: 14px; color: rgba(255,255,255,0.5); }
#backButton #text { min-width: 140px; min-height: 25px; max-height: 25px; font-size: 16px; font-weight: 500; color: white; }
#headSeparator { min-height: 1px; max-height: 1px; background: rgba(255,255,255,0.1); }
#tipLabel { font-size: 13px; color: rgba(255,255,255,0.5); background: transparent; }
#microLectureContent { min-width: 540px; max-width: 540px; min-height: 250px; max-height: 250px; background: rgba(0,0,0,0.2);
  border: none; border-radius: 4px; }
#microLectureView { background: transparent; }
#confirmButton, #back_button { min-width: 128px; max-width: 128px; min-height: 40px; max-height: 40px; border-radius: 20px; border: none;
  background: rgba(239,76,79,1); color: white; font-size: 16px; font-weight: 500; }
#confirmButton:disabled { background: rgba(239,76,79,0.3); }
#confirmButton:hover, #back_button:hover { background: rgba(239,76,79,0.8); }
#confirmButton:pressed, #back_button:pressed { background: rgba(229,47,51,1); }
)";
} // namespace

CMicroLectureSetting::CMicroLectureSetting(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    // sigItemChecked is delivered through the event queue, which must copy the record; Qt drops a
    // queued call whose argument type it does not know.
    qRegisterMetaType<MicroLecture>("MicroLecture");
    setupUI();
    // Judged by the core's list, since m_selection stays empty until loadMicroLecture copies that
    // list into it.
    m_confirm->setEnabled(!CYqYavCore::instance()->microLectures.isEmpty());
    connect(m_confirm, &QPushButton::clicked, this, [this] { leave(true); });
    connect(m_back, &QPushButton::clicked, this, [this] { leave(false); });
    connect(m_header, &QPushButton::clicked, this, [this] {
        m_selection.clear();
        leave(false);
    });
    // Closed from outside, the page goes back to the task setting without taking the choice.
    OutsideClose::pressButton(this, {m_back, m_header});
}

void CMicroLectureSetting::setupUI()
{
    QWidget* main = StudyRoomPanels::makePanelFrame(this);
    auto* column = new QVBoxLayout(main);
    column->setContentsMargins(0, 0, 0, 20);
    column->setSpacing(0);

    auto* head = new QHBoxLayout;
    head->setContentsMargins(15, 12, 20, 13);
    head->setSpacing(0);
    auto* header = new CIconButton(main);
    header->setObjectName(QStringLiteral("backButton"));
    header->setIconAndText(QChar(0xE650), tr("Fine micro-class learning"));
    IconGlyph::apply(header->iconLabel(), 15);
    GroupRoomUi::makeFlat(header);
    m_header = header;
    head->addWidget(header, 0, Qt::AlignLeft | Qt::AlignVCenter);
    head->addStretch();
    column->addLayout(head);
    auto* separator = new QLabel(main);
    separator->setObjectName(QStringLiteral("headSeparator"));
    column->addWidget(separator);

    auto* content = new QVBoxLayout;
    content->setContentsMargins(20, 10, 20, 20);
    content->setSpacing(10);
    auto* tip = new QLabel(tr("Multiple course content can be selected for students to study"), main);
    tip->setObjectName(QStringLiteral("tipLabel"));
    tip->setWordWrap(false);
    tip->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    content->addWidget(tip);
    m_stack = new QStackedLayout;
    m_emptyTip = new CEmptyMicroLectureTip(main);
    m_emptyTip->setObjectName(QStringLiteral("empty_micro_lecture_tip"));
    m_emptyTip->setTipText(tr("please add them to the \"MicroLesson Library\" outside the class"));
    m_scroll = new QScrollArea(main);
    m_scroll->setObjectName(QStringLiteral("microLectureContent"));
    m_scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setContextMenuPolicy(Qt::NoContextMenu);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setWidgetResizable(true);
    m_scroll->setStyleSheet(GroupRoomUi::scrollBarStyle());
    auto* view = new QWidget(m_scroll);
    view->setObjectName(QStringLiteral("microLectureView"));
    auto* viewColumn = new QVBoxLayout(view);
    viewColumn->setContentsMargins(0, 0, 0, 0);
    m_grid = new QGridLayout;
    m_grid->setContentsMargins(10, 10, 10, 10);
    m_grid->setHorizontalSpacing(12);
    m_grid->setVerticalSpacing(12);
    // Column 3 holds no tile; its stretch takes the spare width, so the three tile columns stay
    // packed to the left.
    m_grid->setColumnStretch(3, 1);
    viewColumn->addLayout(m_grid);
    viewColumn->addStretch();
    m_scroll->setWidget(view);
    m_stack->addWidget(m_emptyTip);
    m_stack->addWidget(m_scroll);
    // A stacked layout shows the first page added, here the empty tip. Switching to the grid keeps
    // the tip away until a reply has proved the list empty.
    m_stack->setCurrentWidget(m_scroll);
    content->addLayout(m_stack);
    column->addLayout(content);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_confirm = new QPushButton(tr("Confirm"), main);
    m_confirm->setObjectName(QStringLiteral("confirmButton"));
    GroupRoomUi::makeFlat(m_confirm);
    new CLimitDClickPushButton(m_confirm, 1000);
    m_back = new QPushButton(tr("Back"), main);
    m_back->setObjectName(QStringLiteral("back_button"));
    GroupRoomUi::makeFlat(m_back);
    new CLimitDClickPushButton(m_back, 1000);
    // Back stands in for Confirm when there is nothing to choose; loadMicroLecture swaps the two.
    m_back->hide();
    buttons->addWidget(m_confirm);
    buttons->addWidget(m_back);
    buttons->addStretch();
    column->addLayout(buttons);
    setStyleSheet(QLatin1String(kSettingStyle));
}

// Asks for the list; the reply arrives in onGetMicroLectureList. The slot is named by text, with
// the leading 1 that Qt's SLOT macro would add, so its signature must be kept in step with the
// declaration by hand.
void CMicroLectureSetting::getMicroLectureList()
{
    if (CYqNetworkRequest* network = CYqNetworkRequest::instance())
        network->getMicroLectureList(this, "1onGetMicroLectureList(const YqYavCore::Request&, const YqYavCore::Response&)");
}

// Turns the reply into records and hands them to loadMicroLecture. An error code or a 404 shows a
// toast and returns early, leaving the present tiles alone, whereas data of the wrong shape counts
// as an empty list and brings up the tip.
void CMicroLectureSetting::onGetMicroLectureList(const YqYavCore::Request& request, const YqYavCore::Response& response)
{
    // At most 4096 bytes of the body are logged; a UTF-8 character split by the cut merely turns
    // into a replacement character in the log.
    qDebug().noquote() << "onGetMicroLectureList" << UrlUtility::urlForLog(request.url) << response.code << response.status
                       << CYqNetworkRequest::bodyForLog(QString::fromUtf8(response.raw.left(4096)));
    if (response.code != 0) {
        toast(tr("Failed to get microlecture list [%1]").arg(response.message));
        return;
    }
    if (response.status == 404) {
        toast(tr("Failed to get microlecture list [404]"));
        return;
    }
    QVector<MicroLecture> lectures;
    if (response.data.isArray()) {
        const QJsonArray list = response.data.toArray();
        for (const QJsonValue& value : list) {
            const QJsonObject object = value.toObject();
            if (!value.isObject() || object.isEmpty())
                continue;
            const MicroLecture lecture = microLectureFromJson(object);
            if (lecture.joinCourseId <= 0 || lecture.joinVideoUrl.isEmpty())
                continue;
            // Counted after the filter, so skipped entries use up no place: 300 usable lectures
            // pass without a warning, and the 301st ends the loop.
            if (lectures.size() == kMaxTiles) {
                qWarning() << "micro lecture list cut at" << kMaxTiles << "of" << list.size();
                break;
            }
            lectures.append(lecture);
        }
    } else {
        qWarning() << "micro lecture list: data is not an array";
    }
    loadMicroLecture(lectures);
}

// Replaces the tiles and picks the page to show. Old tiles go first in both cases, so an empty
// list leaves no stale tile behind the tip.
void CMicroLectureSetting::loadMicroLecture(const QVector<MicroLecture>& lectures)
{
    destroyItems();
    if (lectures.isEmpty()) {
        m_stack->setCurrentWidget(m_emptyTip);
        m_confirm->hide();
        m_back->show();
        return;
    }
    m_stack->setCurrentWidget(m_scroll);
    initItems(lectures);
    layoutItems();
    // The working copy starts from what was confirmed before, so ticks are added to or taken from
    // that choice and count towards the limit.
    m_selection = CYqYavCore::instance()->microLectures;
}

// Filters again because loadMicroLecture is public and may be given records that did not pass
// through the reply handler.
void CMicroLectureSetting::initItems(const QVector<MicroLecture>& lectures)
{
    for (const MicroLecture& lecture : lectures) {
        if (lecture.joinCourseId == 0 || lecture.joinVideoUrl.isEmpty())
            continue;
        auto* item = new CMicroLectureItem(this);
        item->setObjectName(QStringLiteral("microLectureItem"));
        item->setMicroLecture(lecture);
        m_items.append(item);
        // Queued, so the slot runs after the tile has finished handling its click; the slot calls
        // back into that same tile.
        connect(item, &CMicroLectureItem::sigItemChecked, this, &CMicroLectureSetting::onItemChecked, Qt::QueuedConnection);
    }
}

void CMicroLectureSetting::layoutItems()
{
    // Fills row by row, three to a row: index 4 lands in row 1, column 1.
    for (int i = 0; i < m_items.size(); ++i)
        m_grid->addWidget(m_items.at(i), i / 3, i % 3);
}

// Takes each tile out of the grid and cuts its connections to this page before deleting it. The
// list is cleared afterwards, so m_items holds no dangling pointer once this returns.
void CMicroLectureSetting::destroyItems()
{
    for (CMicroLectureItem* item : qAsConst(m_items)) {
        m_grid->removeWidget(item);
        item->disconnect(this);
        delete item;
    }
    m_items.clear();
}

bool CMicroLectureSetting::isShowingEmptyTip() const
{
    return m_stack->currentWidget() == m_emptyTip;
}

// Shows the reason over the page at height bottom and unticks the tile, so its box does not claim
// a lecture that m_selection lacks. A null item still gets the message.
void CMicroLectureSetting::refuse(CMicroLectureItem* item, const QString& text, int bottom)
{
    CToastLabel::showMessage(text, this, QRect(0, bottom, width(), 1), 2000, QString());
    if (item)
        item->updateItemCheckStatus(false);
}

// Applies one tick or untick to m_selection. The reasons for refusal are tested before the limit,
// so an invalid lecture is reported as such even when five are already chosen.
void CMicroLectureSetting::onItemChecked(MicroLecture lecture, bool checked)
{
    // The tile is looked up, never dereferenced first: it may have gone since the click.
    CMicroLectureItem* item = nullptr;
    for (CMicroLectureItem* candidate : qAsConst(m_items)) {
        if (candidate == sender())
            item = candidate;
    }
    if (checked && lecture.joinCourseId != 0 && !lecture.joinVideoUrl.isEmpty()) {
        if (!lecture.joinStatus) {
            refuse(item, tr("Current Video cannot be select for it is invalid"), 90);
            return;
        }
        // joinDelete reads the other way round from its name: false means the lecture has been
        // deleted.
        if (!lecture.joinDelete) {
            refuse(item, tr("Current Video cannot be select for it has been deleted"), 90);
            return;
        }
    }
    // With a limit of 5, the fifth tick finds four entries and passes; the sixth finds five and is
    // refused. Unticking is not limited.
    if (checked && m_selection.size() >= kMaxSelection) {
        refuse(item, tr("At most %1 content can be selected").arg(kMaxSelection), 50);
        return;
    }
    if (checked && isSelectableMicroLecture(lecture)) {
        m_selection.append(lecture);
        if (item)
            item->updateItemCheckStatus(true);
    } else if (!checked) {
        // Removes the first equal record; a lecture that was not in the selection is simply passed
        // over.
        const int at = m_selection.indexOf(lecture);
        if (at >= 0)
            m_selection.remove(at);
        if (item)
            item->updateItemCheckStatus(false);
    } else {
        return;
    }
    m_confirm->setEnabled(!m_selection.isEmpty());
}

// Common way out for the three buttons. Without a classroom window there is nothing to place the
// task setting over, so the page stays open and the choice is not handed over.
void CMicroLectureSetting::leave(bool confirm)
{
    QWidget* window = CYqYavCore::instance()->classroomWindow.data();
    if (!window)
        return;
    CStudyRoomManager* study = CStudyRoomManager::instance();
    // The core's list must be written before the task setting is shown, because that panel builds
    // its tip and tick from the list and from microLectureChosen.
    if (confirm && !m_selection.isEmpty()) {
        CYqYavCore::instance()->microLectures = m_selection;
        study->microLectureChosen = true;
    }
    study->showStudyTaskSetting(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()), window);
    study->closeMicroLectureSetting();
}

void CMicroLectureSetting::paintEvent(QPaintEvent*)
{
    // A plain QWidget subclass does not draw its style sheet background by itself.
    GroupRoomUi::paintStyled(this);
}
