/*
 * Runs the device check window, either through a queue of detections or one at a time by hand.
 * onDeviceBtClicked() switches to a detection, prepares its panel and starts it in the engine. Its
 * end comes from the engine or from the user's two verdict buttons, and both lead to
 * onDetectionFinished(), which shows the item's result by hand, or takes the next from
 * detectionQueue and finally builds the summary. Verdicts are kept in the engine. closeCheck()
 * deletes it, so handlers test m_engine before use.
 */
#include "CDeviceDetectWidget.h"

#include "CCommonComboBox.h"
#include "CDeviceDetectButton.h"
#include "CDrawingBoardWidget.h"
#include "CMaskWidget.h"
#include "CRequestGuard.h"
#include "CSpeakerSlider.h"
#include "CTipsWidget.h"
#include "DeviceCheckStyle.h"
#include "OutsideClose.h"
#include "OpenBox.h"
#include "CYqAgoraControl.h"
#include "CYqYavCore.h"
#include "YqTrackAgent.h"

#include <QDateTime>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMovie>
#include <QPushButton>
#include <QRect>
#include <QSettings>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const char kTrackCode[] = "0090";
const char kMovie[] = ":res1/images1/devicedetect/movie.apng";
const char kPassMark[] = ":res1/images1/devicedetect/detect_pass.png";
const char kErrorMark[] = ":res1/images1/devicedetect/detect_error.png";

const char kTitleStyle[] = "QLabel{font-size: 30px;font-weight: 600;color: #333333;}";
const char kSubtitleStyle[] = "QLabel{font-size: 16px;font-weight: 400;color: #666666;}";
const char kCaptionStyle[] = "QLabel{font-size: 12px;font-weight: 400;color: #979797;}";
const char kOutlineStyle[] = "QPushButton{border: 1px solid #FEB8B9;border-radius: 4px;font-size: 14px;font-weight: 400;color: #EF4C4F;}";
const char kLinkStyle[] = "QPushButton{border: 0px solid #FEB8B9;font-size: 12px;font-weight: 400;color: #6FB2FF;}";
const char kBarOff[] = "QLabel{border-radius:2px;background-color:#D8D8D8;}";
const char kBarOn[] = "QLabel{border-radius:2px;background-color:#EF4C4F;}";

const char kScrollStyle[] =
    "QScrollBar:vertical{width:4px;background:transparent;margin:0px;}"
    "QScrollBar::handle:vertical{background:#DCDCDC;border-radius:2px;min-height:50px;max-height:50px;}"
    "QScrollBar::handle:vertical:hover{background:#D0D0D0;}"
    "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}"
    "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent;}";

// At 10 pixels a step and 4 pixels a bar, the last bar ends at 20 * 10 + 4 = 204, the width of the
// strip.
constexpr int kVolumeBars = 21;
// Where the detection and item result pages sit in the right panel.
const QRect kPageBox(283, 100, 290, 280);

QPushButton* flatButton(const QString& text, const QString& style, QWidget* parent, const QString& name)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(style);
    return button;
}

// Empty `well` and `problem` texts belong to the detections that have no panel and so show no
// verdict buttons.
struct PageTexts {
    const char* title;
    const char* subtitle;
    const char* well;
    const char* problem;
};

// Indexed by DetectionType, so the order of the rows must follow the enum.
const PageTexts kPages[] = {
    {"设备性能检测", "玩命检测中...", "", ""},
    {"麦克风检测", "正在收音，你能看到音波变动吗？", "能看到", "看不到"},
    {"扬声器检测", "正在播放音乐，你能听到声音吗？", "听得到", "听不到"},
    {"摄像头检测", "能看到下方画面吗？", "看得到", "看不到"},
    {"手写板检测", "1.用手写笔点击按钮试试，是否正常？", "正常", "不正常"},
    {"网络环境检测", "玩命检测中...", "", ""},
};

// The item result texts of the user-judged devices: well title, failure title, failure subtitle.
const char* const kDeviceResults[][3] = {
    {"", "", ""},
    {"麦克风工作正常", "麦克风检测异常", "麦克风设备异常"},
    {"扬声器工作正常", "扬声器检测异常", "扬声器设备异常"},
    {"摄像头工作正常", "摄像头检测异常", "摄像头设备异常"},
    {"手写板工作正常", "手写板检测异常", "手写板设备异常"},
};

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

QWidget* CDeviceDetectWidget::create(bool bAutoDetection, bool bDovivavg, QWidget* opener)
{
    // The window hangs under a mask and deletes itself on close, so the pointer must not be used
    // after that.
    return new CDeviceDetectWidget(bAutoDetection, bDovivavg, opener);
}

CDeviceDetectWidget::CDeviceDetectWidget(bool bAutoDetection_, bool bDovivavg_, QWidget* parent)
    : QWidget(new CMaskWidget(parent, 0))
    , bAutoDetection(bAutoDetection_)
    , bDovivavg(bDovivavg_)
{
    DeviceCheckStyle::registerResources();
    // Both types travel through the queued connections below, and Qt can copy queued arguments
    // only when their types are registered.
    qRegisterMetaType<DetectionType>("DetectionType");
    qRegisterMetaType<DetectionResult>("DetectionResult");
    setObjectName(QStringLiteral("CDeviceDetectWidget"));
    m_stepGuard = new CRequestGuard(this);
    if (bAutoDetection) {
        YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("stu_pre_class_detect_enter"),
                                                           QLatin1String(kTrackCode));
        // Filled before the last line of the constructor, which takes the first detection from it.
        detectionQueue = fullQueue();
    }

    m_engine = new CProClassDetection(bAutoDetection, bDovivavg, this);
    // Queued, so the handlers run from the event loop and not inside the engine's own emission:
    // they may start another detection or delete the engine. By then the constructor has built the
    // widgets they touch.
    connect(m_engine, &CProClassDetection::sigInitFinished, this, &CDeviceDetectWidget::onDetectionInitFinished,
            Qt::QueuedConnection);
    connect(m_engine, &CProClassDetection::sigDetectionFinished, this, &CDeviceDetectWidget::onDetectionFinished,
            Qt::QueuedConnection);
    connect(m_engine, &CProClassDetection::sigMicVolume, this, &CDeviceDetectWidget::onMicVolume);
    connect(m_engine, &CProClassDetection::sigCamareImage, this, &CDeviceDetectWidget::onCamareImage);

    setFixedSize(760, 480);
    // With the Tool flag this is a window of its own although it has a parent.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    if (auto* mask = qobject_cast<CMaskWidget*>(parentWidget()))
        mask->installWidget(this);

    m_mainWidget = new QWidget(this);
    m_mainWidget->setObjectName(QStringLiteral("mainWidget"));
    m_mainWidget->setAttribute(Qt::WA_StyledBackground);
    m_mainWidget->setGeometry(0, 0, 760, 480);
    m_mainWidget->setStyleSheet(QStringLiteral("QWidget#mainWidget{border-radius: 10px;background: #FFFFFF;}"));

    m_buttons = new CDeviceDetectButtonGroup(bAutoDetection, m_mainWidget);
    m_buttons->setObjectName(QStringLiteral("detectButtons"));
    // The column takes 180 pixels and the right side 580, together the 760 of the window. The
    // summary container covers both.
    m_buttons->setGeometry(0, 0, 180, 480);
    connect(m_buttons, &CDeviceDetectButtonGroup::sigDeviceBtClicked, this, &CDeviceDetectWidget::onDeviceBtClicked);

    m_rightWidget = new QWidget(m_mainWidget);
    m_rightWidget->setObjectName(QStringLiteral("rightWidget"));
    m_rightWidget->setGeometry(180, 0, 580, 480);

    m_summaryContainer = new QWidget(m_mainWidget);
    m_summaryContainer->setObjectName(QStringLiteral("summaryContainer"));
    m_summaryContainer->setAttribute(Qt::WA_StyledBackground);
    m_summaryContainer->setStyleSheet(QStringLiteral("QWidget#summaryContainer{border-radius: 10px;background: #FFFFFF;}"));
    m_summaryContainer->setGeometry(0, 0, 760, 480);
    m_summaryContainer->hide();

    m_closeButton = DeviceCheckStyle::closeButton(m_mainWidget, QStringLiteral("closeButton"));
    m_closeButton->setGeometry(728, 16, 16, 16);
    m_closeButton->setStyleSheet(QStringLiteral("QPushButton{border:0px;color:#999999;background:transparent;}"));
    connect(m_closeButton, &QPushButton::clicked, this, &CDeviceDetectWidget::closeCheck);
    // Every way out goes through the close signal: a close from outside is the close button.
    OutsideClose::pressButton(this, {m_closeButton});

    m_animation = new QLabel(m_rightWidget);
    m_animation->setObjectName(QStringLiteral("detectAnimation"));
    m_animation->setGeometry(24, 130, 240, 240);
    m_movie = new QMovie(QLatin1String(kMovie), "apng", this);
    m_movie->setScaledSize(QSize(240, 240));
    m_animation->setMovie(m_movie);
    m_movie->start();

    m_devicePicture = new QLabel(m_rightWidget);
    m_devicePicture->setObjectName(QStringLiteral("devicePicture"));
    // Centred in width on the animation: 64 + 80 and 24 + 120 both give 144.
    m_devicePicture->setGeometry(64, 158, 160, 160);
    m_devicePicture->setStyleSheet(QStringLiteral(
        "QLabel{background:transparent;border-image:url(:res1/images1/devicedetect/device_performance.png);}"));
    m_summaryContainer->raise();
    // Raised after the summary container, which covers the whole window and would otherwise lie
    // over the button.
    m_closeButton->raise();

    createDetectionWidget();
    // Used as a start signal: ResultNone sets no mark. In the automatic check this takes the first
    // detection from the queue; opened by hand it returns at once, and onDetectionInitFinished()
    // opens the first page.
    onDetectionFinished(DetectionPerformance, ResultNone);
}

CDeviceDetectWidget::~CDeviceDetectWidget()
{
    // Deleted here and not left to the base class, so the engine goes while the members of this
    // window still exist.
    delete m_engine;
    m_engine = nullptr;
}

void CDeviceDetectWidget::showEvent(QShowEvent* event)
{
    // Centred over the window the mask covers.
    if (QWidget* mask = parentWidget()) {
        // Example: over a mask at x = 100 that is 1000 wide, the window of 760 goes to 100 + (1000
        // - 760) / 2 = 220.
        const QRect area = mask->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    qInfo() << "device check: shown at" << geometry() << (bAutoDetection ? "automatic" : "by hand");
    QWidget::showEvent(event);
}

QList<DetectionType> CDeviceDetectWidget::fullQueue() const
{
    // The order in which the automatic check runs, and also the order of the summary's rows: six
    // detections for a teacher, otherwise five without the tablet.
    QList<DetectionType> queue{DetectionPerformance, DetectionMic, DetectionLoudspeaker, DetectionCamera};
    if (CYqYavCore::instance()->isSelfTeacher())
        queue << DetectionHandwriting;
    queue << DetectionNetwork;
    return queue;
}

void CDeviceDetectWidget::quitDetection()
{
    closeCheck();
}

void CDeviceDetectWidget::closeCheck()
{
    // The timer is stopped first, so no further tick can come and close again. The window is not
    // closed here: that is left to whoever receives the signal. With the engine gone, results
    // still queued are dropped by the null tests in the handlers.
    if (m_countdownTimer)
        m_countdownTimer->stop();
    delete m_engine;
    m_engine = nullptr;
    emit sigCloseDeviceDetect();
}

QLabel* CDeviceDetectWidget::caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QLatin1String(kCaptionStyle));
    return label;
}

QVBoxLayout* CDeviceDetectWidget::createPage(const QString& name, QWidget*& page, QLabel*& title, QLabel*& subtitle)
{
    // Names: "detectionPage", "detectionTitle"; "itemResultPage", "itemTitle".
    const QString prefix = name == QLatin1String("itemResult") ? QStringLiteral("item") : name;
    // `page`, `title` and `subtitle` are references to the caller's member pointers and are set
    // here. The layout is returned with a stretch on top; the caller adds its own widgets and a
    // closing stretch, which centres the content.
    page = new QWidget(m_rightWidget);
    page->setObjectName(name + QStringLiteral("Page"));
    page->setGeometry(kPageBox);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(15);
    layout->addStretch();
    title = new QLabel(page);
    title->setObjectName(prefix + QStringLiteral("Title"));
    title->setFixedHeight(35);
    title->setStyleSheet(QLatin1String(kTitleStyle));
    layout->addWidget(title);
    subtitle = new QLabel(page);
    subtitle->setObjectName(prefix + QStringLiteral("Subtitle"));
    subtitle->setFixedHeight(20);
    subtitle->setStyleSheet(QLatin1String(kSubtitleStyle));
    layout->addWidget(subtitle);
    return layout;
}

void CDeviceDetectWidget::createDetectionWidget()
{
    // Each panel builder calls this first, so the page is built once, whichever detection comes
    // first.
    if (m_detectionPage)
        return;
    QVBoxLayout* layout = createPage(QStringLiteral("detection"), m_detectionPage, m_detectionTitle, m_detectionSubtitle);
    m_panels = new QStackedWidget(m_detectionPage);
    m_panels->setObjectName(QStringLiteral("devicePanels"));
    layout->addWidget(m_panels);
    m_choiceRow = new QWidget(m_detectionPage);
    m_choiceRow->setObjectName(QStringLiteral("choiceRow"));
    m_choiceRow->setFixedHeight(33);
    m_wellButton = flatButton(QString(), QLatin1String(kOutlineStyle), m_choiceRow, QStringLiteral("wellButton"));
    m_wellButton->setGeometry(0, 0, 84, 32);
    m_problemButton = flatButton(QString(), QLatin1String(kOutlineStyle), m_choiceRow, QStringLiteral("problemButton"));
    m_problemButton->setGeometry(104, 0, 84, 32);
    m_stepGuard->addButton(m_wellButton);
    m_stepGuard->addButton(m_problemButton);
    connect(m_wellButton, &QPushButton::clicked, this, &CDeviceDetectWidget::onBtSelectWellClicked);
    connect(m_problemButton, &QPushButton::clicked, this, &CDeviceDetectWidget::onBtSelectProblemClicked);
    layout->addWidget(m_choiceRow);
    // Hidden until onDeviceBtClicked() has a panel to show; performance and network do without
    // both.
    m_choiceRow->hide();
    m_panels->hide();
    layout->addStretch();
}

void CDeviceDetectWidget::fitDetectionPage()
{
    QLayout* layout = m_detectionPage->layout();
    // Drops the cached sizes, which may still be those of the panel shown before.
    layout->invalidate();
    // The page grows evenly up and down, so its middle stays in place. If the content needs 320,
    // the page is 40 higher than its box and moves from y = 100 to 80. Content that fits leaves
    // the box as it is.
    const int height = qMax(kPageBox.height(), layout->minimumSize().height());
    m_detectionPage->setGeometry(kPageBox.x(), kPageBox.y() - (height - kPageBox.height()) / 2, kPageBox.width(), height);
}

CCommonComboBox* CDeviceDetectWidget::createCombo(QWidget* parent, int mediaType)
{
    auto* combo = new CCommonComboBox(parent);
    combo->setFixedSize(180, 32);
    combo->setElideWidth(45);
    combo->setMaxVisibleItems(3);
    auto* view = new QListView(combo);
    view->setStyleSheet(QLatin1String(kScrollStyle));
    combo->setView(view);
    combo->setStyleSheet(QLatin1String(DeviceCheckStyle::kComboStyle));
    // Switches the device as soon as the user picks one; the item's data is the device id. Index
    // -1 means that nothing is selected and is ignored. fillCombo() blocks this signal while it
    // fills the list.
    connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [combo, mediaType](int index) {
        if (index >= 0)
            CYqAgoraControl::instance()->setCurDeviceWithId(YqGlobal::MediaType(mediaType),
                                                            combo->itemData(index).toString());
    });
    return combo;
}

void CDeviceDetectWidget::createDetectionMicWidget()
{
    createDetectionWidget();
    // Built on the first visit and kept; the device list is filled again on each visit by
    // initMicrophoneCombo().
    if (m_micPanel)
        return;
    m_micPanel = new QWidget(m_panels);
    m_micPanel->setObjectName(QStringLiteral("micPanel"));
    m_micPanel->setFixedSize(250, 160);
    auto* picture = new QLabel(m_micPanel);
    picture->setGeometry(0, 20, 24, 24);
    picture->setPixmap(QPixmap(QStringLiteral(":res1/images1/devicedetect/mic.png")));
    auto* strip = new QWidget(m_micPanel);
    strip->setObjectName(QStringLiteral("volumeStrip"));
    strip->setGeometry(30, 22, 204, 20);
    for (int i = 0; i < kVolumeBars; ++i) {
        auto* bar = new QLabel(strip);
        bar->setGeometry(i * 10, 0, 4, 20);
        bar->setStyleSheet(QLatin1String(kBarOff));
        // Kept in order from left to right, because onMicVolume() lights the first ones.
        m_volumeBars << bar;
    }
    caption(u("选择设备"), m_micPanel)->setGeometry(0, 60, 50, 32);
    m_micCombo = createCombo(m_micPanel, 2);
    m_micCombo->setObjectName(QStringLiteral("micCombo"));
    m_micCombo->move(60, 60);
    caption(u("调整音量"), m_micPanel)->setGeometry(0, 112, 50, 20);
    m_micSlider = new CSpeakerSlider(m_micPanel);
    m_micSlider->setObjectName(QStringLiteral("micSlider"));
    m_micSlider->setGeometry(60, 112, 200, 10);
    m_micSlider->setSliderMinWidth(150);
    m_micSlider->hideIcon();
    m_micSlider->updateVolume(CYqAgoraControl::instance()->getDeviceVolume(YqGlobal::MediaType(2)));
    // Connected after the slider has been given the present volume, so that this first value is
    // not written back to the device.
    connect(m_micSlider, &CSpeakerSlider::volumeChanged, this,
            [](int value) { CYqAgoraControl::instance()->setDeviceVolume(YqGlobal::MediaType(2), value); });
    m_panels->addWidget(m_micPanel);
}

void CDeviceDetectWidget::createDetectionLoudspeakerWidget()
{
    createDetectionWidget();
    if (m_speakerPanel)
        return;
    m_speakerPanel = new QWidget(m_panels);
    m_speakerPanel->setObjectName(QStringLiteral("speakerPanel"));
    m_speakerPanel->setFixedSize(250, 110);
    caption(u("选择设备"), m_speakerPanel)->setGeometry(0, 20, 50, 32);
    m_speakerCombo = createCombo(m_speakerPanel, 4);
    m_speakerCombo->setObjectName(QStringLiteral("speakerCombo"));
    m_speakerCombo->move(60, 20);
    caption(u("调整音量"), m_speakerPanel)->setGeometry(0, 72, 50, 20);
    m_speakerSlider = new CSpeakerSlider(m_speakerPanel);
    m_speakerSlider->setObjectName(QStringLiteral("speakerSlider"));
    m_speakerSlider->setGeometry(60, 72, 200, 10);
    m_speakerSlider->setSliderMinWidth(150);
    m_speakerSlider->hideIcon();
    // The loudspeaker slider works on the system volume, whereas the microphone slider works on
    // the volume of its device.
    m_speakerSlider->updateVolume(CYqAgoraControl::instance()->getSystemVolume());
    connect(m_speakerSlider, &CSpeakerSlider::volumeChanged, this,
            [](int value) { CYqAgoraControl::instance()->setSystemVolume(value); });
    m_panels->addWidget(m_speakerPanel);
}

void CDeviceDetectWidget::createDetectionCameraWidget()
{
    createDetectionWidget();
    if (m_cameraPanel)
        return;
    m_cameraPanel = new QWidget(m_panels);
    m_cameraPanel->setObjectName(QStringLiteral("cameraPanel"));
    m_cameraPanel->setFixedSize(250, 160);
    m_cameraImage = new QLabel(m_cameraPanel);
    m_cameraImage->setObjectName(QStringLiteral("cameraImage"));
    m_cameraImage->setGeometry(0, 10, 120, 90);
    // A picture to start with; onCamareImage() replaces it with the first frame.
    m_cameraImage->setPixmap(QPixmap(QStringLiteral(":res1/images1/devicedetect/camera.png")));
    caption(u("选择设备"), m_cameraPanel)->setGeometry(0, 110, 50, 32);
    m_cameraCombo = createCombo(m_cameraPanel, 1);
    m_cameraCombo->setObjectName(QStringLiteral("cameraCombo"));
    m_cameraCombo->move(60, 110);
    m_panels->addWidget(m_cameraPanel);
}

void CDeviceDetectWidget::createDetectionHandwritingWidget()
{
    createDetectionWidget();
    if (m_tabletPanel) {
        // The panel is reused, so strokes from the last visit are wiped before the user tries
        // again.
        m_drawingBoard->clear();
        return;
    }
    m_tabletPanel = new QWidget(m_panels);
    m_tabletPanel->setObjectName(QStringLiteral("tabletPanel"));
    m_tabletPanel->setFixedSize(250, 160);
    auto* tryMe = flatButton(u("点击一下试试～"),
                             QStringLiteral("QPushButton{border: 1px solid #FEB8B9;border-radius: 4px;font-size: 14px;"
                                            "font-weight: 400;color: #EF4C4F;}QPushButton:pressed{border: 0px solid "
                                            "#FEB8B9;border-radius:4px;background-color:#EF4C4F;font-size: 14px;"
                                            "font-weight: 400;color: #FFFFFF;}"),
                             m_tabletPanel, QStringLiteral("tabletTryButton"));
    tryMe->setGeometry(0, 10, 240, 32);
    auto* hint = new QLabel(u("2.用手写笔在下方涂写，是否正常？"), m_tabletPanel);
    hint->setGeometry(0, 52, 250, 20);
    hint->setStyleSheet(QLatin1String(kSubtitleStyle));
    m_drawingBoard = new CDrawingBoardWidget(m_tabletPanel);
    m_drawingBoard->setObjectName(QStringLiteral("drawingBoard"));
    m_drawingBoard->setGeometry(0, 82, 240, 65);
    m_drawingBoard->setStyleSheet(QStringLiteral(
        "QWidget{background:rgba(255,255,255,1);border-radius:8px;border:2px solid rgba(246,246,246,1);}"));
    m_panels->addWidget(m_tabletPanel);
}

void CDeviceDetectWidget::createItemResultWidget()
{
    // Needed only when the check was opened by hand, so it is built with the first result shown.
    if (m_itemResultPage)
        return;
    QVBoxLayout* layout = createPage(QStringLiteral("itemResult"), m_itemResultPage, m_itemTitle, m_itemSubtitle);
    m_itemSolution = flatButton(u("点击查看解决方案"), QLatin1String(kLinkStyle), m_itemResultPage,
                                QStringLiteral("itemSolutionButton"));
    m_itemSolution->setFixedSize(100, 17);
    layout->addWidget(m_itemSolution);
    auto* again = flatButton(u("重新检测"), QLatin1String(kOutlineStyle), m_itemResultPage,
                             QStringLiteral("itemAgainButton"));
    again->setFixedSize(98, 32);
    layout->addWidget(again);
    layout->addStretch();
    connect(m_itemSolution, &QPushButton::clicked, this, &CDeviceDetectWidget::onBtItemDetectSolutionClicked);
    connect(again, &QPushButton::clicked, this, &CDeviceDetectWidget::onBtItemDetectAgainClicked);
    m_stepGuard->addButton(again);
}

void CDeviceDetectWidget::onDeviceBtClicked(DetectionType dType)
{
    // A click on the current detection does nothing. Code that wants to run the same one again
    // must therefore set curDetectionType to another type first.
    if (dType == curDetectionType || !m_engine)
        return;
    // Sound must not go on behind another page, so these two are stopped on leaving. A test left
    // without a verdict goes back to ResultNone; a verdict already given stays.
    if (curDetectionType == DetectionMic || curDetectionType == DetectionLoudspeaker) {
        if (m_engine->getDetectionResult(curDetectionType) == ResultDetecting)
            m_engine->setDetectionResult(curDetectionType, ResultNone);
        m_engine->stopDetection(curDetectionType);
    }
    curDetectionType = dType;
    if (!bAutoDetection) {
        const DetectionResult known = m_engine->getDetectionResult(dType);
        // Values above ResultDetecting are final verdicts. Opened by hand, a detection that has
        // one shows it again instead of running again; "detect again" clears it for this reason.
        if (known > ResultDetecting) {
            onDetectionFinished(dType, known);
            return;
        }
        if (m_itemResultPage)
            m_itemResultPage->hide();
    }
    m_animation->show();
    m_devicePicture->show();
    // Stopped and started so that the animation begins with its first frame.
    m_movie->stop();
    m_movie->start();
    createDetectionWidget();
    m_detectionPage->show();
    // kPages is indexed by the type below, so a value out of range must end here.
    if (dType < DetectionPerformance || dType > DetectionNetwork)
        return;
    const PageTexts& texts = kPages[dType];
    m_detectionTitle->setText(u(texts.title));
    m_detectionSubtitle->setText(u(texts.subtitle));
    QWidget* panel = nullptr;
    switch (dType) {
    case DetectionMic:
        createDetectionMicWidget();
        panel = m_micPanel;
        // Puts out the bars left lit by an earlier run.
        onMicVolume(0);
        initMicrophoneCombo();
        break;
    case DetectionLoudspeaker:
        createDetectionLoudspeakerWidget();
        panel = m_speakerPanel;
        initSpeakerCombo();
        break;
    case DetectionCamera:
        createDetectionCameraWidget();
        panel = m_cameraPanel;
        initCameraCombo();
        break;
    case DetectionHandwriting:
        createDetectionHandwritingWidget();
        panel = m_tabletPanel;
        break;
    default:
        break;
    }
    // The tablet needs no audio/video engine, so it gives no message. Before the engine is
    // initialised nothing is said either: onDetectionInitFinished() reports it then.
    if (panel && dType != DetectionHandwriting && m_engine->isInited() && !m_engine->isEngineStarted())
        DeviceCheckStyle::showNoEngine(this, m_engine->isApplicationIdMissing());
    // A panel means that the user judges the device, so the two verdict buttons come with it.
    // Performance and network have none and wait for the engine's result.
    if (panel) {
        m_panels->setCurrentWidget(panel);
        // A stacked widget asks for the room of its largest page; the fixed height keeps a small
        // panel from leaving a gap.
        m_panels->setFixedHeight(panel->height());
        m_panels->show();
        m_wellButton->setText(u(texts.well));
        m_problemButton->setText(u(texts.problem));
        m_choiceRow->show();
        // Comes after the panel and the buttons are shown, because a layout leaves hidden widgets
        // out of its minimum size.
        fitDetectionPage();
    } else {
        m_panels->hide();
        m_choiceRow->hide();
    }
    // Started last, when the panel, its device list and its buttons are ready for what the engine
    // sends.
    m_engine->startDetection(dType);
}

void CDeviceDetectWidget::onDetectionInitFinished()
{
    // Without the audio/video engine the device lists stay empty: say why, instead of leaving the
    // user to fail each device.
    if (m_engine && !m_engine->isEngineStarted())
        DeviceCheckStyle::showNoEngine(this, m_engine->isApplicationIdMissing());
    // Some type other than the performance check, or the next line would be taken for a click on
    // the current one. It must not be the microphone or the loudspeaker either, since leaving
    // those stops them and may reset their result.
    curDetectionType = DetectionHandwriting;
    onDeviceBtClicked(DetectionPerformance);
}

void CDeviceDetectWidget::userVerdict(DetectionResult dResult)
{
    if (!m_engine)
        return;
    m_stepGuard->holdThroughDoubleClick();
    // Stored before moving on: after the last detection the summary is built at once and reads
    // each verdict from the engine.
    m_engine->setDetectionResult(curDetectionType, dResult);
    onDetectionFinished(curDetectionType, dResult);
}

void CDeviceDetectWidget::onBtSelectWellClicked()
{
    userVerdict(ResultWell);
}

void CDeviceDetectWidget::onBtSelectProblemClicked()
{
    userVerdict(ResultProblem);
}

void CDeviceDetectWidget::showItemResult(DetectionType dType, DetectionResult dResult)
{
    // The result page takes the place of the detection page, and the running animation goes with
    // it.
    m_movie->stop();
    m_animation->hide();
    m_devicePicture->hide();
    if (m_detectionPage)
        m_detectionPage->hide();
    createItemResultWidget();
    QString title;
    QString subtitle;
    switch (dType) {
    case DetectionPerformance:
        title = dResult == ResultWell ? u("设备性能良好") : u("设备性能差");
        // The last text stands for each result that is not named before it, so a new performance
        // result needs its own case here.
        subtitle = dResult == ResultWell       ? u("满足上课条件")
                   : dResult == ResultCpuHigh  ? u("CPU占用过高")
                   : dResult == ResultRamLow   ? u("内存不足")
                                               : u("CPU占用过高,内存不足");
        break;
    case DetectionNetwork:
        title = dResult == ResultWell ? u("网络环境良好") : dResult == ResultNoNetwork ? u("无网络") : u("网络卡顿");
        subtitle = dResult == ResultWell        ? u("满足上课条件")
                   : dResult == ResultNoNetwork ? u("网络不可用")
                                                : u("网络环境较差");
        break;
    default:
        // Reached by the microphone, loudspeaker, camera and tablet only, which fits the table's
        // five rows; onDetectionFinished() has checked the range. Column 0 is the title for a good
        // device and column 1 the one for a failed device.
        title = u(kDeviceResults[dType][dResult == ResultWell ? 0 : 1]);
        subtitle = dResult == ResultWell ? u("满足上课条件") : u(kDeviceResults[dType][2]);
        break;
    }
    m_itemTitle->setText(title);
    m_itemSubtitle->setText(subtitle);
    // A link to a solution makes sense only when something failed.
    m_itemSolution->setVisible(dResult != ResultWell);
    m_itemResultPage->show();
}

void CDeviceDetectWidget::onDetectionFinished(DetectionType dType, DetectionResult dResult)
{
    // A result that was queued before closeCheck() can still arrive here after the engine is gone.
    if (!m_engine || dType < DetectionPerformance || dType > DetectionNetwork)
        return;
    if (!bAutoDetection) {
        // By hand, a late result of a detection the user has left must not replace the page on
        // screen, and one without a verdict shows nothing.
        if (dType != curDetectionType || dResult <= ResultDetecting)
            return;
        showItemResult(dType, dResult);
        return;
    }
    // ResultNone comes from the callers that only want the queue to go on, and leaves the marks as
    // they are.
    if (dResult != ResultNone)
        m_buttons->setResultImage(dType, QLatin1String(dResult == ResultWell ? kPassMark : kErrorMark));
    if (!detectionQueue.isEmpty()) {
        // One detection per call. With the microphone and the camera queued, the first call starts
        // the microphone, its verdict starts the camera, and the camera's verdict finds the queue
        // empty and goes on to the summary.
        const DetectionType next = detectionQueue.takeFirst();
        // Only checks the button. It raises no click, so the detection is started by the next
        // line.
        m_buttons->setBtClicked(next);
        onDeviceBtClicked(next);
        return;
    }
    // Builds nothing if a summary page exists; the buttons that run detections again delete it
    // first through clearSummary().
    createAllResultMainWidget();
    m_summaryContainer->show();
    m_summaryContainer->raise();
    m_closeButton->raise();   // a way out from the summary too
    if (m_summaryPage)
        m_summaryPage->show();
}

void CDeviceDetectWidget::onMicVolume(int volume)
{
    // Integer arithmetic on 21 bars: 12 lights none (252 / 255), 13 lights one, 128 lights 10 and
    // 255 all 21. Values outside 0 to 255 are clamped. Before the microphone panel exists the list
    // is empty and nothing happens.
    const int lit = m_volumeBars.size() * qBound(0, volume, 255) / 255;
    for (int i = 0; i < m_volumeBars.size(); ++i)
        m_volumeBars.at(i)->setStyleSheet(QLatin1String(i < lit ? kBarOn : kBarOff));
}

void CDeviceDetectWidget::onCamareImage(const QImage& image)
{
    // Frames can come in before the camera panel is built, and an empty one would wipe the
    // picture.
    if (!m_cameraImage || image.isNull())
        return;
    m_cameraImage->setPixmap(
        QPixmap::fromImage(image.scaled(m_cameraImage->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)));
}

void CDeviceDetectWidget::onBtItemDetectAgainClicked()
{
    if (!m_engine)
        return;
    m_stepGuard->holdThroughDoubleClick();
    const DetectionType shown = curDetectionType;
    // Any other type will do: onDeviceBtClicked() ignores the type that is already current.
    curDetectionType = shown == DetectionPerformance ? DetectionMic : DetectionPerformance;
    // The old verdict must go first, otherwise onDeviceBtClicked() would show it again instead of
    // starting the detection.
    m_engine->setDetectionResult(shown, ResultNone);
    onDeviceBtClicked(shown);
}

void CDeviceDetectWidget::onBtItemDetectSolutionClicked()
{
    showSolutionTips(getSolutionText(curDetectionType), m_itemSolution);
}

void CDeviceDetectWidget::onAllResultWidgetBtSolutionClicked()
{
    auto* button = qobject_cast<QWidget*>(sender());
    if (!button)
        return;
    // The type was stored on the link when the summary was built, so one slot serves all its rows.
    showSolutionTips(getSolutionText(DetectionType(button->property("detectionType").toInt())), button);
}

void CDeviceDetectWidget::showSolutionTips(const QString& text, QWidget* anchor)
{
    if (!anchor)
        return;
    // One bubble: the open one of this button comes forward, another button's gives way.
    for (QWidget* open : findChildren<QWidget*>(QStringLiteral("solutionTips"))) {
        // Bubbles that are closed but still exist as children are passed over.
        if (!open->isVisible())
            continue;
        if (open->property("anchor").value<QObject*>() == anchor && OpenBox::bringForward(open))
            return;
        open->close();
    }
    auto* tips = new CTipsWidget(this, false, QStringLiteral("#000000"), QStringLiteral("#FFFFFF"), 4, true);
    tips->setObjectName(QStringLiteral("solutionTips"));
    // Remembered so that the next click can tell whether the open bubble belongs to the same
    // button.
    tips->setProperty("anchor", QVariant::fromValue<QObject*>(anchor));
    tips->setText(text);
    tips->show();
    // The size must be final before the bubble is placed, since the position is worked out from
    // it. A bubble of 200 by 80 over a button 100 wide at (500, 300) goes to (450, 220): centred,
    // its lower edge at the button's top.
    tips->adjustSize();
    const QPoint top = anchor->mapToGlobal(QPoint(anchor->width() / 2, 0));
    tips->move(top.x() - tips->width() / 2, top.y() - tips->height());
    tips->activateWindow();
}

void CDeviceDetectWidget::createAllResultMainWidget()
{
    if (m_summaryPage || !m_engine)
        return;
    // The whole list is judged, also after a repair that ran only a few detections; the others
    // keep their verdicts in the engine.
    const QList<DetectionType> detections = fullQueue();
    bool allWell = true;
    for (DetectionType type : detections)
        allWell = allWell && m_engine->getDetectionResult(type) == ResultWell;

    m_summaryPage = new QWidget(m_summaryContainer);
    m_summaryPage->setObjectName(QStringLiteral("summaryPage"));
    m_summaryPage->setGeometry(100, 75, 600, 330);
    auto* picture = new QLabel(m_summaryPage);
    picture->setObjectName(QStringLiteral("summaryPicture"));
    picture->setGeometry(0, 110, 120, 120);
    picture->setStyleSheet(allWell ? QStringLiteral("QLabel{border-image:url(:res1/images1/devicedetect/detect_pass_big.png);}")
                                   : QStringLiteral("QLabel{border-image:url(:res1/images1/devicedetect/detect_error_big.png);}"));
    auto* title = new QLabel(allWell ? u("正常，满足上课条件") : u("以下检测异常，可能会影响上课体验"), m_summaryPage);
    title->setObjectName(QStringLiteral("summaryTitle"));
    title->setGeometry(200, 0, 400, 30);
    title->setStyleSheet(QStringLiteral("QLabel{font-size: 24px;font-weight: 600;color: %1;}")
                             .arg(allWell ? QStringLiteral("#44D27D") : QStringLiteral("#333333")));

    // From here on the queue holds the devices to repair. The repair button runs it as it stands,
    // and clearSummary() uses it to know which marks to take away.
    detectionQueue.clear();
    // Rows are 35 apart. With all six listed they start at 70, 105, 140, 175, 210 and 245, which
    // stays above the buttons at 290.
    int y = 70;
    for (DetectionType type : detections) {
        const DetectionResult verdict = m_engine->getDetectionResult(type);
        // If something failed, only the failures are listed; if all is well, each detection gets
        // its row.
        if (verdict == ResultWell && !allWell)
            continue;
        // Only devices the user judges can be repaired here. A slow machine or a bad network gets
        // a row and a solution, but no place in the queue.
        if (verdict != ResultWell && type >= DetectionMic && type <= DetectionHandwriting)
            detectionQueue << type;
        auto* mark = new QLabel(m_summaryPage);
        mark->setObjectName(QStringLiteral("summaryMark%1").arg(int(type)));
        mark->setGeometry(200, y, 16, 16);
        const char* image = verdict == ResultWell          ? "detect_pass.png"
                            : verdict == ResultBadNetwork ? "detect_bad.png"
                                                          : "detect_error.png";
        mark->setStyleSheet(QStringLiteral("QLabel{border-image:url(:res1/images1/devicedetect/%1);}").arg(QLatin1String(image)));
        auto* text = new QLabel(getAllResultText(type, verdict), m_summaryPage);
        text->setObjectName(QStringLiteral("summaryText%1").arg(int(type)));
        text->setGeometry(236, y - 3, 130, 20);
        text->setStyleSheet(QStringLiteral("QLabel{font-size: 14px;font-weight: 400;color: #666666;}"));
        if (!allWell) {
            auto* link = flatButton(u("点击查看解决方案"), QLatin1String(kLinkStyle), m_summaryPage,
                                    QStringLiteral("summarySolution%1").arg(int(type)));
            link->setGeometry(366, y - 3, 100, 20);
            link->setProperty("detectionType", int(type));
            connect(link, &QPushButton::clicked, this, &CDeviceDetectWidget::onAllResultWidgetBtSolutionClicked);
        }
        y += 35;
    }

    auto* row = new QWidget(m_summaryPage);
    row->setGeometry(200, 290, 400, 33);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);
    m_enterButton = flatButton(allWell ? u("进入课堂(5s)") : u("进入课堂"),
                               QStringLiteral("QPushButton{border: 0px solid #FEB8B9;border-radius:16px;background-color:#EF4C4F;"
                                              "font-size: 14px;font-weight: 400;color: #FFFFFF;}"),
                               row, QStringLiteral("enterButton"));
    m_enterButton->setFixedSize(106, 32);
    layout->addWidget(m_enterButton);
    connect(m_enterButton, &QPushButton::clicked, this, &CDeviceDetectWidget::closeCheck);
    // With only performance or network failing the queue is empty, and there is nothing to offer
    // for repair.
    if (!detectionQueue.isEmpty()) {
        auto* repair = flatButton(u("调试并修复"),
                                  QStringLiteral("QPushButton{border: 1px solid #FEB8B9;border-radius:16px;font-size: 14px;"
                                                 "font-weight: 400;color: #EF4C4F;}"),
                                  row, QStringLiteral("repairButton"));
        repair->setFixedSize(106, 32);
        layout->addWidget(repair);
        connect(repair, &QPushButton::clicked, this, &CDeviceDetectWidget::onAllResultBtFixedClicked);
        m_stepGuard->addButton(repair);
    }
    auto* again = flatButton(u("重新检测"),
                             QStringLiteral("QPushButton{border: 0px solid #FEB8B9;font-size: 14px;font-weight: 400;color: #6FB2FF;}"),
                             row, QStringLiteral("againButton"));
    again->setFixedSize(70, 32);
    layout->addWidget(again);
    layout->addStretch();
    connect(again, &QPushButton::clicked, this, &CDeviceDetectWidget::onAllResultBtAgainClicked);
    m_stepGuard->addButton(again);

    if (allWell) {
        // Starts at the number the enter button already shows. Five ticks of a second take it from
        // 5 to 0, and then the window leaves by itself.
        m_countdown = 5;
        // The timer outlives the summary page and is used again after a new run; a second
        // connection would count down twice as fast.
        if (!m_countdownTimer) {
            m_countdownTimer = new QTimer(this);
            m_countdownTimer->setInterval(1000);
            connect(m_countdownTimer, &QTimer::timeout, this, &CDeviceDetectWidget::onEnterTimeout);
        }
        m_countdownTimer->start();
    }
    // The time is saved once nothing is left to repair, even if performance or network failed. It
    // is counted in whole minutes: 125 seconds are stored as 2.
    if (allWell || detectionQueue.isEmpty()) {
        QSettings settings(CYqYavCore::instance()->getLocalSettingsFilePath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("user_data/lastAutoDeviceDetectionTime"),
                          static_cast<qint64>(QDateTime::currentSecsSinceEpoch() / 60));
        settings.sync();
    }
    if (bAutoDetection) {
        QMap<QString, QString> params;
        params.insert(QStringLiteral("result"), allWell ? QStringLiteral("success") : QStringLiteral("fail"));
        // Called while the engine still exists; closeCheck() deletes it and its verdicts.
        m_engine->getDetectionResultMap(params);
        YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("stu_pre_class_detect_complete"), params,
                                                           QLatin1String(kTrackCode));
    }
}

void CDeviceDetectWidget::onEnterTimeout()
{
    --m_countdown;
    // The button belongs to the summary page, and clearSummary() sets the pointer to null together
    // with it.
    if (m_enterButton)
        m_enterButton->setText(u("进入课堂(%1s)").arg(m_countdown));
    if (m_countdown <= 0)
        closeCheck();
}

void CDeviceDetectWidget::clearSummary()
{
    if (m_countdownTimer)
        m_countdownTimer->stop();
    // Only the queued detections lose their mark and verdict. In a repair the good devices keep
    // theirs, so the next summary can still count them.
    for (DetectionType type : qAsConst(detectionQueue)) {
        m_buttons->setResultImage(type, QString());
        if (m_engine)
            m_engine->setDetectionResult(type, ResultNone);
    }
    // The buttons, rows and links are children of the page and go with it. A null m_summaryPage is
    // what lets createAllResultMainWidget() build a new one.
    delete m_summaryPage;
    m_summaryPage = nullptr;
    m_enterButton = nullptr;
    m_summaryContainer->hide();
}

void CDeviceDetectWidget::leaveDetectionToRunAgain()
{
    // The detection still on screen may be the first to run again: the switch to it would be no
    // switch. It is stopped and left, so that it starts afresh (its sound, its device list).
    if (!m_engine || detectionQueue.isEmpty() || detectionQueue.first() != curDetectionType)
        return;
    m_engine->stopDetection(curDetectionType);
    // Neither of the two is the microphone or the loudspeaker, so the following switch has nothing
    // to stop.
    curDetectionType = curDetectionType == DetectionPerformance ? DetectionNetwork : DetectionPerformance;
}

void CDeviceDetectWidget::onAllResultBtFixedClicked()
{
    // Both calls read the queue and so come before onDetectionFinished(), which takes its first
    // entry. The queue was filled with the failed devices when the summary was built.
    leaveDetectionToRunAgain();
    clearSummary();
    onDetectionFinished(DetectionPerformance, ResultNone);
}

void CDeviceDetectWidget::onAllResultBtAgainClicked()
{
    if (m_countdownTimer)
        m_countdownTimer->stop();
    // Replaces the repair list before the two calls below read it, so all marks and verdicts are
    // reset and not just the failed ones.
    detectionQueue = fullQueue();
    leaveDetectionToRunAgain();
    clearSummary();
    onDetectionFinished(DetectionPerformance, ResultNone);
    if (bAutoDetection)
        YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("stu_pre_class_detect_repeat"),
                                                           QLatin1String(kTrackCode));
}

void CDeviceDetectWidget::fillCombo(CCommonComboBox* combo, int mediaType)
{
    CYqAgoraControl* rtc = CYqAgoraControl::instance();
    const YqGlobal::MediaType type(static_cast<YqGlobal::MediaType>(mediaType));
    const QMap<QString, QString> devices = rtc->getDevicesMap(type);
    const QString current = rtc->getCurDeviceID(type);
    // Without this, clearing and filling the list would raise currentIndexChanged and switch the
    // device behind the user's back.
    combo->blockSignals(true);
    combo->clear();
    // Stays 0 if the current id is not in the map, and the list then shows its first entry. The
    // map is sorted by device id: with the ids a, b and c and b in use, entry 1 is selected.
    int selected = 0;
    int index = 0;
    for (auto it = devices.cbegin(); it != devices.cend(); ++it, ++index) {
        combo->insert(index, it.value(), it.key());
        if (it.key() == current)
            selected = index;
    }
    // With no devices the combo stays empty and nothing is selected.
    if (combo->count() > 0)
        combo->setCurrentIndex(selected);
    combo->blockSignals(false);
}

void CDeviceDetectWidget::initMicrophoneCombo()
{
    fillCombo(m_micCombo, 2);
}

void CDeviceDetectWidget::initSpeakerCombo()
{
    fillCombo(m_speakerCombo, 4);
}

void CDeviceDetectWidget::initCameraCombo()
{
    fillCombo(m_cameraCombo, 1);
}

QString CDeviceDetectWidget::getAllResultText(DetectionType dType, DetectionResult dResult)
{
    const bool well = dResult == ResultWell;
    switch (dType) {
    case DetectionPerformance:
        if (well)
            return u("设备性能: 良好");
        if (dResult == ResultRamLow)
            return u("设备性能: 内存低");
        if (dResult == ResultProblemCpuRam)
            return u("设备性能: CPU占用高,内存低");
        // Taken for each remaining result, so high CPU load is the text for whatever is not named
        // above.
        return u("设备性能: CPU占用高");
    case DetectionMic:
        return well ? u("麦克风: 正常") : u("麦克风: 异常");
    case DetectionLoudspeaker:
        return well ? u("扬声器: 正常") : u("扬声器: 异常");
    case DetectionCamera:
        return well ? u("摄像头: 正常") : u("摄像头: 异常");
    case DetectionHandwriting:
        return well ? u("手写板: 正常") : u("手写板: 异常");
    case DetectionNetwork:
        if (well)
            return u("网络环境: 良好");
        if (dResult == ResultBadNetwork)
            return u("网络环境: 卡顿");
        if (dResult == ResultNoNetwork)
            return u("网络环境: 无网络");
        // A result without a text of its own gives an empty row text.
        return QString();
    }
    return QString();
}

QString CDeviceDetectWidget::getSolutionText(DetectionType dType)
{
    switch (dType) {
    case DetectionPerformance:
        // A teacher gets two hints; everybody else also gets the third, to change the computer or
        // attend on a mobile device.
        if (CYqYavCore::instance()->isSelfTeacher())
            return u("1.建议关闭其他程序和应用，以提升电脑性能；\r\n2.建议对电脑进行定期清理，关闭其它开机启动项；");
        return u("1.建议关闭其他程序和应用，以提升电脑性能；\r\n2.建议对电脑进行定期清理，关闭其它开机启动项；\r\n"
                 "3.建议更换电脑或切换到移动端上进行上课；");
    case DetectionMic:
        return u("1.确认麦克风已连接并开启；\r\n2.尝试重新拔插麦克风或更换插口；\r\n3.尝试检测时对着麦克风说话；\r\n4.尝试重启电脑；");
    case DetectionLoudspeaker:
        return u("1.重新拔插扬声器；\r\n2.确认扬声器设备选择正确；\r\n3.尝试重启电脑；");
    case DetectionCamera:
        return u("1.确认摄像头已连接并开启；\r\n2.确认摄像头没有被其他程序占用；\r\n3.重新拔插摄像头或更换摄像头插口；\r\n4.尝试重启电脑；");
    case DetectionHandwriting:
        return u("1.确认手写板已连接并开启；\r\n2.确认手写板驱动正常安装；\r\n3.重新拔插手写板或更换手写板插口；");
    case DetectionNetwork:
        return u("1.建议使用有线网络，比WiFi上课更加稳定；\r\n2.建议关闭其他网络视频或文件下载工具；\r\n3.建议使用联通或电信等大运营商的网络服务；");
    }
    return QString();
}
