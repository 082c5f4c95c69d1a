/*
 * Builds a translucent frameless tool window with a row of three buttons, a hideable alert line
 * and a live preview, and keeps that preview lying exactly over an empty placeholder frame in the
 * layout. The constructor makes the children once, sizes the preview from the primary screen and
 * chains the button clicks to the widget's own signals. After that, showing, moving or hiding the
 * bar, or moving the frame inside it, drives the preview window to match. A renderer asks for the
 * display's window id and size through the two getters.
 */
#include "CRECOperatorWidget.h"

#include "CRECIconButton.h"
#include "DisplayWidget.h"
#include "OutsideClose.h"
#include "RecRoomResources.h"
#include "YavClientGlobal.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// Also the width of the button row, the alert and the two labels, so changing it resizes the whole
// bar.
const int kPreviewWidth = 318;
// Equals the result for a 1920x1080 screen: 1080 * 318 / 1920 = 178 after rounding down.
const int kNoScreenPreviewHeight = 178;
const char* kButtonTail = "QPushButton:hover{background-color:#5C5C5C;}QPushButton:pressed{background-color:#292929;}";
}

// Multiplies before dividing, because the integer quotient of height by width would be 0 on a
// landscape screen. A 1440x900 screen gives 900 * 318 / 1440 = 198, the fraction dropped.
int CRECOperatorWidget::previewHeightFor(const QSize& screenSize)
{
    // Keeps a zero width out of the division. A default QSize is -1 by -1, so the constructor's
    // "no screen" case ends here too.
    if (screenSize.width() <= 0 || screenSize.height() <= 0)
        return kNoScreenPreviewHeight;
    return screenSize.height() * kPreviewWidth / screenSize.width();
}

CRECOperatorWidget::CRECOperatorWidget(QWidget* parent)
    : QWidget(parent)
{
    // Has to run before the buttons load their ":res" icons further down.
    initRecRoomResources();
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    // macOS hides tool windows when the application loses focus; this keeps the bar up while the
    // user works in another one.
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    setAttribute(Qt::WA_TranslucentBackground);
    // The bar and its preview have no close; the recording room decides when they go.
    OutsideClose::refuse(this);

    // Read once: a later change of resolution or of primary screen doesn't resize the preview.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int previewHeight = previewHeightFor(screen ? screen->size() : QSize());

    m_buttonBar = new QWidget(this);
    m_buttonBar->setFixedWidth(kPreviewWidth);
    auto* buttons = new QHBoxLayout(m_buttonBar);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(1);
    // Buttons stand from left to right in the order of the calls, which the rounded corners in the
    // style sheets below rely on. Their parent is the bar, so disabling the bar disables them as
    // well.
    auto makeButton = [this, buttons](const QString& icon, const QString& text) {
        auto* button = new CRECIconButton(m_buttonBar);
        button->setFixedHeight(41);
        button->setIconAndText(icon, text, 12, 500);
        buttons->addWidget(button);
        return button;
    };
    m_pauseButton = makeButton(QStringLiteral(":res/images/studyroom/rec_operate_pause.png"), QStringLiteral("暂停录制"));
    m_finishButton = makeButton(QStringLiteral(":res/images/studyroom/rec_operate_finish.png"), QStringLiteral("结束录制"));
    m_restartButton = makeButton(QStringLiteral(":res/images/studyroom/rec_operate_restart.png"), QStringLiteral("重新开始"));
    connect(m_pauseButton, &QPushButton::clicked, this, &CRECOperatorWidget::sigPauseREC);
    connect(m_finishButton, &QPushButton::clicked, this, &CRECOperatorWidget::sigStopREC);
    connect(m_restartButton, &QPushButton::clicked, this, &CRECOperatorWidget::sigRestartREC);

    m_alertLabel = new QLabel(this);
    m_alertLabel->setFixedSize(kPreviewWidth, 52);
    m_alertLabel->setWordWrap(true);
    m_alertLabel->setContentsMargins(15, 0, 15, 0);
    m_alertLabel->setAlignment(Qt::AlignCenter);
    // Hidden at first, and a hidden widget takes no room in the layout; setRECAlertVisible brings
    // it in.
    m_alertLabel->hide();

    m_previewTitleLabel = new QLabel(QStringLiteral("实时预览区"), this);
    m_previewTitleLabel->setFixedSize(kPreviewWidth, 20);
    m_previewTitleLabel->setAlignment(Qt::AlignCenter);
    m_previewTipLabel = new QLabel(QStringLiteral("如实时预览未显示画面，请重新开始录制或退出后重试"), this);
    m_previewTipLabel->setFixedSize(kPreviewWidth, 17);
    m_previewTipLabel->setAlignment(Qt::AlignCenter);

    m_previewFrame = new QWidget(this);
    // Two pixels more each way leave a one pixel border round the picture: 318 by 178 needs a
    // frame of 320 by 180.
    m_previewFrame->setFixedSize(kPreviewWidth + 2, previewHeight + 2);
    auto* shadow = new QGraphicsDropShadowEffect(m_previewFrame);
    shadow->setOffset(0, 0);
    shadow->setColor(QColor(0, 0, 0, 51));
    shadow->setBlurRadius(30);
    m_previewFrame->setGraphicsEffect(shadow);
    // The frame can move within the bar while the bar itself stays put, which moveEvent doesn't
    // see.
    m_previewFrame->installEventFilter(this);

    // The window flags make this a top-level window although it has a parent; the parent still
    // owns it and deletes it with the bar.
    m_previewWindow = new QWidget(this, Qt::Tool | Qt::FramelessWindowHint);
    m_previewWindow->setFixedSize(m_previewFrame->size());
    m_previewWindow->installEventFilter(this);
    OutsideClose::refuse(m_previewWindow);
    m_previewWindow->hide();
    m_display = new DisplayWidget(m_previewWindow);
    // The offset of 1 keeps the native picture off the window's border.
    m_display->setGeometry(1, 1, kPreviewWidth, previewHeight);
    m_display->show();

    auto* bottom = new QVBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 12);
    bottom->setSpacing(0);
    bottom->addWidget(m_previewTitleLabel, 0, Qt::AlignHCenter);
    bottom->addSpacing(2);
    bottom->addWidget(m_previewTipLabel, 0, Qt::AlignHCenter);
    bottom->addSpacing(10);
    bottom->addWidget(m_previewFrame, 0, Qt::AlignHCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 7, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_buttonBar, 0, Qt::AlignHCenter);
    layout->addSpacing(12);
    layout->addWidget(m_alertLabel, 0, Qt::AlignHCenter);
    // Takes up the spare height, so the preview block stays at the bottom.
    layout->addStretch();
    layout->addLayout(bottom);

    // This rule also reaches the buttons inside the bar, so each button's own sheet first resets
    // the radius to 0 and then rounds just the outer corners of the row.
    m_buttonBar->setStyleSheet(QStringLiteral("QWidget{background-color:#505050;border-radius:4px;}"));
    m_pauseButton->setStyleSheet(QStringLiteral("QPushButton{border-radius:0px;border-top-left-radius:4px;"
                                                "border-bottom-left-radius:4px;}")
                                 + QLatin1String(kButtonTail));
    m_finishButton->setStyleSheet(QStringLiteral("QPushButton{border-radius:0px;}") + QLatin1String(kButtonTail));
    m_restartButton->setStyleSheet(QStringLiteral("QPushButton{border-radius:0px;border-top-right-radius:4px;"
                                                  "border-bottom-right-radius:4px;}")
                                   + QLatin1String(kButtonTail));
    m_alertLabel->setStyleSheet(QStringLiteral(
        "QLabel{background:rgba(65,173,255,0.7);border-radius:4px;font-size:12px;color:#FFFFFF;}"));
    m_previewTitleLabel->setStyleSheet(QStringLiteral(
        "QLabel{background:transparent;border:none;font-size:14px;font-weight:500;color:#FFFFFF;}"));
    m_previewTipLabel->setStyleSheet(QStringLiteral(
        "QLabel{background:transparent;border:none;font-size:12px;color:rgba(255,255,255,0.5);}"));
    m_previewWindow->setStyleSheet(QStringLiteral(
        "QWidget{background-color:#282828;border:1px solid rgba(255,255,255,0.1);}"));
}

void CRECOperatorWidget::setRECAlertVisible(bool visible)
{
    m_alertLabel->setVisible(visible);
}

void CRECOperatorWidget::setRECAlertText(const QString& text)
{
    m_alertLabel->setText(text);
}

void CRECOperatorWidget::setOperatorButtonsEnable(bool enable)
{
    // A disabled parent blocks input to its three buttons; the opacity only makes that visible.
    m_buttonBar->setEnabled(enable);
    YavClientGlobal::setWidgetOpacity(m_buttonBar, enable ? 1.0f : 0.3f);
}

quint64 CRECOperatorWidget::getPreviewWndId() const
{
    return static_cast<quint64>(m_display->winId());
}

void CRECOperatorWidget::getPreviewSize(int& width, int& height) const
{
    // Gives the size of the picture without the border, in Qt's logical pixels.
    width = m_display->width();
    height = m_display->height();
}

void CRECOperatorWidget::placePreviewWindow()
{
    // A top-level window is positioned in screen coordinates, while the frame's own position is
    // relative to the bar.
    m_previewWindow->move(m_previewFrame->mapToGlobal(QPoint(0, 0)));
}

void CRECOperatorWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Placed before it is shown, so that it doesn't appear at its old position first.
    placePreviewWindow();
    m_previewWindow->show();
}

// The preview is a window of its own: Qt leaves it up when the bar hides.
void CRECOperatorWidget::hideEvent(QHideEvent* event)
{
    m_previewWindow->hide();
    QWidget::hideEvent(event);
}

// The frame keeps its place inside the bar when the bar moves: follow the bar too.
void CRECOperatorWidget::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    placePreviewWindow();
}

// Returning true ends the delivery of activation changes to the preview window. Moves of the frame
// are only observed and still reach the frame.
bool CRECOperatorWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_previewFrame && event->type() == QEvent::Move)
        placePreviewWindow();
    else if (watched == m_previewWindow
             && (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate))
        return true;
    return QWidget::eventFilter(watched, event);
}
