#include "FormDeviceDetect.h"

#include "CLimitDClickPushButton.h"
#include "CMaskWidget.h"
#include "CToastWidget.h"
#include "CYqAgoraControl.h"
#include "CYqYavCore.h"
#include "DeviceCheckStyle.h"
#include "FormCameraDetect.h"
#include "FormMicrophoneDetect.h"
#include "FormNetworkDetect.h"
#include "FormSpeakerDetect.h"
#include "FormTabletDetect.h"
#include "OutsideClose.h"
#include "WidgetFont.h"
#include "YqTrackAgent.h"

#include <QBitmap>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char kTrackCode[] = "0090";
constexpr int kSuccessBits = 0x51; // network good, microphone working, a camera listed
constexpr int kFailureBits = 0xA2; // network bad, microphone problem, no camera

const char kStyle[] =
    "FormDeviceDetect, QWidget#main_widget{background:#FFFFFF;border-radius:6px;}"
    "QLabel#title_label{" YQ_UI_FONT_CSS "min-width:80px;max-width:80px;min-height:25px;max-height:25px;"
    "font-size:18px;font-weight:bold;color:rgba(51,51,51,1);}"
    "QPushButton#close_button{min-width:20px;max-width:20px;min-height:20px;max-height:20px;border:0px;"
    "background:transparent;color:#9F9F9F;}"
    "QPushButton#close_button:hover,QPushButton#close_button:pressed{color:#585858;}"
    "QPushButton#close_button:disabled{color:#E5E5E5;}"
    "QLabel#separator_label{background:rgba(244,244,244,1);}"
    "QPushButton#redetect_button{" YQ_UI_FONT_CSS "min-width:110px;max-width:110px;min-height:44px;max-height:44px;"
    "border-radius:22px;border:1px solid rgba(239,76,79,1);color:rgba(239,76,79,1);font-size:16px;font-weight:bold;"
    "background:#FFFFFF;}"
    "QPushButton#redetect_button:hover{border:1px solid rgba(239,76,79,0.79);color:rgba(239,76,79,0.79);}"
    "QPushButton#redetect_button:pressed{border:1px solid rgba(229,47,51,1);}"
    "QPushButton#detected_button{" YQ_UI_FONT_CSS "min-width:110px;max-width:110px;min-height:44px;max-height:44px;"
    "border-radius:22px;border:0px;background:rgba(239,76,79,1);color:#FFFFFF;font-size:16px;font-weight:bold;}"
    "QPushButton#detected_button:hover{background:rgba(239,76,79,0.8);}"
    "QPushButton#detected_button:pressed{background:rgba(229,47,51,1);}";

QPushButton* dialogButton(QWidget* parent, const QString& name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

FormDeviceDetect::FormDeviceDetect(bool bInClass, QWidget* parent)
    : QWidget(new CMaskWidget(parent, 0))
    , m_inClass(bInClass)
{
    DeviceCheckStyle::registerResources();
    qRegisterMetaType<ToastType>("ToastType");
    qRegisterMetaType<YqGlobal::MediaType>("YqGlobal::MediaType");
    setObjectName(QStringLiteral("FormDeviceDetect"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    setAttribute(Qt::WA_StyledBackground);
    if (auto* mask = qobject_cast<CMaskWidget*>(parentWidget()))
        mask->installWidget(this);
    setFixedSize(832, 580);

    auto* main = new QWidget(this);
    main->setObjectName(QStringLiteral("main_widget"));
    main->setAttribute(Qt::WA_StyledBackground);
    main->setGeometry(0, 0, 832, 580);
    auto* title = DeviceCheckStyle::label(main, QStringLiteral("title_label"), tr("Device Detect"));
    title->setAlignment(Qt::AlignCenter);
    QPushButton* close = DeviceCheckStyle::closeButton(main, QStringLiteral("close_button"));
    auto* separator = DeviceCheckStyle::label(main, QStringLiteral("separator_label"), QString());
    separator->setFixedSize(832, 1);

    m_network = new FormNetworkDetect(main);
    m_microphone = new FormMicrophoneDetect(main);
    m_speaker = new FormSpeakerDetect(main);
    m_camera = new FormCameraDetect(main);
    if (!CYqYavCore::instance()->isSelfStudent())
        m_tablet = new FormTabletDetect(main);

    m_redetect = dialogButton(main, QStringLiteral("redetect_button"), tr("Redetect"));
    new CLimitDClickPushButton(m_redetect, 1000);
    QPushButton* detected = dialogButton(main, QStringLiteral("detected_button"), tr("Detected"));

    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 20, 0);
    titleRow->setSpacing(0);
    titleRow->addStretch();
    titleRow->addWidget(title);
    titleRow->addStretch();
    titleRow->addWidget(close);
    auto* leftColumn = new QVBoxLayout;
    leftColumn->setContentsMargins(20, 30, 30, 30);
    leftColumn->setSpacing(0);
    leftColumn->addWidget(m_network);
    leftColumn->addSpacing(20);
    leftColumn->addWidget(m_microphone);
    leftColumn->addSpacing(50);
    leftColumn->addWidget(m_speaker);
    leftColumn->addStretch();
    auto* rightColumn = new QVBoxLayout;
    rightColumn->setContentsMargins(20, 33, 30, 30);
    rightColumn->setSpacing(40);
    rightColumn->addWidget(m_camera);
    if (m_tablet)
        rightColumn->addWidget(m_tablet);
    rightColumn->addStretch();
    auto* content = new QHBoxLayout;
    content->setContentsMargins(30, 0, 20, 0);
    content->setSpacing(0);
    content->addLayout(leftColumn);
    content->addLayout(rightColumn);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 6, 0, 0);
    buttons->setSpacing(46);
    buttons->addStretch();
    buttons->addWidget(m_redetect);
    buttons->addWidget(detected);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(main);
    layout->setContentsMargins(0, 20, 0, 30);
    layout->setSpacing(0);
    layout->addLayout(titleRow);
    layout->addSpacing(20);
    layout->addWidget(separator);
    layout->addLayout(content);
    layout->addStretch();
    layout->addLayout(buttons);
    setStyleSheet(QLatin1String(kStyle));

    CYqAgoraControl* engine = CYqAgoraControl::instance();
    connect(this, &FormDeviceDetect::sigStartDetectNetwork, m_network, &FormNetworkDetect::startDetect);
    connect(m_network, &FormNetworkDetect::sigToastWidgetVisible, this, &FormDeviceDetect::onToastWidgetVisible);
    connect(m_network, &FormNetworkDetect::sigDetectResult, this, &FormDeviceDetect::onDetectReulst);
    connect(m_microphone, &FormMicrophoneDetect::sigToastWidgetVisible, this, &FormDeviceDetect::onToastWidgetVisible);
    connect(m_microphone, &FormMicrophoneDetect::deviceChanged, engine, &CYqAgoraControl::setCurDeviceWithId,
            Qt::QueuedConnection);
    connect(this, &FormDeviceDetect::sigStartDetectMicrophone, m_microphone, &FormMicrophoneDetect::startDetect);
    connect(m_microphone, &FormMicrophoneDetect::sigDetectResult, this, &FormDeviceDetect::onDetectReulst);
    connect(m_speaker, &FormSpeakerDetect::sigToastWidgetVisible, this, &FormDeviceDetect::onToastWidgetVisible);
    connect(m_speaker, &FormSpeakerDetect::deviceChanged, engine, &CYqAgoraControl::setCurDeviceWithId,
            Qt::QueuedConnection);
    connect(m_camera, &FormCameraDetect::sigToastWidgetVisible, this, &FormDeviceDetect::onToastWidgetVisible);
    connect(m_camera, &FormCameraDetect::deviceChanged, engine, &CYqAgoraControl::setCurDeviceWithId,
            Qt::QueuedConnection);
    connect(this, &FormDeviceDetect::sigStartDetectCamera, m_camera, &FormCameraDetect::startDetect);
    connect(m_camera, &FormCameraDetect::sigDetectResult, this, &FormDeviceDetect::onDetectReulst);
    connect(engine, &CYqAgoraControl::sigDeviceStateChanged, this, &FormDeviceDetect::onDeviceStateChanged);
    connect(m_redetect, &QPushButton::clicked, this, &FormDeviceDetect::redetectDevice);
    connect(close, &QPushButton::clicked, this, &FormDeviceDetect::closeDialog);
    connect(detected, &QPushButton::clicked, this, &FormDeviceDetect::closeDialog);
    // A close from outside is the close button: the tests stop and the opener is told.
    OutsideClose::pressButton(this, {close});
}

FormDeviceDetect::~FormDeviceDetect()
{
    disconnect(CYqAgoraControl::instance(), nullptr, this, nullptr);
    // Deleted without closing (its window went first): the engine's tests stop too.
    stopDetectDevice();
    delete m_microphone;
    delete m_speaker;
    delete m_camera;
}

QWidget* FormDeviceDetect::create(bool bInClass, QWidget* opener)
{
    return new FormDeviceDetect(bInClass, opener);
}

void FormDeviceDetect::detectDevice()
{
    init();
    startSignals();
}

void FormDeviceDetect::startSignals()
{
    emit sigStartDetectNetwork();
    emit sigStartDetectMicrophone(m_inClass);
    emit sigStartDetectCamera(m_inClass);
}

void FormDeviceDetect::init()
{
    if (CYqAgoraControl::instance()->initAgoraSDK(QString(), false)) {
        getDevicesInfo();
        return;
    }
    // No engine, no device lists: say why instead of showing them empty (the engine logged it).
    DeviceCheckStyle::showNoEngine(this, !CYqAgoraControl::hasDefaultAppId());
}

void FormDeviceDetect::getDevicesInfo()
{
    getDeviceInfo(YqGlobal::MediaCamera);
    getDeviceInfo(YqGlobal::MediaMicrophone);
    getDeviceInfo(YqGlobal::MediaSpeaker);
}

void FormDeviceDetect::getDeviceInfo(YqGlobal::MediaType type)
{
    initDeviceInfo(CYqAgoraControl::instance()->getDevicesMap(type), type);
}

void FormDeviceDetect::initDeviceInfo(const QMap<QString, QString>& devices, const YqGlobal::MediaType& type)
{
    CYqAgoraControl* engine = CYqAgoraControl::instance();
    switch (type) {
    case YqGlobal::MediaCamera:
        m_camera->initCameraCombo(devices);
        break;
    case YqGlobal::MediaMicrophone:
        m_microphone->initMicrophoneCombo(devices);
        emit m_microphone->sigUpdateMicVolume(engine->getDeviceVolume(YqGlobal::MediaMicrophone));
        break;
    case YqGlobal::MediaSpeaker:
        m_speaker->initSpeakerCombo(devices);
        emit m_speaker->sigUpdateSpeakerVolume(engine->getSystemVolume());
        break;
    default:
        break;
    }
}

void FormDeviceDetect::startDetectDevice()
{
    startSignals();
}

void FormDeviceDetect::stopDetectDevice()
{
    m_speaker->stopDetect();
    m_camera->stopDetect();
    m_microphone->stopDetect();
}

void FormDeviceDetect::redetectDevice(bool)
{
    if (m_tablet)
        m_tablet->clear();
    stopDetectDevice();
    init();
    startSignals();
}

void FormDeviceDetect::closeDialog()
{
    stopDetectDevice();
    emit sigCloseDeviceDetect();
}

void FormDeviceDetect::onDeviceStateChanged(YqGlobal::MediaType type)
{
    getDeviceInfo(type);
    if (type == YqGlobal::MediaSpeaker)
        m_speaker->stopDetect();
    else if (type == YqGlobal::MediaMicrophone)
        emit sigStartDetectMicrophone(m_inClass);
}

void FormDeviceDetect::onDetectReulst(int bit)
{
    m_resultMask |= bit;
    if ((m_resultMask & kSuccessBits) == kSuccessBits)
        YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("dtpsucs"), QLatin1String(kTrackCode));
    if (m_reportFailure && (m_resultMask & kFailureBits) != 0) {
        m_reportFailure = false;
        YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("dtpfail"), QLatin1String(kTrackCode));
    }
}

void FormDeviceDetect::onToastWidgetVisible(const ToastType& type, bool visible)
{
    if (!visible) {
        if (m_bubble)
            m_bubble->close();
        return;
    }
    if (!m_bubble) {
        m_bubble = new CToastWidget(this);
        m_bubble->setObjectName(QStringLiteral("device_detect_bubble"));
    }
    auto anchor = [this](QWidget* page) { return page->mapTo(this, QPoint(0, 0)); };
    const auto noData = [this] {
        m_bubble->setArrowLayout(ArrowTop);
        m_bubble->setStartPos(295, 0);
        m_bubble->setContentMargin(5);
        m_bubble->setTextAlignment(Qt::AlignCenter);
    };
    const auto help = [this] {
        m_bubble->setArrowLayout(ArrowBottom);
        m_bubble->setStartPos(120, 0);
        m_bubble->setContentMargin(15);
        m_bubble->setTextAlignment(Qt::AlignLeft);
    };
    switch (type) {
    case ToastNetworkHelp: {
        const QPoint at = anchor(m_network);
        m_bubble->setText(tr("Please refer to the following reasons for poor network:\n1. It is recommended to use limited "
                             "network, which is more stable than WiFi class determine the process;\n2. It is recommended to "
                             "close other network videos or filesdownload tools;\n3. It is recommended to use the network of "
                             "China Unicom or telecom and other large operators Network service;"));
        m_bubble->setGeometry(at.x() + 40, at.y() + 20, 300, 200);
        m_bubble->setStartPos(120, 0);
        m_bubble->setTextAlignment(Qt::AlignLeft);
        m_bubble->setContentMargin(15);
        m_bubble->setArrowLayout(ArrowTop);
        break;
    }
    case ToastMicrophoneHelp: {
        const QPoint at = anchor(m_microphone);
        m_bubble->setText(tr("There is a problem with the microphone,please refer to the following reasons:\n1.Microphone is "
                             "connected and turned on;\n2. Confirm that the speaker volume has been adjusted to a large enough "
                             "volume;\n3. Try to plug in the microphone again or replace the socket;\n4. Speak into the "
                             "microphone when trying to test;"));
        m_bubble->setGeometry(at.x(), at.y() - 158, 300, 160);
        help();
        break;
    }
    case ToastSpeakerHelp: {
        const QPoint at = anchor(m_speaker);
        m_bubble->setText(tr("There is a problem with the microphone. You can try:\n1. Plug and unplug the loudspeaker "
                             "again;\n2. Select new equipment;"));
        m_bubble->setGeometry(at.x() + 20, at.y() - 118, 200, 120);
        help();
        break;
    }
    case ToastMicrophoneNoData: {
        const QPoint at = anchor(m_microphone);
        m_bubble->setText(tr("No data"));
        m_bubble->setGeometry(at.x() + 20, at.y() + 68, 325, 65);
        noData();
        break;
    }
    case ToastSpeakerNoData: {
        const QPoint at = anchor(m_speaker);
        m_bubble->setText(tr("No data"));
        m_bubble->setGeometry(at.x() + 20, at.y() + m_speaker->height() - 25, 325, 60);
        noData();
        break;
    }
    case ToastCameraNoData: {
        const QPoint at = anchor(m_camera);
        m_bubble->setText(tr("No data"));
        m_bubble->setGeometry(at.x() - 5, at.y() + 70, 325, 65);
        noData();
        break;
    }
    case ToastNoData:
        break;
    }
    if (type != ToastNoData)
        m_bubble->setTriangleSize(12, 10);
    m_bubble->show();
    m_bubble->raise();
}

void FormDeviceDetect::resizeEvent(QResizeEvent* event)
{
    QBitmap shape(size());
    shape.fill(Qt::color0);
    QPainter painter(&shape);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(rect(), 6, 6);
    painter.fillPath(path, Qt::color1);
    painter.end();
    setMask(shape);
    QWidget::resizeEvent(event);
}
