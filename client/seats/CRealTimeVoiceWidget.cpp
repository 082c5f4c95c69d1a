/*
 * Keeps a panel docked at the right edge of the content column with one tile for each user in the
 * voice list. Opening and closing voices edits m_voices and ends in layoutStudentHeadItem, which
 * recomputes the width and hides an empty panel but does not show it again. Tiles come from the
 * RealTimeVoiceSeams hooks and are handed a pointer to the user record beside them, so a record
 * must outlive its tile. m_offset is the panel's place relative to the parent window; layout and
 * drags write it and placeAtOffset applies it. The stretch button slides the content between full
 * width and a 32 px tab.
 */
#include "CRealTimeVoiceWidget.h"

#include "CRequestGuard.h"
#include "CSocketControl.h"
#include "CTableMicController.h"
#include "CYqYavCore.h"
#include "IconGlyph.h"
#include "RealTimeVoiceSeams.h"
#include "YavClientGlobal.h"
#include "YqTrackAgent.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QPushButton>

#include <cmath>

namespace {

CYqYavCore* core()
{
    return CYqYavCore::instance();
}

int columnRight()
{
    return core()->uiMetrics.contentWidth;
}

void track(const QString& eventId)
{
    YqTrackAgent::instance()->onEventTriger4NormalType(eventId, QStringLiteral("0090"));
}

QLabel* iconLabel(QWidget* parent, ushort glyph, const QRect& rect)
{
    auto* label = new QLabel(QString(QChar(glyph)), parent);
    label->setGeometry(rect);
    IconGlyph::apply(label, 16);
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

CRealTimeVoiceWidget::CRealTimeVoiceWidget(QWidget* studentList, QWidget* parent)
    : QWidget(parent)
    , m_parentWindow(parent)
    , m_studentList(studentList)
{
    setObjectName(QStringLiteral("RealTimeVoiceWidget"));
    // Space kept free under the panel for anyone but a student; the first placement and the drag
    // limit both use it and must agree.
    m_bottomMargin = core()->isSelfStudent() ? 0 : 70;
    setFixedSize(392, 70);
    m_expandedWidth = 392;
    if (core()->isUseCefSelfRendering()) {
        // A tool window is moved in screen coordinates and a child in its parent's, so placing,
        // sliding and dragging each branch on this flag.
        m_toolWindow = true;
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        setAttribute(Qt::WA_MacAlwaysShowToolWindow);
        setAttribute(Qt::WA_TranslucentBackground);
    }
    YavClientGlobal::initIconFont();

    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("RealTimeVoiceContent"));
    m_content->setAttribute(Qt::WA_StyledBackground);
    m_content->setGeometry(0, 0, 392, 70);

    m_closeAllButton = new QPushButton(QStringLiteral("下\r\n麦"), m_content);
    m_closeAllButton->setGeometry(0, 0, 32, 70);
    m_closeAllButton->setStyleSheet(QStringLiteral("QPushButton{font-size:12px;color:#D8D8D8;border:none;background:transparent;}"));
    m_closeAllButton->setFocusPolicy(Qt::NoFocus);
    m_closeAllButton->setCursor(Qt::PointingHandCursor);
    connect(m_closeAllButton, &QPushButton::clicked, this, &CRealTimeVoiceWidget::onCloseAllVoiceClicked);
    new CRequestGuard({m_closeAllButton}, this);
    // This button and the stretch button share the same 32 px at the left; both start hidden and
    // lessonStateChange shows exactly one of them.
    m_closeAllButton->hide();

    m_stretchButton = new QPushButton(m_content);
    m_stretchButton->setGeometry(0, 0, 32, 70);
    m_stretchButton->setCheckable(true);
    m_stretchButton->setChecked(false);
    m_stretchButton->setFocusPolicy(Qt::NoFocus);
    m_stretchButton->setCursor(Qt::PointingHandCursor);
    m_stretchButton->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;}"));
    connect(m_stretchButton, &QPushButton::clicked, this, &CRealTimeVoiceWidget::onBtStretchClicked);
    m_expandedIcon = iconLabel(m_stretchButton, 0xE745, QRect(8, 27, 16, 16));
    m_retractedIcon = iconLabel(m_stretchButton, 0xE744, QRect(5, 22, 16, 16));
    m_greenDot = new QLabel(m_stretchButton);
    m_greenDot->setGeometry(25, 29, 4, 4);
    m_greenDot->setStyleSheet(QStringLiteral(
        "QLabel{background:transparent;border-style:solid;border-radius:2px;background-color:rgb(0,200,0);}"));
    m_tabLabel = new QLabel(QStringLiteral("连麦"), m_stretchButton);
    m_tabLabel->setGeometry(0, 38, 32, 14);
    m_tabLabel->setAlignment(Qt::AlignCenter);
    m_tabLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The animation resizes the content, not the panel. Each step calls onStretchWindow after the
    // new size is set, so that slot can read the content's width.
    m_sizeAnimation = new QPropertyAnimation(m_content, "size", this);
    m_sizeAnimation->setDuration(200);
    connect(m_sizeAnimation, &QPropertyAnimation::valueChanged, this, &CRealTimeVoiceWidget::onStretchWindow);
    m_stretchButton->hide();
    updateStretchBt();

    m_separator = new QLabel(m_content);
    m_separator->setGeometry(33, 5, 1, 60);
    m_separator->show();

    // Both calls use the children without null checks, so they must follow the creation of the
    // buttons, labels and separator.
    appThemeColorChanged();
    lessonStateChange();

    const UiMetrics& metrics = core()->uiMetrics;
    // With a screen height of 800 the top is 800 - 50 - 70 - 70 = 610, or 680 for a student.
    m_offset = QPoint(columnRight() - width(), metrics.screenHeight - 50 - height() - m_bottomMargin);
    placeAtOffset();
}

// An explicit delete also takes each tile out of m_content's children, so the child cleanup that
// follows does not reach it again.
CRealTimeVoiceWidget::~CRealTimeVoiceWidget()
{
    // The tiles go before the records they show.
    for (Voice& voice : m_voices)
        delete voice.item;
    m_voices.clear();
}

void CRealTimeVoiceWidget::placeAtOffset()
{
    if (!m_parentWindow)
        return;
    if (m_toolWindow)
        move(m_parentWindow->mapToGlobal(QPoint(0, 0)) + m_offset);
    else
        move(m_offset);
}

// Checked means retracted: the tab then shows its own icon, the dot and the caption in place of
// the expanded icon.
void CRealTimeVoiceWidget::updateStretchBt()
{
    const bool retracted = m_stretchButton->isChecked();
    m_retractedIcon->setVisible(retracted);
    m_greenDot->setVisible(retracted);
    m_tabLabel->setVisible(retracted);
    m_expandedIcon->setVisible(!retracted);
}

QList<QWidget*> CRealTimeVoiceWidget::headItems() const
{
    QList<QWidget*> items;
    for (const Voice& voice : m_voices)
        items.append(voice.item);
    return items;
}

// Returns -1 for a user without a tile. openRTVoice asks here before adding, which keeps one entry
// per user.
int CRealTimeVoiceWidget::indexOf(const QString& userId) const
{
    for (size_t i = 0; i < m_voices.size(); ++i) {
        if (m_voices[i].record && m_voices[i].record->userId == userId)
            return int(i);
    }
    return -1;
}

// Tiles start after the 34 px button strip, 60 px apart: three stand at 34, 94 and 154 in a width
// of 214. A single tile is moved to 69 in a width of 154, wider than the formula's 94.
void CRealTimeVoiceWidget::layoutStudentHeadItem()
{
    const int n = int(m_voices.size());
    if (n == 0) {
        m_expandedWidth = 34;
    } else {
        for (int i = 0; i < n; ++i) {
            m_voices[size_t(i)].item->move(34 + 60 * i, 0);
            m_voices[size_t(i)].item->show();
        }
        if (n == 1) {
            m_voices.front().item->move(69, 0);
            m_expandedWidth = 154;
        } else {
            m_expandedWidth = 34 + 60 * n;
        }
    }
    // Keeps the right edge on the column: a column ending at 1000 and a width of 214 give x = 786.
    m_offset.setX(columnRight() - m_expandedWidth);
    // While retracted, only the stored width and offset change, so the tab stays as it is; the
    // next click on the stretch button uses the new width.
    if (!m_stretchButton->isChecked()) {
        m_content->resize(m_expandedWidth, m_content->height());
        setFixedWidth(m_expandedWidth);
        placeAtOffset();
    }
    if (n == 0)
        hide();
}

// Looks at the allowed flag alone, while lessonStateChange also requires that the operation is not
// blocked. The starting values mean no permission if the call leaves them untouched.
bool CRealTimeVoiceWidget::mayOperate()
{
    bool allowed = false;
    bool blocked = true;
    core()->getOperationControl(YqGlobal::OperationGeneral, allowed, blocked);
    return allowed;
}

void CRealTimeVoiceWidget::openRTVoice(const QList<YqSimpleUserInfo>& users)
{
    RealTimeVoiceSeams& seams = RealTimeVoiceSeams::instance();
    QList<QString> ids;
    for (const YqSimpleUserInfo& user : users) {
        if (indexOf(user.userId) < 0) {
            Voice voice;
            // The record lives on the heap because the tile gets its address; growing or erasing
            // in m_voices moves the entries but not the records.
            voice.record = std::make_unique<YqUserInfo>();
            *voice.record = user;
            voice.record->online = true;
            voice.item = seams.createHeadItem ? seams.createHeadItem(voice.record.get(), m_studentList.data(), m_content) : nullptr;
            // An empty widget of the tile's size stands in when there is no hook or it returns
            // null, so layout and removal can use item without a check.
            if (!voice.item) {
                voice.item = new QWidget(m_content);
                voice.item->setFixedSize(60, 70);
            }
            voice.item->setStyleSheet(QStringLiteral("QWidget{background:transparent;}"));
            m_voices.push_back(std::move(voice));
        }
        ids.append(user.userId);
    }
    // One request covers the whole call, including users who already had a tile. Without the
    // permission the tiles still appear but no request goes out.
    if (!ids.isEmpty() && mayOperate())
        CSocketControl::instance()->mediaControlStudent(YqGlobal::MediaMicrophone, false, ids, -1);
    layoutStudentHeadItem();
}

void CRealTimeVoiceWidget::closeRTVoice(const QList<YqSimpleUserInfo>& users)
{
    for (const YqSimpleUserInfo& user : users) {
        // Looked up afresh for each user, since the erase below shifts the later entries. Unknown
        // users are skipped.
        const int index = indexOf(user.userId);
        if (index < 0)
            continue;
        // A user still on the table or wall loses the tile, but no microphone request is sent for
        // them.
        if (!user.onTableOrWall && mayOperate())
            CSocketControl::instance()->mediaControlStudent(YqGlobal::MediaMicrophone, true, {user.userId}, -1);
        Voice& voice = m_voices[size_t(index)];
        // The tile goes first, because the erase destroys the record it points to.
        delete voice.item;
        m_voices.erase(m_voices.begin() + index);
    }
    layoutStudentHeadItem();
}

// Empties the list without sending microphone requests, unlike closeRTVoice. Tiles are hidden at
// once and deleted from the event loop, so a tile whose handler led here is not destroyed under
// its own call.
void CRealTimeVoiceWidget::closeAllRTVoice()
{
    while (!m_voices.empty()) {
        Voice& voice = m_voices.back();
        // The tile goes later; it keeps the record until then.
        QWidget* item = voice.item;
        YqUserInfo* record = voice.record.release();
        item->hide();
        item->deleteLater();
        // QObject emits destroyed from its base destructor, after the tile's own destructor has
        // run, so the record is freed when the tile can no longer read it.
        connect(item, &QObject::destroyed, [record] { delete record; });
        m_voices.pop_back();
    }
    layoutStudentHeadItem();
}

void CRealTimeVoiceWidget::setAudioVolumeIndication(const QString& userId, int volume)
{
    RealTimeVoiceSeams& seams = RealTimeVoiceSeams::instance();
    if (!seams.setVolume)
        return;
    for (const Voice& voice : m_voices) {
        if (voice.record && voice.record->userId == userId)
            seams.setVolume(voice.item, volume);
    }
}

// Appends to the caller's list without clearing it. The video flag is cleared in the kept records
// too, not just in the copies.
void CRealTimeVoiceWidget::getLianMaiUserInfos(QList<YqUserInfo>& out)
{
    for (Voice& voice : m_voices) {
        if (!voice.record)
            continue;
        voice.record->onVideo = false;
        out.append(*voice.record);
    }
}

QWidget* CRealTimeVoiceWidget::getStudentHeadItemByUserId(const QString& userId) const
{
    const int index = indexOf(userId);
    return index < 0 ? nullptr : m_voices[size_t(index)].item;
}

bool CRealTimeVoiceWidget::isExpandView() const
{
    return !m_stretchButton->isChecked();
}

QRect CRealTimeVoiceWidget::getRetractGlobalRect() const
{
    return QRect(m_stretchButton->mapToGlobal(QPoint(0, 0)), m_stretchButton->size());
}

// The arguments are not needed, as placeAtOffset reads the parent's current position.
void CRealTimeVoiceWidget::onMainWindowPosChange(int, int)
{
    placeAtOffset();
}

// Asks the controller to close each user's voice; this method takes no tile out of the list
// itself.
void CRealTimeVoiceWidget::onCloseAllVoiceClicked()
{
    for (const Voice& voice : m_voices) {
        if (voice.record)
            CTableMicController::instance()->closeRTVoice(voice.record->userId);
    }
    track(QStringLiteral("groxiama"));
}

// The button has already toggled when clicked arrives, so isChecked gives the state to slide to.
// The panel itself takes the full width at once, and just the content inside it is animated.
void CRealTimeVoiceWidget::onBtStretchClicked()
{
    updateStretchBt();
    setFixedWidth(m_expandedWidth);
    // Starting from the current width lets a click in mid-slide reverse smoothly, and gives
    // onStretchWindow the base for its first step.
    m_lastContentWidth = m_content->width();
    m_sizeAnimation->stop();
    m_sizeAnimation->setStartValue(QSize(m_lastContentWidth, m_content->height()));
    if (m_stretchButton->isChecked()) {
        m_sizeAnimation->setEndValue(QSize(m_stretchButton->width(), m_content->height()));
        track(QStringLiteral("onlimare"));
    } else {
        m_sizeAnimation->setEndValue(QSize(m_expandedWidth, m_content->height()));
        track(QStringLiteral("oflimare"));
    }
    m_sizeAnimation->start();
}

void CRealTimeVoiceWidget::onStretchWindow()
{
    const int w = m_content->width();
    const QPoint at = m_toolWindow ? mapToGlobal(QPoint(0, 0)) : pos();
    // Moves right by what the content lost, so its right edge stands still: a step from 154 to 150
    // moves the panel 4 px right, and a full retraction to 32 moves it 122.
    move(at.x() + m_lastContentWidth - w, at.y());
    m_lastContentWidth = w;
}

void CRealTimeVoiceWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const QPoint global = event->globalPos();
        m_pressGlobalY = global.y();
        m_pressOffset = global - mapToGlobal(QPoint(0, 0));
        if (m_pressOffset.y() >= 0)
            m_dragging = true;
        event->accept();
    }
    QWidget::mousePressEvent(event);
}

void CRealTimeVoiceWidget::mouseMoveEvent(QMouseEvent* event)
{
    // Saved before the move, since moveEvent needs the old place to repaint what the panel
    // uncovers.
    m_lastParentPos = pos();
    if (m_dragging && (event->buttons() & Qt::LeftButton) && m_pressOffset.y() != -1 && m_parentWindow) {
        const UiMetrics& metrics = core()->uiMetrics;
        const QPoint parentTop = m_parentWindow->mapToGlobal(QPoint(0, 0));
        const QPoint g = mapToGlobal(QPoint(0, 0));
        // The drag is vertical only, so both limits keep the current x. With a side panel width of
        // 240 the highest top is 48 + 180 + 8 = 236 below the parent's top; the lower limit leaves
        // 50 px plus the bottom margin. QRect corners are inclusive, hence the - 1 terms.
        const int topLimit = 48 + metrics.sidePanelWidth * 3 / 4 + 8;
        const QRect limit(QPoint(g.x(), parentTop.y() + topLimit),
                          QPoint(g.x() + width() - 1, parentTop.y() + m_parentWindow->height() - 1 - 50 - m_bottomMargin));
        const QRect wanted(event->globalPos() - m_pressOffset, size());
        const QPoint target(g.x(), YavClientGlobal::getLimitMovePos(wanted, limit).y());
        // The panel follows from the first pixel, but hover tools are hidden only once the cursor
        // is more than 3 px above or below the press.
        if (qAbs(event->globalPos().y() - m_pressGlobalY) > 3 && m_studentList) {
            RealTimeVoiceSeams& seams = RealTimeVoiceSeams::instance();
            if (seams.hideHoverTools)
                seams.hideHoverTools(m_studentList);
        }
        // Storing the new height makes later calls of placeAtOffset keep the dragged place.
        m_offset.setY(target.y() - parentTop.y());
        move(m_toolWindow ? target : target - parentTop);
    }
    QWidget::mouseMoveEvent(event);
}

void CRealTimeVoiceWidget::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

void CRealTimeVoiceWidget::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // Repaints two rows at the old bottom edge: for a panel 70 px high that stood at y = 610, rows
    // 679 and 680. A tool window does not paint on its parent, so it is left out.
    if (!isWindow() && parentWidget())
        parentWidget()->update(QRect(QPoint(m_lastParentPos.x(), m_lastParentPos.y() + height() - 1),
                                     QPoint(m_lastParentPos.x() + width() - 1, m_lastParentPos.y() + height())));
}

void CRealTimeVoiceWidget::appThemeColorChanged()
{
    const AppTheme& theme = core()->appConfig.appTheme;
    m_content->setStyleSheet(QStringLiteral("QWidget#RealTimeVoiceContent{border-top-left-radius:4px;border-bottom-left-radius:4px;"
                                            "background-color:%1;}")
                                 .arg(theme.color2));
    RealTimeVoiceSeams& seams = RealTimeVoiceSeams::instance();
    // Tiles style themselves through the hook; without one they keep their look.
    if (seams.themeChanged) {
        for (const Voice& voice : m_voices)
            seams.themeChanged(voice.item);
    }
    m_separator->setStyleSheet(QStringLiteral("QLabel{background-color:%1;}").arg(theme.textColor4));
    const QString icon = QStringLiteral("QLabel{color:%1;background:transparent;}").arg(theme.textColor1);
    m_expandedIcon->setStyleSheet(icon);
    m_retractedIcon->setStyleSheet(icon);
    m_tabLabel->setStyleSheet(QStringLiteral("QLabel{font-size:10px;color:%1;background:transparent;}").arg(theme.textColor2));
}

// Someone other than a student, with the general operation allowed and not blocked, gets the
// close-all button; everyone else gets the stretch button. The starting values give the stretch
// button if the query sets nothing.
void CRealTimeVoiceWidget::lessonStateChange()
{
    bool holder = false;
    if (!core()->isSelfStudent()) {
        bool allowed = false;
        bool blocked = true;
        core()->getOperationControl(YqGlobal::OperationGeneral, allowed, blocked);
        holder = allowed && !blocked;
    }
    m_stretchButton->setVisible(!holder);
    m_closeAllButton->setVisible(holder);
}
