#include "CYavWindow.h"

#include "CNetworkDetection.h"
#include "CUserCustomConfig.h"
#include "ClassRecordProfile.h"
#include "CYqMessageBox.h"
#include "CYqYavCore.h"
#include "CYqYavWebView.h"
#include "CYqYavWebViewConfig.h"
#include "NetworkInfo.h"
#include "Uifeatures.h"
#include "YavClientGlobal.h"
#include "YavClientHooks.h"
#include "YqVirtualAudioDevice.h"
#include "YqTrackAgent.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDebug>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QNetworkReply>
#include <QSettings>
#include <QThread>
#include <QTimer>
#include <QUrl>

namespace {
const QString kToQt = QStringLiteral("sendMessageToQt");
const QString kSocket = QStringLiteral("dovivav_socket");
const QString kToJs = QStringLiteral("sendMessageToJs");

CYqYavWebViewConfig lobbyConfig()
{
    CYqYavWebViewConfig config;
    config.showLogo = false;
    config.coverUntilShown = false;
    config.compactStyle = 0;
    config.engineOption = 10000;
    config.backgroundColor = QStringLiteral("rgba(255,255,255,1)");
    config.iconColor = QStringLiteral("rgba(0,0,0,0.5)");
    config.textColor = QStringLiteral("rgba(0,0,0,0.5)");
    return config;
}

QString text(const QMap<QString, QVariant>& map, const char* key)
{
    return map.value(QLatin1String(key)).toString();
}
} // namespace

CYavWindow::CYavWindow(QWidget* parent)
    : QWidget(parent)
{
    CYqYavCore* core = CYqYavCore::instance();
    m_shadowEnabled = !core->isUseCefSelfRendering();
    setProperty("windowShadowMargin", m_shadowEnabled ? m_shadowMargin : 0);
    core->lobbyWindow = this;

    qInfo() << "screen dpi:" << getScreenDpi();
    const QSize signIn = scaled(core->uiMetrics.loginWindowWidth, core->uiMetrics.loginWindowHeight);
    setFixedSize(signIn.width() + 2 * m_shadowMargin, signIn.height() + 2 * m_shadowMargin);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    setWindowTitle(QStringLiteral("Halbrook Yavel"));

    m_mainWidget = new QWidget(this);
    m_mainWidget->setGeometry(m_shadowMargin / 2, m_shadowMargin / 2, signIn.width() + m_shadowMargin,
                              signIn.height() + m_shadowMargin);
    m_mainWidget->setObjectName(QStringLiteral("WindowMainWidget"));
    m_mainWidget->setStyleSheet(QStringLiteral("QWidget#WindowMainWidget{background-color:rgb(255,255,255);}"));
    if (!m_shadowEnabled)
        setStyleSheet(QStringLiteral("QWidget{background-color:rgb(240,240,240);}"));

    m_dragArea = new QLabel(m_mainWidget);
    m_dragArea->setGeometry(48, 0, m_mainWidget->width() - 96, 30);
    m_dragArea->setStyleSheet(QStringLiteral("QLabel{background-color:transparent;border:0px solid red;}"));
    m_dragArea->setFocusPolicy(Qt::NoFocus);
    m_dragArea->installEventFilter(this);

    m_mainLayout = new QHBoxLayout(m_mainWidget);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);

    createYqWebView(signInAddress(true));
    m_webView->show();
    m_dragArea->show();
    m_dragArea->raise();
    moveToScreenCentre();

    CNetworkDetection* detection = CNetworkDetection::instance();
    connect(detection, &CNetworkDetection::sigNetworkStatusChanged, this, &CYavWindow::onNetworkStatusChanged);
    onNetworkStatusChanged(detection->getCurNetworkStatus());
}

void CYavWindow::installAsLobbyWindow()
{
    YavClientHooks::instance().createLobbyWindow = [] { return new CYavWindow(nullptr); };
}

CYavWindow::~CYavWindow()
{
    stopUrlCheck();
    if (CYqYavCore::instance()->lobbyWindow == this)
        CYqYavCore::instance()->lobbyWindow = nullptr;
}

QString CYavWindow::pageAddress(const QString& base, bool withUuid)
{
    CYqYavCore* core = CYqYavCore::instance();
    QString address = QStringLiteral("%1?role=%2&version=%3&platform=QT&t=%4")
                          .arg(base, core->loginInfo.role, core->appConfig.version,
                               YavClientGlobal::getCurrentTimeStamp());
    if (withUuid)
        address += QStringLiteral("&uuid=") + core->getUserUuid();
    return address;
}

QString CYavWindow::signInAddress(bool withUuid)
{
    return pageAddress(CYqYavCore::instance()->appConfig.networkUrl.login_url, withUuid);
}

QString CYavWindow::urlForLog(const QString& url)
{
    return QUrl(url).adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}

QString CYavWindow::signInLogText(const QString& json)
{
    QJsonParseError error{};
    QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return QStringLiteral("(not a JSON object, %1 characters)").arg(json.size());
    QJsonObject object = document.object();
    object.remove(QStringLiteral("password"));
    const QString token = object.value(QStringLiteral("accessToken")).toString();
    if (object.contains(QStringLiteral("accessToken")))
        object.insert(QStringLiteral("accessToken"), token.isEmpty() ? QString() : QStringLiteral("***"));
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

void CYavWindow::parseWebMsg(const QString& text, QMap<QString, QVariant>& map)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (document.isObject())
        map = document.object().toVariantMap();
}

QSize CYavWindow::scaled(int width, int height) const
{
    const double factor = getScreenDpi();
    return QSize(int(width * factor), int(height * factor));
}

double CYavWindow::getScreenDpi() const
{
    return YavClientGlobal::getScreenDpiFactor();
}

void CYavWindow::createYqWebView(const QString& url)
{
    if (m_webView)
        return;
    qInfo().noquote() << "lobby page:" << urlForLog(url);
    m_webView = new CYqYavWebView(url, m_mainWidget, lobbyConfig());
    connect(m_webView, &CYqYavWebView::sigReceivedWebViewMessage, this, &CYavWindow::onReceivedWebViewMessage);
    connect(m_webView, &CYqYavWebView::sigReceivedWebViewMessageWithCallback, this,
            &CYavWindow::onReceivedWebViewMessageWithCallback);
    connect(m_webView, &CYqYavWebView::sigLoadEnd, this, &CYavWindow::onLoadEnd);
    connect(m_webView, &CYqYavWebView::sigCloseClicked, this, &CYavWindow::onQuitApp, Qt::QueuedConnection);
    connect(m_webView, &CYqYavWebView::sigPosChanged, this, &CYavWindow::onNoNetworkWidgetPosChanged);
    m_mainLayout->addWidget(m_webView);
}

void CYavWindow::changeSize(int width, int height, int margin)
{
    setProperty("windowShadowMargin", m_shadowEnabled ? margin : 0);
    if (size() == QSize(width + 2 * margin, height + 2 * margin))
        return;
    setFixedSize(width + 2 * margin, height + 2 * margin);
    m_mainWidget->setGeometry(m_shadowMargin / 2, m_shadowMargin / 2, width + m_shadowMargin, height + m_shadowMargin);
}

void CYavWindow::moveToScreenCentre(int)
{
    const QRect area = YavClientGlobal::getScreenAvailableGeometry();
    move(qMax(0, area.x() + (area.width() - width()) / 2), qMax(0, area.y() + (area.height() - height()) / 2));
}

void CYavWindow::fitTo(const QSize& wanted)
{
    const QRect area = YavClientGlobal::getScreenAvailableGeometry();
    int w = wanted.width();
    int h = wanted.height();
    bool clipped = false;
    if (area.width() < w + m_shadowMargin) {
        w = area.width();
        clipped = true;
    }
    if (area.height() < h + m_shadowMargin) {
        h = area.height();
        clipped = true;
    }
    changeSize(w, h, clipped ? 0 : m_shadowMargin);
    moveToScreenCentre();
}

void CYavWindow::maximizeApp()
{
    CYqYavCore* core = CYqYavCore::instance();
    if (m_maximised) {
        m_maximised = false;
        fitTo(scaled(core->uiMetrics.lobbyWindowWidth, core->uiMetrics.lobbyWindowHeight));
    } else {
        m_maximised = true;
        const QRect area = YavClientGlobal::getScreenAvailableGeometry();
        changeSize(area.width(), area.height(), 0);
        move(area.topLeft());
        if (m_webView)
            m_webView->show();
    }
    if (m_webView)
        m_webView->activateWindow();
}

void CYavWindow::screenAvailableGeometryChanged()
{
    CYqYavCore* core = CYqYavCore::instance();
    if (m_maximised) {
        const QRect area = YavClientGlobal::getScreenAvailableGeometry();
        changeSize(area.width(), area.height(), 0);
        move(area.topLeft());
    } else if (m_onSignInPage) {
        fitTo(scaled(core->uiMetrics.loginWindowWidth, core->uiMetrics.loginWindowHeight));
    } else {
        fitTo(scaled(core->uiMetrics.lobbyWindowWidth, core->uiMetrics.lobbyWindowHeight));
    }
    if (m_webView)
        m_webView->activateWindow();
}

void CYavWindow::loginFinished()
{
    m_maximised = true;
    maximizeApp();
}

void CYavWindow::refreshWebView()
{
    if (m_webView)
        m_webView->reload();
}

bool CYavWindow::isUploading() const
{
    // The upload board belongs to the upload library; without it nothing is being uploaded here.
    return false;
}

void CYavWindow::logout()
{
    if (m_onSignInPage)
        return;
    CYqYavCore* core = CYqYavCore::instance();
    changeSize(scaled(core->uiMetrics.loginWindowWidth, core->uiMetrics.loginWindowHeight).width(),
               scaled(core->uiMetrics.loginWindowWidth, core->uiMetrics.loginWindowHeight).height(), m_shadowMargin);
    moveToScreenCentre();
    m_onSignInPage = true;
    if (m_webView) {
        m_webView->setUrl(signInAddress(true));
        m_webView->show();
    }
    m_dragArea->show();
    m_dragArea->raise();
    YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("lgo"), QStringLiteral("0090"));
}

void CYavWindow::switchToLobbyPage()
{
    if (!m_onSignInPage)
        return;
    m_onSignInPage = false;
    CYqYavCore* core = CYqYavCore::instance();
    const QString url = pageAddress(core->appConfig.networkUrl.home_url, true);
    qInfo().noquote() << "navigate to url:" << urlForLog(url);
    delete m_webView;
    createYqWebView(url);
    m_webView->show();
    loginFinished();
    m_dragArea->show();
    m_dragArea->raise();
    if (core->isSelfTeacher() && core->appConfig.recordPlayout)
        checkAudioVirDeviceExist();
}

void CYavWindow::checkAudioVirDeviceExist()
{
    if (YqVirtualAudioDevice::isPresent())
        return;
    qWarning() << "in yavwindow checkAudioVirDeviceExist, virsual device not exist ";
    auto* box = new CYqMessageBox(this, true, 0);
    box->setObjectName(QStringLiteral("AudioDriverBox"));
    box->setMsgText(QStringLiteral("未检测到虚拟声卡驱动，是否立即修复？否则程序无法录制系统声音。"));
    // The left button reads "cancel": the user goes on without system sound.
    connect(box, &YqBaseMsgBox::sigBtRightClicked, this, &CYavWindow::onInstallAudioDriver);
    box->show();
}

void CYavWindow::onInstallAudioDriver()
{
    YqVirtualAudioDevice::openInstaller(QStringLiteral("../Resources/BackgroundMusic.pkg"));
}

void CYavWindow::onLoadEnd(bool bOK)
{
    if (bOK) {
        if (m_webView)
            m_webView->show();
    } else {
        m_dragArea->show();
        m_dragArea->raise();
    }
}

void CYavWindow::sendToPage(const QString& name, const QString& data)
{
    if (m_webView)
        m_webView->sendMessageToJs(kToJs, name, data);
}

void CYavWindow::onReceivedWebViewMessage(QString method, QString action, QString data)
{
    qInfo().noquote() << "receiveMessage:" << method << action;
    if (action != QLatin1String("loginSuccess") && action != QLatin1String("enterDovivav"))
        qDebug().noquote() << data;
    if (method != kToQt)
        return;

    if (action == QLatin1String("onLoadSuccess")) {
        qDebug() << "onLoadSuccess::::";
        // Only this window's page (sign-in and lobby) receives the remembered sign-in.
        sendToPage(QStringLiteral("loginInfo"), YavClientGlobal::getWebViewInitData(m_maximised, true));
    } else if (action == QLatin1String("track")) {
        YqTrackAgent::instance()->OnEventDataTriger(data);
    } else if (action == QLatin1String("loginSuccess")) {
        onLoginSuccess(data);
    } else if (action == QLatin1String("close")) {
        onQuitApp();
    } else if (action == QLatin1String("minimize")) {
        showMinimized();
    } else if (action == QLatin1String("maximize")) {
        maximizeApp();
    } else if (action == QLatin1String("onDragAreaMouseDown")) {
    } else if (action == QLatin1String("enterDovivav")) {
        onEnterDovivav(data);
    } else if (action == QLatin1String("getYqlUrl")) {
    } else if (action == QLatin1String("refreshWeb")) {
        if (CYqYavCore::instance()->appConfig.serverAppConfig.openWebOptimize)
            refreshWebView();
    } else if (action == QLatin1String("logout")) {
        logout();
    } else if (action == QLatin1String("openUrlWithBrowser")) {
        QMap<QString, QVariant> map;
        parseWebMsg(data, map);
        const QUrl url(text(map, "url"), QUrl::TolerantMode);
        const QString scheme = url.scheme().toLower();
        // Only web addresses: a page must not start local programs or open local files.
        if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
            QDesktopServices::openUrl(url);
    } else if (action == QLatin1String("openSetting")) {
        QMap<QString, QVariant> map;
        parseWebMsg(data, map);
        const QString type = text(map, "type");
        if (type.compare(QLatin1String("about"), Qt::CaseInsensitive) == 0)
            emit sigOpenAboutDialog();
        else
            Uifeatures::instance()->onHandleSysMenu(type, false);
    } else if (action == QLatin1String("eyeshield")) {
        qInfo().noquote() << "eyeShieldStatus：" << data;
        CYqYavCore::instance()->setEyeProtectionMode(data == QLatin1String("1"));
    } else if (action == QLatin1String("confirm")) {
        openConfirm(data);
    } else if (action == QLatin1String("dragrect")) {
        QMap<QString, QVariant> map;
        parseWebMsg(data, map);
        m_dragArea->setGeometry(map.value(QStringLiteral("left")).toInt(), 0, map.value(QStringLiteral("width")).toInt(),
                                map.value(QStringLiteral("height")).toInt());
    } else if (action == QLatin1String("replay") || action == QLatin1String("openPlayer")
               || action == QLatin1String("closePlayer") || action == QLatin1String("uploadLessonId")
               || action == QLatin1String("fileDownload") || action == QLatin1String("formatDetect")) {
        qWarning().noquote() << "lobby message not available in this build:" << action;
    }
}

void CYavWindow::onReceivedWebViewMessageWithCallback(QString method, QString action, QString data, QString msgUuid,
                                                      int)
{
    qInfo().noquote() << "receiveMessage callback:" << method << action;
    if (method != kSocket)
        return;
    if (action == QLatin1String("pingUrl")) {
        QMap<QString, QVariant> map;
        parseWebMsg(data, map);
        const QString url = text(map, "url");
        if (!url.isEmpty())
            checkUrl(url, msgUuid);
        return;
    }
    if (!m_callbackEvents.contains(action))
        m_callbackEvents.append(action);
    if (action == QLatin1String("isUploading") && m_webView) {
        const QJsonObject answer{{QStringLiteral("isUploading"), false}};
        m_webView->sendMessageToJsWithCallback(kSocket, action, QString::fromUtf8(QJsonDocument(answer).toJson()),
                                               msgUuid);
    }
}

void CYavWindow::onLoginSuccess(const QString& data)
{
    qInfo().noquote() << "loginSuccess:" << signInLogText(data);
    QMap<QString, QVariant> map;
    parseWebMsg(data, map);
    const QMap<QString, QVariant> user = map.value(QStringLiteral("data")).toMap();
    // A sign-in without token or user id would leave a half signed-in client: stay on the page.
    if (map.value(QStringLiteral("accessToken")).type() != QVariant::String || text(map, "accessToken").isEmpty()
        || text(user, "uid").isEmpty()) {
        qWarning() << "sign-in data without access token or user id, ignored";
        return;
    }
    CYqYavCore* core = CYqYavCore::instance();
    LoginInfo& login = core->loginInfo;
    login.accessToken = text(map, "accessToken");
    login.selfInfo.userId = text(user, "uid");
    login.lastLoginUid = login.selfInfo.userId;
    login.selfInfo.name = text(user, "nickname");
    login.selfInfo.role = text(user, "userType");
    login.selfInfo.roleName = text(user, "roleName");
    login.rememberPassword = map.value(QStringLiteral("cachePwd")).toBool();
    login.mobile = text(map, "mobile");
    login.accountNumber = text(user, "accountNumber");
    login.password = text(map, "password");
    QJsonObject stored = QJsonDocument::fromJson(data.toUtf8()).object();
    stored.remove(QStringLiteral("password"));
    login.selfInfo.rawInfo = stored.isEmpty() ? QString() : QString::fromUtf8(QJsonDocument(stored).toJson(QJsonDocument::Compact));

    YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("lgi"), QStringLiteral("0090"));
    core->saveUserLoginData();
    QTimer::singleShot(500, this, &CYavWindow::switchToLobbyPage);
}

void CYavWindow::onEnterDovivav(const QString& data)
{
    QMap<QString, QVariant> map;
    parseWebMsg(data, map);
    CYqYavCore* core = CYqYavCore::instance();
    CourseInfo& course = core->courseInfo;
    course.classId = map.value(QStringLiteral("classId")).toUInt();
    course.lessonId = map.value(QStringLiteral("lessonId")).toInt();
    course.prodId = text(map, "prodId");
    course.lessonName = text(map, "lessonName");
    course.enterDovivavMessage = data;
    course.aiLessonNeedUpload = map.value(QStringLiteral("aiLessonNeedUpload")).toBool();
    course.playType = map.value(QStringLiteral("playType")).toInt();
    course.classType = map.value(QStringLiteral("classType")).toInt();
    course.courseMark = map.value(QStringLiteral("courseMark")).toInt();
    course.grindingScenario = map.value(QStringLiteral("grindingScenario")).toInt();
    course.isGrindingScenario = map.value(QStringLiteral("isGrindingScenario")).toBool();
    course.progress = QStringLiteral("PRE_LESSON");
    course.realmStage = QStringLiteral("LESSON_NOT_START");
    if (course.isGrindingScenario)
        core->loginInfo.selfInfo.role = QStringLiteral("TEACHER");

    qInfo() << "CYqYavCore: " << course.classId;
    YavClientGlobal::serializedDumpInfo();
    const QMap<QString, QString> params{
        {QStringLiteral("isAiRecord"),
         course.aiLessonNeedUpload ? QStringLiteral("isAiRecord = yes") : QStringLiteral("isAiRecord = no")}};
    YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("isAiRecord"), params, QStringLiteral("0090"));
    autoDeviceDetection();
}

void CYavWindow::autoDeviceDetection()
{
    CYqYavCore* core = CYqYavCore::instance();
    const ServerAppConfig& server = core->appConfig.serverAppConfig;
    if (!server.useNewDeviceDetection) {
        emit sigEnterDovivav();
        return;
    }
    QSettings settings(core->getLocalSettingsFilePath(), QSettings::IniFormat);
    const qint64 last = settings.value(QStringLiteral("user_data/lastAutoDeviceDetectionTime"), 0).toLongLong();
    const qint64 elapsed = QDateTime::currentSecsSinceEpoch() / 60 - last;
    if (elapsed > server.autoDeviceDetectionLimit || elapsed > server.selectDeviceDetectionLimit) {
        // The device check window is not part of this build: the prompt lets the user go on.
        auto* box = new CYqMessageBox(this, true, 0);
        box->setMsgText(QStringLiteral("为保证您的上课质量\r\n建议先进行设备检测再上课"));
        box->setLeftBtText(QStringLiteral("直接上课"));
        box->setRightBtText(QStringLiteral("去检测"));
        connect(box, &YqBaseMsgBox::sigBtLeftClicked, this, &CYavWindow::sigEnterDovivav);
        connect(box, &YqBaseMsgBox::sigBtRightClicked, this, &CYavWindow::sigEnterDovivav);
        box->show();
        return;
    }
    emit sigEnterDovivav();
}

void CYavWindow::openConfirm(const QString& data)
{
    QMap<QString, QVariant> map;
    parseWebMsg(data, map);
    const QString content = text(map, "content");
    const QString uuid = text(map, "uuid");
    if (content.isEmpty() || uuid.isEmpty())
        return;
    auto* box = new CYqMessageBox(this, true, 0);
    box->setMsgText(content);
    box->setProperty("uuid", uuid);
    connect(box, &YqBaseMsgBox::sigCloseClicked, this, &CYavWindow::onWebviewCancel);
    connect(box, &YqBaseMsgBox::sigBtLeftClicked, this, &CYavWindow::onWebviewCancel);
    connect(box, &YqBaseMsgBox::sigBtRightClicked, this, &CYavWindow::onWebviewConfirm);
    box->show();
}

void CYavWindow::onWebviewConfirm()
{
    if (auto* box = qobject_cast<CYqMessageBox*>(sender()))
        sendWebviewConfirmMessage(box->property("uuid").toString(), true);
}

void CYavWindow::onWebviewCancel()
{
    if (auto* box = qobject_cast<CYqMessageBox*>(sender()))
        sendWebviewConfirmMessage(box->property("uuid").toString(), false);
}

void CYavWindow::sendWebviewConfirmMessage(const QString& uuid, bool ok)
{
    const QJsonObject answer{{QStringLiteral("uuid"), uuid}, {QStringLiteral("ok"), ok}};
    sendToPage(QStringLiteral("confirm"), QString::fromUtf8(QJsonDocument(answer).toJson()));
}

void CYavWindow::checkUrl(const QString& url, const QString& callbackId)
{
    if (url.isEmpty())
        return;
    stopUrlCheck();
    auto* thread = new QThread;
    auto* checker = new NetworkInfo(url, 6000, nullptr);
    m_urlCheckThread = thread;
    m_urlChecker = checker;
    checker->moveToThread(thread);
    connect(thread, &QThread::finished, checker, &QObject::deleteLater);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // The thread ends after its one ping, also when this window no longer wants the answer.
    connect(checker, &NetworkInfo::sigNetworkDelay, thread, &QThread::quit, Qt::DirectConnection);
    const quint64 check = ++m_urlCheckNumber;
    connect(checker, &NetworkInfo::sigNetworkDelay, this, [this, callbackId, check](double delay) {
        if (check == m_urlCheckNumber) // a newer check replaced this one
            sendUrlResult(delay, callbackId);
    }, Qt::QueuedConnection);
    connect(thread, &QThread::started, checker, &NetworkInfo::checkNetworkDelay);
    thread->start();
}

void CYavWindow::stopUrlCheck()
{
    // Never waits: a running ping finishes on its own thread, which then deletes itself.
    ++m_urlCheckNumber;
    if (m_urlChecker)
        m_urlChecker->disconnect(this);
    m_urlChecker = nullptr;
    if (m_urlCheckThread) {
        m_urlCheckThread->disconnect(this);
        m_urlCheckThread->quit();
    }
    m_urlCheckThread = nullptr;
}

void CYavWindow::sendUrlResult(double delayMs, const QString& callbackId)
{
    qInfo() << "pingurl:sendUrlResult:" << delayMs << callbackId;
    if (!m_webView)
        return;
    const QJsonObject answer{{QStringLiteral("isAlive"), delayMs < 800}};
    m_webView->sendMessageToJsWithCallback(kSocket, QStringLiteral("pingUrl"),
                                           QString::fromUtf8(QJsonDocument(answer).toJson()), callbackId);
}

void CYavWindow::onQuitApp()
{
    if (m_onSignInPage) {
        hide();
        emit sigQuitApp();
        return;
    }
    auto* box = new CYqMessageBox(this, true, 0);
    box->setMsgText(isUploading() ? QStringLiteral("您有课程待上传，确定要退出Halbrook Yavel吗？")
                                  : QStringLiteral("确定要退出Halbrook Yavel吗？"));
    connect(box, &YqBaseMsgBox::sigBtRightClicked, this, &CYavWindow::onConfirmQuitClassroom);
    box->show();
}

void CYavWindow::onConfirmQuitClassroom()
{
    hide();
    emit sigQuitApp();
}

void CYavWindow::onAddUploadItem(QString lessonId, QString type, QString)
{
    qInfo().noquote() << "upload item not shown, no upload board in this build:" << lessonId << type;
}

void CYavWindow::onNetworkStatusChanged(bool bOnline)
{
    // The no-network overlay is not part of this build; the page is reloaded when the network
    // comes back, as the overlay's removal would.
    if (!bOnline) {
        m_offline = true;
        return;
    }
    if (!m_offline)
        return;
    m_offline = false;
    if (m_webView) {
        if (m_onSignInPage)
            m_webView->setUrl(signInAddress(false));
        else
            m_webView->reload();
        m_webView->show();
    }
    m_dragArea->show();
    m_dragArea->raise();
}

void CYavWindow::onNoNetworkWidgetPosChanged(QPoint pos)
{
    if (m_maximised)
        return;
    move(pos - m_mainWidget->pos());
}

bool CYavWindow::event(QEvent* event)
{
    if (event->type() == QEvent::Close) {
        CYqYavCore::instance()->setEyeProtectionMode(false);
        event->ignore();
        onQuitApp();
        return true;
    }
    return QWidget::event(event);
}

bool CYavWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_dragArea)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_windowPositionAtPress = pos();
        m_pressPosition = static_cast<QMouseEvent*>(event)->globalPos();
        m_dragPressed = true;
        return false;
    case QEvent::MouseMove:
        if (m_dragPressed)
            move(static_cast<QMouseEvent*>(event)->globalPos() + (m_windowPositionAtPress - m_pressPosition));
        return true;
    case QEvent::MouseButtonRelease:
        m_dragPressed = false;
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

void CYavWindow::onGetOSSUserCustomConfigFinished()
{
    CYqYavCore* core = CYqYavCore::instance();
    if (auto* reply = qobject_cast<QNetworkReply*>(sender())) {
        if (reply->error() == QNetworkReply::NoError) {
            const QByteArray body = reply->readAll();
            qInfo().noquote() << "onGetOSSUserCustomConfigFinished:" << QString::fromUtf8(body);
            YqLobby::CustomConfigTargets targets;
            targets.userConfigDir = core->getUserConfigDir();
            targets.exeConfigDir = core->getExeConfigDir();
            targets.serverConfig = &core->appConfig.serverAppConfig;
            YqLobby::applyUserCustomConfig(body, targets);
        }
        reply->deleteLater();
    }
    YqLobby::applyPersistedServerConfig(core->getUserInfoFilePath(), &core->appConfig.serverAppConfig);
}

void CYavWindow::onCheckSkinPermission(const YqYavCore::Request& request, const YqYavCore::Response& response)
{
    if (response.code != 0) {
        qInfo().noquote() << "onCheckSkinPermission" << urlForLog(request.url);
        qInfo().noquote() << "error : " << response.message;
        return;
    }
    CYqYavCore* core = CYqYavCore::instance();
    if (YqLobby::chosenSkinLost(core->getUserInfoFilePath(), response.data))
        core->changeAppTheme(YqGlobal::ThemeDefault, -1, true);
}

void CYavWindow::resetObsRecordParameter()
{
    CYqYavCore* core = CYqYavCore::instance();
    if (core->isSelfStudent())
        return;
    YqLobby::writeClassRecordProfile(core->getUserConfigDir() + QStringLiteral("/obsrecord_class.ini"), core->isRECRoom());
}
