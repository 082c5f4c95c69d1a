/*
 * Builds the countdown panel and runs its one-second count. The time lives only in the digits of
 * the TimerTool: onTimeOut reads it, takes one off and writes it back, and sigTimeChanged then
 * recolours the digits. updateUiStyle ties the visible button page to whether the digits can be
 * edited. The start, continue and pause slots change the panel through continueTimer or
 * pauseTimer, which send nothing themselves, and then pass the time to the sync control if one is
 * set. The set duration and the panel's position are kept by CTimerManager.
 */
#include "CTimerWidget.h"

#include "ActivitiesResources.h"
#include "CRequestGuard.h"
#include "CSyncTimerControl.h"
#include "CTimerManager.h"
#include "CYqYavCore.h"
#include "IconGlyph.h"
#include "TimerTool.h"
#include "WidgetFont.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaPlayer>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

// onTimerValueChanged gives the digits this same red from its own copy of the numbers.
const char kRed[] = "rgb(239,76,79)";
const char kGrey[] = "rgb(106,106,106)";

// The new row belongs to the parent layout, so rows appear from top to bottom in the order of the
// calls.
QHBoxLayout* row(QVBoxLayout* parent, int left, int top, int right, int bottom)
{
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(left, top, right, bottom);
    layout->setSpacing(0);
    parent->addLayout(layout);
    return layout;
}

} // namespace

CTimerWidget::CTimerWidget(QWidget* parent)
    : QWidget(parent)
{
    initActivitiesResources();
    // Qt::Tool makes the panel a window of its own although it has a parent. macOS would hide such
    // a window when the application loses focus, hence the second attribute; the translucent
    // background keeps the corners outside the rounded shape from being painted.
    if (CYqYavCore::instance()->isUseCefSelfRendering()) {
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        setAttribute(Qt::WA_MacAlwaysShowToolWindow);
        setAttribute(Qt::WA_TranslucentBackground);
    }
    // An accepted close() also deletes the panel, which is what empties the QPointer in
    // CTimerManager.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("CTimerWidget"));
    // The separator (1), the editor row (28 + 106 + 28) and the button row (44 + 20) need 227 of
    // the 276 pixels, which leaves 49 for the title row. A taller button or editor must be paid
    // for here.
    setFixedSize(250, 276);

    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(10);
    shadow->setColor(QColor(QStringLiteral("#323232")));
    shadow->setOffset(0, 0);
    setGraphicsEffect(shadow);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);

    QHBoxLayout* title = row(main, 20, 10, 20, 10);
    auto* titleLabel = new QLabel(tr("timer"), this);
    titleLabel->setObjectName(QStringLiteral("title_label"));
    auto* closeButton = new QPushButton(QString(QChar(0xE70C)), this);
    closeButton->setObjectName(QStringLiteral("close_button"));
    closeButton->setFlat(true);
    IconGlyph::apply(closeButton, 16);
    closeButton->setFocusPolicy(Qt::NoFocus);
    closeButton->setCursor(Qt::PointingHandCursor);
    title->addWidget(titleLabel, 0, Qt::AlignLeft | Qt::AlignVCenter);
    title->addStretch();
    title->addWidget(closeButton);

    auto* separator = new QLabel(this);
    separator->setObjectName(QStringLiteral("separator_label"));
    separator->setFixedHeight(1);
    main->addWidget(separator);

    QHBoxLayout* editorRow = row(main, 20, 28, 20, 28);
    m_timerTool = new TimerTool(this);
    m_timerTool->setFixedHeight(106);
    editorRow->addWidget(m_timerTool, 0, Qt::AlignCenter);

    QHBoxLayout* pageRow = row(main, 20, 0, 20, 20);
    m_pages = new QStackedWidget(this);
    pageRow->addWidget(m_pages);
    // Adds one page with its buttons centred between two stretches. Two 90 pixel buttons and the
    // gap of 10 take 190 of the 210 pixels left between the side margins.
    const auto page = [this](std::initializer_list<QPushButton*> buttons) {
        auto* widget = new QWidget(m_pages);
        auto* layout = new QHBoxLayout(widget);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(10);
        layout->addStretch();
        for (QPushButton* button : buttons) {
            // makeButton creates the buttons as children of the panel. Moving them to the page
            // lets the stacked widget show and hide them with it.
            button->setParent(widget);
            layout->addWidget(button);
        }
        layout->addStretch();
        m_pages->addWidget(widget);
    };
    QPushButton* start = makeButton(QStringLiteral("start_button"), tr("start time"), 110, kRed);
    QPushButton* continueCancel = makeButton(QStringLiteral("continue_cancel_button"), tr("cancel"), 90, kGrey);
    QPushButton* continueButton = makeButton(QStringLiteral("continue_button"), tr("continue"), 90, kRed);
    QPushButton* pauseCancel = makeButton(QStringLiteral("pause_cancel_button"), tr("cancel"), 90, kGrey);
    QPushButton* pause = makeButton(QStringLiteral("pause_button"), tr("pause"), 90, kGrey);
    QPushButton* restart = makeButton(QStringLiteral("restart_button"), tr("restart"), 90, kRed);
    // The order of these four calls must match TimerUiStyle, because updateUiStyle uses the enum
    // value as the page index: 0 start, 1 cancel and continue, 2 cancel and pause, 3 restart.
    page({start});
    page({continueCancel, continueButton});
    page({pauseCancel, pause});
    page({restart});

    // The CTimerWidget rule also matches classes derived from it. Its background appears only
    // because paintEvent draws the style's widget primitive.
    setStyleSheet(QStringLiteral("CTimerWidget{background:rgb(69,69,69);border-radius:8px;}"
                                 "QLabel#title_label{font-size:16px;color:rgb(255,255,255);background:transparent;}"
                                 "QPushButton#close_button{border:none;background:transparent;color:rgba(255,255,255,0.6);}"
                                 "QLabel#separator_label{background:rgba(255,255,255,0.1);}"
                                 "QStackedWidget{background:transparent;}"));

    m_clock.setInterval(1000);
    m_clock.setSingleShot(false);
    // The pages swap in one spot: a press holds every page's buttons until the room answers it.
    new CRequestGuard({start, continueCancel, continueButton, pauseCancel, pause, restart}, this);
    connect(closeButton, &QPushButton::clicked, this, &CTimerWidget::onCloseButtonClick);
    connect(start, &QPushButton::clicked, this, &CTimerWidget::onStartButtonClick);
    connect(continueButton, &QPushButton::clicked, this, &CTimerWidget::onContinueButtonClick);
    connect(pause, &QPushButton::clicked, this, &CTimerWidget::onPauseButtonClick);
    connect(restart, &QPushButton::clicked, this, &CTimerWidget::onRestartButtonClick);
    connect(continueCancel, &QPushButton::clicked, this, &CTimerWidget::onContinueCancelButtonClick);
    connect(pauseCancel, &QPushButton::clicked, this, &CTimerWidget::onPauseCancelButtonClick);
    connect(&m_clock, &QTimer::timeout, this, &CTimerWidget::onTimeOut);
    connect(m_timerTool, &TimerTool::sigTimeChanged, this, &CTimerWidget::onTimerValueChanged);

    updateUiStyle(Setting);
    // This comes after the sigTimeChanged connection, so the digits also get their first colour
    // here.
    m_timerTool->setTime(CTimerManager::instance()->settingDuration());
}

CTimerWidget::~CTimerWidget() = default;

// The radius of 22 is half the height of 44, which makes the ends of the button round. Without a
// focus policy, a click leaves the keyboard focus where it was.
QPushButton* CTimerWidget::makeButton(const QString& objectName, const QString& text, int width, const char* colour)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(objectName);
    button->setStyleSheet(QStringLiteral("QPushButton{border:none;border-radius:22px;background:%1;color:white;font-size:16px;}")
                              .arg(QLatin1String(colour)));
    button->setFixedSize(width, 44);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void CTimerWidget::setTime(int seconds)
{
    m_timerTool->setTime(seconds);
}

int CTimerWidget::time() const
{
    return m_timerTool->time();
}

int CTimerWidget::uiStyle() const
{
    return m_pages->currentIndex();
}

// Takes ownership of the control and deletes the previous one. With nullptr the panel goes on
// alone.
void CTimerWidget::setSyncTimerControl(CSyncTimerControl* control)
{
    // Resetting a unique_ptr to the pointer it already holds would delete the object and keep a
    // dangling pointer.
    if (control != m_syncControl.get())
        m_syncControl.reset(control);
}

// Serves a first start as well as a continue. Calling it while the clock runs starts the current
// second afresh.
void CTimerWidget::continueTimer()
{
    updateUiStyle(Running);
    m_clock.start();
}

// The part of a second already elapsed is not kept: after a continue, a full second passes before
// the next step.
void CTimerWidget::pauseTimer()
{
    updateUiStyle(Paused);
    m_clock.stop();
}

// Closes without telling the room, unlike onCloseButtonClick.
void CTimerWidget::closeTimer()
{
    m_clock.stop();
    close();
}

void CTimerWidget::updateUiStyle(int style)
{
    // A value outside 0 to 3 is ignored, so the page and the read-only state change together or
    // not at all.
    if (style < Setting || style > Completed)
        return;
    m_timerTool->setReadOnly(style != Setting);
    m_pages->setCurrentIndex(style);
}

// Brings back the duration held by the manager, not the time that was left. It does not stop the
// clock, so a caller with a running count has to do that first.
void CTimerWidget::backToSetting()
{
    updateUiStyle(Setting);
    m_timerTool->setTime(CTimerManager::instance()->settingDuration());
}

void CTimerWidget::onCloseButtonClick()
{
    m_clock.stop();
    // The message goes out before close(), while the panel and its control surely still exist.
    if (m_syncControl)
        m_syncControl->syncTimerClose();
    close();
}

void CTimerWidget::onStartButtonClick()
{
    continueTimer();
    if (m_syncControl)
        m_syncControl->syncTimerBegin(time());
}

void CTimerWidget::onContinueButtonClick()
{
    continueTimer();
    if (m_syncControl)
        m_syncControl->syncTimerContinue(time());
}

void CTimerWidget::onPauseButtonClick()
{
    pauseTimer();
    if (m_syncControl)
        m_syncControl->syncTimerPause(time());
}

// Changes only this panel. The room hears of the new run when onStartButtonClick sends
// syncTimerBegin.
void CTimerWidget::onRestartButtonClick()
{
    backToSetting();
}

// Sends the same message as the close button, but this slot leaves the panel open on the setting
// page.
void CTimerWidget::onContinueCancelButtonClick()
{
    m_clock.stop();
    backToSetting();
    if (m_syncControl)
        m_syncControl->syncTimerClose();
}

void CTimerWidget::onPauseCancelButtonClick()
{
    onContinueCancelButtonClick();
}

void CTimerWidget::onTimerComplete()
{
    m_clock.stop();
    updateUiStyle(Completed);
    // The player is made at the first completion and reused, so a panel that never completes loads
    // no sound.
    if (!m_player) {
        m_player = new QMediaPlayer(this);
        m_player->setMedia(QUrl(QStringLiteral("qrc:/res/audio/timerding.mp3")));
    }
    // stop() rewinds, so a second completion plays the sound from its beginning even if the first
    // is still playing.
    m_player->stop();
    m_player->play();
    ++m_soundsPlayed;
}

// In the recording room, a tick at 00:01 stops the clock and shows the completed page, and the
// line after it still brings the digits to 00:00. Elsewhere the panel does not complete by itself:
// the clock keeps ticking, setTime clamps -1 to 0, and the display stays at 00:00 until
// onTimerComplete or another call changes the state.
void CTimerWidget::onTimeOut()
{
    const int t = time();
    if (t <= 1 && CYqYavCore::instance()->isRECRoom())
        onTimerComplete();
    setTime(t - 1);
}

void CTimerWidget::onTimerValueChanged()
{
    // Six seconds are still white; the digits turn red from five down. This also applies while the
    // teacher is editing.
    m_timerTool->setTextColor(time() < 6 ? QColor(239, 76, 79) : QColor(255, 255, 255));
}

// A plain QWidget subclass does not paint its style sheet background by itself, so the primitive
// is drawn here.
void CTimerWidget::paintEvent(QPaintEvent* event)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}

void CTimerWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    // The mask cuts the widget to the same radius of 8 that the style sheet uses, so the two have
    // to change together.
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void CTimerWidget::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // Runs for moves made by code as well as by dragging. The position is mapped to global
    // coordinates because pos() of a child widget is relative to its parent.
    CTimerManager::instance()->updateTimerGlobalPos(mapToGlobal(QPoint(0, 0)));
}
