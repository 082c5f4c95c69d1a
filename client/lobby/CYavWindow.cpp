/*
 * Runs the main window, which shows the sign-in page and then the lobby page, and turns page
 * messages into actions. Plain messages enter at onReceivedWebViewMessage, those with an answer id
 * at onReceivedWebViewMessageWithCallback. Sign-in runs from onLoginSuccess over a timer to
 * switchToLobbyPage; a lesson runs from onEnterDovivav through autoDeviceDetection to
 * sigEnterDovivav. m_onSignInPage and m_maximised choose sizes, addresses and the way of quitting,
 * so they must match what is on show. The upload board, replay window and network notice are made
 * on demand, so their pointers are checked before use.
 */
#include "CYavWindow.h"

#include "CClassroomServices.h"
#include "CHttpDownload.h"
#include "LobbyPlayerHooks.h"
#include "SocketEventRecords.h"
#include "CNetworkDetection.h"
#include "CNoNetworkWidget.h"
#include "CReplayWidget.h"
#include "CToastMessage.h"
#include "CWebViewRectManager.h"
#include "CUploaderManager.h"
#include "CYqNetworkRequest.h"
#include "ProgressBoard.h"
#include "YavClientCore.h"
#include "UrlUtility.h"
#include "YqVideoInfo.h"
#include "CUserCustomConfig.h"
#include "ClassRecordProfile.h"
#include "CYqMessageBox.h"
#include "CYqYavCore.h"
#include "CYqYavWebView.h"
#include "CYqYavWebViewConfig.h"
#include "NetworkInfo.h"
#include "OpenBox.h"
#include "Uifeatures.h"
#include "YavClientGlobal.h"
#include "YavClientHooks.h"
#include "AudioMixDelegate.h"
#include "YavClientWiring.h"
#include "YqVirtualAudioDevice.h"
#include "YqTrackAgent.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDebug>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QNetworkReply>
#include <QPainter>
#include <QSettings>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QtConcurrent>

namespace {
// The first argument of a message is its kind: kToQt comes from the page, kToJs goes to it, and
// kSocket is used both ways for requests that may carry an answer id.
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

// Shared by all windows of the process. As a QPointer it turns null when the detector is deleted,
// and networkDetection() then falls back to the usual choice.
QPointer<CNetworkDetection> chosenDetection;

// The detector the window follows; none when the program runs without probes of outside hosts
// (the network then counts as online).
CNetworkDetection* networkDetection()
{
    if (chosenDetection)
        return chosenDetection.data();
    return YavClientHooks::instance().networkDetection ? CNetworkDetection::instance() : nullptr;
}

// A key that is not in the map gives an empty text, and a number gives its digits, so callers need
// no separate check of the type.
QString text(const QMap<QString, QVariant>& map, const char* key)
{
    return map.value(QLatin1String(key)).toString();
}
} // namespace

// Builds the window at sign-in size and loads the sign-in page at once. The uploader and the
// network detector are connected last, when the view and the drag area they lead to exist.
CYavWindow::CYavWindow(QWidget* parent)
    : QWidget(parent)
{
    CYqYavCore* core = CYqYavCore::instance();
    // With self-rendering on, the shadow is off: the "windowShadowMargin" property is 0 and the
    // window gets a plain grey background.
    m_shadowEnabled = !core->isUseCefSelfRendering();
    setProperty("windowShadowMargin", m_shadowEnabled ? m_shadowMargin : 0);
    core->lobbyWindow = this;

    qInfo() << "screen dpi:" << getScreenDpi();
    const QSize signIn = scaled(core->uiMetrics.loginWindowWidth, core->uiMetrics.loginWindowHeight);
    // The margin is added on both sides: with a margin of 20 and a page 400 wide the window is 440
    // wide. The main widget then starts at 10 and is 420 wide, which leaves 10 for the border on
    // each side.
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
    // The strip along the top leaves 48 pixels free at each end, where clicks still reach the
    // page.
    m_dragArea->setGeometry(48, 0, m_mainWidget->width() - 96, 30);
    m_dragArea->setStyleSheet(QStringLiteral("QLabel{background-color:transparent;border:0px solid red;}"));
    m_dragArea->setFocusPolicy(Qt::NoFocus);
    // The label does nothing itself; eventFilter turns presses and moves on it into moves of the
    // window.
    m_dragArea->installEventFilter(this);

    m_mainLayout = new QHBoxLayout(m_mainWidget);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);

    createYqWebView(signInAddress(true));
    m_webView->show();
    m_dragArea->show();
    // The view was created later in the same parent and would cover the strip, so the strip has to
    // be raised over it.
    m_dragArea->raise();
    moveToScreenCentre();

    CUploaderManager* uploads = CUploaderManager::instance();
    connect(uploads, &CUploaderManager::sigReportAbnormalLesson, this, &CYavWindow::onReportAbnormalLesson,
            Qt::QueuedConnection);
    connect(uploads, &CUploaderManager::sigRecordNormalLesson, this, &CYavWindow::onRecordNormalLesson);
    connect(uploads, &CUploaderManager::sigIfUploadSuccess, this, &CYavWindow::onIfUploadSuccess);
    connect(uploads, &CUploaderManager::sigShowUploadBoard, this, [this] {
        // An emptied board stays hidden, and so does any on the sign-in page.
        if (isUploading() && !m_onSignInPage)
            showUploadBoard();
    });

    if (CNetworkDetection* detection = networkDetection()) {
        connect(detection, &CNetworkDetection::sigNetworkStatusChanged, this, &CYavWindow::onNetworkStatusChanged);
        // The signal tells only of changes, so the state at start is applied once by hand; a
        // client started offline gets the notice at once.
        onNetworkStatusChanged(detection->getCurNetworkStatus());
    }
}

// Has to be called before a window is constructed, because the constructor is where the detector's
// signal is connected. Later calls only affect the status asked for by onRefreshNetwork.
void CYavWindow::setNetworkDetection(CNetworkDetection* detection)
{
    chosenDetection = detection;
}

void CYavWindow::installAsLobbyWindow()
{
    // The hook holds a factory, so no window exists until the program asks for one.
    YavClientHooks::instance().createLobbyWindow = [] { return new CYavWindow(nullptr); };
    // The web panels' requests to the classroom's parts go through the services it installs.
    YavClientWiring::declare(QStringLiteral("CClassroomServices::install"), QStringLiteral("classroom"),
                             [] { return CClassroomServices::isInstalled(); });
}

// The replay window has no parent, so it has to be deleted here by hand; it is disconnected first
// so that nothing it emits while dying reaches this window. The other windows made with this
// window as parent go with it through Qt's ownership.
CYavWindow::~CYavWindow()
{
    stopUrlCheck();
    if (m_replayWidget) {
        m_replayWidget->disconnect(this);
        delete m_replayWidget.data();
    }
    // Cleared only while it still names this window, since a newer lobby window may have put
    // itself there.
    if (CYqYavCore::instance()->lobbyWindow == this)
        CYqYavCore::instance()->lobbyWindow = nullptr;
}

// Builds the address for the sign-in and lobby pages. The arg() call with several texts replaces
// all markers in one pass, so a "%2" inside a value is not taken for a marker. The time stamp
// makes the address differ from one load to a later one.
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
    // Scheme, host, port and path stay; the query, the fragment and the user part are removed,
    // since they can carry personal values.
    return QUrl(url).adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}

namespace {
// Walks arrays and objects recursively and shortens each text that begins with a web scheme. Other
// texts, numbers, booleans and null come back unchanged, and so does an address in the middle of a
// sentence.
QJsonValue withoutQueries(const QJsonValue& value)
{
    if (value.isString()) {
        const QString text = value.toString();
        if (text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
            || text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
            return CYavWindow::urlForLog(text);
        return value;
    }
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue& element : value.toArray())
            array.append(withoutQueries(element));
        return array;
    }
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            it.value() = withoutQueries(it.value());
        return object;
    }
    return value;
}
} // namespace

// Objects and arrays are written back compact with shortened addresses. Text that is no JSON
// document, such as the "1" of the eye protection message, is returned as it came.
QString CYavWindow::dataForLog(const QString& data)
{
    const QJsonDocument document = QJsonDocument::fromJson(data.toUtf8());
    if (document.isObject())
        return QString::fromUtf8(QJsonDocument(withoutQueries(document.object()).toObject()).toJson(QJsonDocument::Compact));
    if (document.isArray())
        return QString::fromUtf8(QJsonDocument(withoutQueries(document.array()).toArray()).toJson(QJsonDocument::Compact));
    return data;
}

QString CYavWindow::signInLogText(const QString& json)
{
    QJsonParseError error{};
    QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    // Text that cannot be parsed might still hold a password, so the log gets only its length.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return QStringLiteral("(not a JSON object, %1 characters)").arg(json.size());
    QJsonObject object = document.object();
    object.remove(QStringLiteral("password"));
    const QString token = object.value(QStringLiteral("accessToken")).toString();
    // An empty token stays empty and a filled one becomes stars, so the log shows whether a token
    // came without showing it.
    if (object.contains(QStringLiteral("accessToken")))
        object.insert(QStringLiteral("accessToken"), token.isEmpty() ? QString() : QStringLiteral("***"));
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

void CYavWindow::parseWebMsg(const QString& text, QMap<QString, QVariant>& map)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    // Text that is no JSON object leaves the map as it was; callers pass an empty map and then
    // read empty texts and zeros.
    if (document.isObject())
        map = document.object().toVariantMap();
}

QSize CYavWindow::scaled(int width, int height) const
{
    const double factor = getScreenDpi();
    // The cast cuts off the fraction: 375 at a factor of 1.25 is 468.75 and becomes 468.
    return QSize(int(width * factor), int(height * factor));
}

double CYavWindow::getScreenDpi() const
{
    return YavClientGlobal::getScreenDpiFactor();
}

void CYavWindow::createYqWebView(const QString& url)
{
    // An existing view is kept and the new address ignored; to load another page in it, setUrl is
    // used instead.
    if (m_webView)
        return;
    qInfo().noquote() << "lobby page:" << urlForLog(url);
    m_webView = new CYqYavWebView(url, m_mainWidget, lobbyConfig());
    connect(m_webView, &CYqYavWebView::sigReceivedWebViewMessage, this, &CYavWindow::onReceivedWebViewMessage);
    connect(m_webView, &CYqYavWebView::sigReceivedWebViewMessageWithCallback, this,
            &CYavWindow::onReceivedWebViewMessageWithCallback);
    connect(m_webView, &CYqYavWebView::sigLoadEnd, this, &CYavWindow::onLoadEnd);
    // Queued, so the quitting code runs after the view's signal has returned.
    connect(m_webView, &CYqYavWebView::sigCloseClicked, this, &CYavWindow::onQuitApp, Qt::QueuedConnection);
    // The view and the network notice report drags to the same slot, so either of them moves the
    // whole window.
    connect(m_webView, &CYqYavWebView::sigPosChanged, this, &CYavWindow::onNoNetworkWidgetPosChanged);
    m_mainLayout->addWidget(m_webView);
}

// Width and height are those of the page area; the margin comes on top at each side, and 0 is
// passed when the window fills the screen.
void CYavWindow::changeSize(int width, int height, int margin)
{
    setProperty("windowShadowMargin", m_shadowEnabled ? margin : 0);
    // With the size unchanged the geometry is left alone. The property above is set before this
    // test, as it can change while the size stays.
    if (size() == QSize(width + 2 * margin, height + 2 * margin))
        return;
    setFixedSize(width + 2 * margin, height + 2 * margin);
    m_mainWidget->setGeometry(m_shadowMargin / 2, m_shadowMargin / 2, width + m_shadowMargin, height + m_shadowMargin);
}

void CYavWindow::moveToScreenCentre(int)
{
    const QRect area = YavClientGlobal::getScreenAvailableGeometry();
    // On an area 1920 wide starting at 0, a window of 1240 goes to x = 340. One of 2000 would go
    // to -40 and is held at 0, so its top left corner stays reachable.
    move(qMax(0, area.x() + (area.width() - width()) / 2), qMax(0, area.y() + (area.height() - height()) / 2));
}

// Gives the wanted size, cut to the free screen area, and centres the window. If either direction
// is cut, the margin is dropped for both. On a free area of 1366 x 728 with a margin of 20, a
// wanted 1300 x 720 fits in width (1320) but not in height (740), so the result is 1300 x 728
// without margin.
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

// Toggles between the full free area and the normal lobby size. m_maximised is changed before the
// resize, so move and resize handlers already see the new state.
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

// Applies the present state again to the new screen area without toggling it. The maximised state
// is tested first, then the page on show decides between sign-in and lobby size.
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
    // maximizeApp toggles, so claiming the maximised state first makes it take the other branch
    // and give the window its normal lobby size.
    m_maximised = true;
    maximizeApp();
}

void CYavWindow::refreshWebView()
{
    if (m_webView)
        m_webView->reload();
}

ProgressBoard* CYavWindow::uploadBoard() const
{
    return m_uploadBoard;
}

CReplayWidget* CYavWindow::replayWidget() const
{
    return m_replayWidget;
}

CNoNetworkWidget* CYavWindow::noNetworkWidget() const
{
    return m_noNetworkWidget;
}

// True only while a board exists and has lessons waiting; it decides the quit question and whether
// the board comes up with the lobby.
bool CYavWindow::isUploading() const
{
    return m_uploadBoard && m_uploadBoard->prepareUploadNum() > 0;
}

// Returns the window to the sign-in page in the existing view. Called on the sign-in page it does
// nothing, so a repeated request neither reloads the page nor reports the event twice.
void CYavWindow::logout()
{
    if (m_onSignInPage)
        return;
    CYqYavCore* core = CYqYavCore::instance();
    changeSize(scaled(core->uiMetrics.loginWindowWidth, core->uiMetrics.loginWindowHeight).width(),
               scaled(core->uiMetrics.loginWindowWidth, core->uiMetrics.loginWindowHeight).height(), m_shadowMargin);
    moveToScreenCentre();
    // Set before the address is changed, so whatever asks during the load already sees the sign-in
    // state.
    m_onSignInPage = true;
    if (m_webView) {
        m_webView->setUrl(signInAddress(true));
        m_webView->show();
    }
    m_dragArea->show();
    m_dragArea->raise();
    YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("lgo"), QStringLiteral("0090"));
    // A player opened from the lobby page would otherwise outlast the page that controls it.
    closePlayer();
}

// Replaces the sign-in view with a new one for the lobby. The guard makes a second call harmless,
// for example when two sign-in messages each started the timer.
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
    // Resizes with the new view already in the layout, so the view takes the lobby size along with
    // the window.
    loginFinished();
    m_dragArea->show();
    // The new view lies above older children of the main widget, so the drag strip has to be
    // raised once more.
    m_dragArea->raise();
    // Only a teacher with playout recording on needs the virtual device; others are not asked
    // about it.
    if (core->isSelfTeacher() && core->appConfig.recordPlayout)
        checkAudioVirDeviceExist();
    if (isUploading())
        m_uploadBoard->show();
}

void CYavWindow::checkAudioVirDeviceExist()
{
    // A successful start of the device manager counts as proof that the device is there, so no box
    // appears.
    if (YqAudioMixBridget::initAudioDeviceManager())
        return;
    qWarning() << "in yavwindow checkAudioVirDeviceExist, virsual device not exist ";
    if (m_audioDriverBox)
        return;
    // It stays open while the repair runs, to say how it went.
    auto* box = new CYqMessageBox(false, this, true, 0);
    box->setObjectName(QStringLiteral("AudioDriverBox"));
    box->setMsgText(QStringLiteral("未检测到虚拟声卡驱动，是否立即修复？否则程序无法录制系统声音。"));
    // The left button reads "cancel": the user goes on without system sound.
    connect(box, &YqBaseMsgBox::sigBtLeftClicked, box, &QWidget::close);
    connect(box, &YqBaseMsgBox::sigCloseClicked, box, &QWidget::close);
    // This button does not close the box, so the same box can show the progress and offer another
    // try.
    connect(box, &YqBaseMsgBox::sigBtRightClicked, this, &CYavWindow::onInstallAudioDriver);
    m_audioDriverBox = box;
    box->show();
}

// Starts the repair from the box's right button, for the first try and for each retry. The flag
// lets one repair run at a time; audioDriverRepaired clears it on success and on failure,
// otherwise a retry would be ignored.
void CYavWindow::onInstallAudioDriver()
{
    // No installer package here: the repair loads the device into the user's sound server.
    if (m_repairingAudioDriver)
        return;
    m_repairingAudioDriver = true;
    if (m_audioDriverBox)
        m_audioDriverBox->setMsgText(QStringLiteral("正在修复虚拟声卡驱动，请稍候…"));
    YqVirtualAudioDevice::repair(this, [this](const QString& error) {
        // An error text ends the attempt at once; an empty one means the repair ran through, and
        // the device still has to show up.
        if (!error.isEmpty()) {
            audioDriverRepaired(false);
            return;
        }
        // The audio layer learns of new devices from the sound server a moment later.
        QElapsedTimer clock;
        clock.start();
        checkRepairedAudioDriver(clock);
    });
}

// Asks every 100 ms until the device appears or kAudioDriverCheckMs have passed. The clock is
// handed on by value with its start time, so the limit counts from the end of the repair and not
// from the latest try.
void CYavWindow::checkRepairedAudioDriver(QElapsedTimer clock)
{
    if (YqAudioMixBridget::initAudioDeviceManager()) {
        audioDriverRepaired(true);
        return;
    }
    if (clock.elapsed() >= kAudioDriverCheckMs) {
        qWarning() << "lobby: the virtual audio device is still missing after the repair";
        audioDriverRepaired(false);
        return;
    }
    // With this window as context the pending call is dropped when the window is destroyed.
    QTimer::singleShot(100, this, [this, clock] { checkRepairedAudioDriver(clock); });
}

// Common end of each repair. Success closes the box and shows a toast; failure keeps the box open
// with its right button renamed to "retry", still connected to onInstallAudioDriver. The user may
// have closed the box meanwhile, hence the checks.
void CYavWindow::audioDriverRepaired(bool repaired)
{
    m_repairingAudioDriver = false;
    if (repaired) {
        qInfo() << "lobby: the virtual audio device is repaired";
        if (m_audioDriverBox)
            m_audioDriverBox->close();
        CToastMessage::showMessage(QStringLiteral("虚拟声卡驱动已修复"), CToastMessage::TipSuccess, this, 3000,
                                   QStringLiteral("AudioDriverRepaired"));
        return;
    }
    if (m_audioDriverBox) {
        m_audioDriverBox->setMsgText(QStringLiteral("虚拟声卡驱动修复失败，程序无法录制系统声音。"));
        m_audioDriverBox->setRightBtText(QStringLiteral("重试"));
    }
}

void CYavWindow::onLoadEnd(bool bOK)
{
    if (bOK) {
        if (m_webView)
            m_webView->show();
    } else {
        // After a failed load the page offers nothing to drag by, so the strip is brought up to
        // keep the window movable.
        m_dragArea->show();
        m_dragArea->raise();
    }
}

// Sends a named message to the page; without a view it is dropped and not kept for later.
void CYavWindow::sendToPage(const QString& name, const QString& data)
{
    if (m_webView)
        m_webView->sendMessageToJs(kToJs, name, data);
}

// Dispatches the plain messages of the page by action name. Actions that need more than a few
// lines have their own method; an unknown action does nothing.
void CYavWindow::onReceivedWebViewMessage(QString method, QString action, QString data)
{
    qInfo().noquote() << "receiveMessage:" << method << action;
    // The data of these two actions is kept out of this log line; onLoginSuccess writes its own
    // masked form.
    if (action != QLatin1String("loginSuccess") && action != QLatin1String("enterDovivav"))
        qDebug().noquote() << dataForLog(data);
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
        // The page may ask for a reload at will, but it happens only while the server switch
        // openWebOptimize is on.
        if (CYqYavCore::instance()->appConfig.serverAppConfig.openWebOptimize)
            refreshWebView();
    } else if (action == QLatin1String("logout")) {
        // logout leaves the upload board alone, so it is hidden here; switchToLobbyPage shows it
        // again if lessons are still waiting.
        logout();
        if (m_uploadBoard)
            m_uploadBoard->hide();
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
        // The about dialog has its own signal; all other types are menu names that Uifeatures
        // handles.
        if (type.compare(QLatin1String("about"), Qt::CaseInsensitive) == 0)
            emit sigOpenAboutDialog();
        else
            Uifeatures::instance()->onHandleSysMenu(type, false);
    } else if (action == QLatin1String("replay")) {
        openReplay(data);
    } else if (action == QLatin1String("eyeshield")) {
        qInfo().noquote() << "eyeShieldStatus：" << data;
        // Only the exact text "1" switches the mode on; anything else, empty data included,
        // switches it off.
        CYqYavCore::instance()->setEyeProtectionMode(data == QLatin1String("1"));
    } else if (action == QLatin1String("openPlayer")) {
        openPlayer(data);
    } else if (action == QLatin1String("closePlayer")) {
        closePlayer();
    } else if (action == QLatin1String("confirm")) {
        openConfirm(data);
    } else if (action == QLatin1String("uploadLessonId")) {
        QMap<QString, QVariant> map;
        parseWebMsg(data, map);
        const QString id = text(map, "id");
        const QString type = text(map, "type");
        // A lesson joins the board only if the uploader knows local files for this id and type;
        // otherwise the request has no effect here.
        if (CUploaderManager::instance()->checkLessonIdExist(id, type)) {
            qInfo().noquote() << "== checkLessonIdExist exist" << id << type;
            addUploadLesson(id, type, text(map, "lessonName"));
        }
    } else if (action == QLatin1String("fileDownload")) {
        pdfDownload(data);
    } else if (action == QLatin1String("dragrect")) {
        QMap<QString, QVariant> map;
        parseWebMsg(data, map);
        // The page knows where its buttons are and says which part of the top may drag the window.
        // The top is fixed at 0, and a value left out counts as 0, so a message without a width
        // leaves nothing to drag by.
        m_dragArea->setGeometry(map.value(QStringLiteral("left")).toInt(), 0, map.value(QStringLiteral("width")).toInt(),
                                map.value(QStringLiteral("height")).toInt());
    } else if (action == QLatin1String("formatDetect")) {
        formatDetect(data);
    }
}

// Handles requests whose answer must carry msgUuid, so that the page can match it to its question.
// Some answers come at once and others later through the uploader or the board.
void CYavWindow::onReceivedWebViewMessageWithCallback(QString method, QString action, QString data, QString msgUuid,
                                                      int)
{
    qInfo().noquote() << "receiveMessage callback:" << method << action;
    if (method != kSocket)
        return;
    // Handled before the event is noted below, since its answer does not go through
    // sendSocketAnswer.
    if (action == QLatin1String("pingUrl")) {
        QMap<QString, QVariant> map;
        parseWebMsg(data, map);
        const QString url = text(map, "url");
        if (!url.isEmpty())
            checkUrl(url, msgUuid);
        return;
    }
    // sendSocketAnswer looks here to decide whether an answer of this name goes back with an id.
    // Each name is kept once.
    if (!m_callbackEvents.contains(action))
        m_callbackEvents.append(action);
    if (action == QLatin1String("abnormalReplayLesson")) {
        CUploaderManager::instance()->doCheckAbnormalLesson(data, msgUuid);
    } else if (action == QLatin1String("isUploading")) {
        // The board knows its lessons and answers through sigReportIsUploading. Without a board
        // nothing can be uploading, so the answer is given at once with an empty list.
        if (m_uploadBoard)
            m_uploadBoard->checkIsUploading(msgUuid);
        else
            onReportIsUploading(QString(), false, msgUuid);
    }
}

// Takes over the sign-in result: it checks it, fills the core's login data, stores it, starts the
// requests that depend on it and schedules the change to the lobby page.
void CYavWindow::onLoginSuccess(const QString& data)
{
    qInfo().noquote() << "loginSuccess:" << signInLogText(data);
    QMap<QString, QVariant> map;
    parseWebMsg(data, map);
    // The user's own fields lie in the nested "data" object, while token, mobile number and
    // password stand at the top level.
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
    // The raw copy is kept without the password.
    stored.remove(QStringLiteral("password"));
    login.selfInfo.rawInfo = stored.isEmpty() ? QString() : QString::fromUtf8(UrlUtility::wholeNumberJson(stored));

    YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("lgi"), QStringLiteral("0090"));
    // Saved only now, after all login fields have been filled from the message.
    core->saveUserLoginData();
    CYqNetworkRequest* requests = CYqNetworkRequest::instance();
    // There may be no request object; sign-in then goes on without the custom configuration, the
    // teacher properties and the device report.
    if (requests) {
        requests->getOSSUserCustomConfig(this, SLOT(onGetOSSUserCustomConfigFinished()));
        if (core->isSelfTeacher() || core->isSelfTutor())
            requests->queryCommonTeacherProperties();
    }
    // The delay is needed for more than looks: this code runs inside a signal of the sign-in view,
    // and switchToLobbyPage deletes that view. Called directly, it would destroy the sender during
    // its own signal.
    QTimer::singleShot(500, this, &CYavWindow::switchToLobbyPage);
    if (requests)
        requests->pushDeviceInfo(DeviceInfo(), DeviceInfo(), DeviceInfo());
}

// Copies the chosen lesson into the core, pauses what must not run beside it and hands over to
// autoDeviceDetection, which decides when the lesson is entered. Values absent from the message
// become 0, false or empty, so nothing of the previous lesson stays in these fields.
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
    // Has to come before the role checks below, which then treat the user as a teacher for this
    // lesson.
    if (course.isGrindingScenario)
        core->loginInfo.selfInfo.role = QStringLiteral("TEACHER");

    if (core->isSelfTeacher() && core->appConfig.recordPlayout)
        YqAudioMixBridget::setupTerminationCleanUp();
    // The uploads pause for the class, also those that a board made during it would start; the
    // controller continues them when the lobby comes back.
    if (m_uploadBoard)
        m_uploadBoard->hide();
    CUploaderManager::instance()->onUploadBoardResumeUpload();
    CYqNetworkRequest* requests = CYqNetworkRequest::instance();
    // Only a student outside an AI lesson has the skin checked; the reply arrives in
    // onCheckSkinPermission, possibly after the lesson was entered.
    if (requests && core->isSelfStudent() && !core->isAiLesson())
        requests->getSkinInfo(
            this, SLOT(onCheckSkinPermission(const YqYavCore::Request&, const YqYavCore::Response&)));
    qInfo() << "CYqYavCore: " << course.classId;
    YavClientGlobal::serializedDumpInfo();
    YavClientCore::startLogsReport();
    const QMap<QString, QString> params{
        {QStringLiteral("isAiRecord"),
         course.aiLessonNeedUpload ? QStringLiteral("isAiRecord = yes") : QStringLiteral("isAiRecord = no")}};
    YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("isAiRecord"), params, QStringLiteral("0090"));
    // Written before the next call, because that one may emit sigEnterDovivav at once and the
    // profile should be ready by then.
    resetObsRecordParameter();
    autoDeviceDetection();
}

// Chooses between entering directly, asking the user and starting the device check, by the minutes
// since the last check. With limits of 100 and 50, 120 minutes start the check, 70 bring the
// question and 30 enter the lesson. The larger limit has to be tested first, or its case would end
// in the question.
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
    // Both times are in whole minutes since 1970. Without a stored time, last is 0 and the
    // difference is tens of millions of minutes, which exceeds any ordinary limit.
    const qint64 elapsed = QDateTime::currentSecsSinceEpoch() / 60 - last;
    if (elapsed > server.autoDeviceDetectionLimit) {
        createAutoDeviceDetectWidget();
        return;
    }
    if (elapsed > server.selectDeviceDetectionLimit) {
        // A second request while the question is open only brings it forward, so there is one box
        // and one answer.
        if (OpenBox::bringForwardNamed(this, QStringLiteral("DeviceCheckBox")))
            return;
        auto* box = new CYqMessageBox(this, true, 0);
        box->setObjectName(QStringLiteral("DeviceCheckBox"));
        box->setMsgText(QStringLiteral("为保证您的上课质量\r\n建议先进行设备检测再上课"));
        box->setLeftBtText(QStringLiteral("直接上课"));
        box->setRightBtText(QStringLiteral("去检测"));
        // Signal to signal: this button enters the lesson without a check.
        connect(box, &YqBaseMsgBox::sigBtLeftClicked, this, &CYavWindow::sigEnterDovivav);
        connect(box, &YqBaseMsgBox::sigBtRightClicked, this, &CYavWindow::createAutoDeviceDetectWidget);
        // Closed, the user stays in the lobby: the uploads paused for the lesson go on.
        connect(box, &YqBaseMsgBox::sigCloseClicked, this, [] { CUploaderManager::instance()->onUploadBoardContinueUpload(); });
        box->show();
        return;
    }
    emit sigEnterDovivav();
}

// Opens the device check, or brings the open one forward. The widget comes from a hook, so this
// window does not depend on its class.
void CYavWindow::createAutoDeviceDetectWidget()
{
    if (OpenBox::bringForward(m_autoDeviceCheck))
        return;
    const UifeaturesHooks& hooks = UifeaturesHooks::instance();
    QWidget* check = hooks.createDeviceDetection ? hooks.createDeviceDetection(true, false, this) : nullptr;
    if (!check) {
        // Without a device check the lesson is entered, as after a finished check.
        qInfo() << "lobby: the device check is not in this build; entering the lesson";
        emit sigEnterDovivav();
        return;
    }
    // Connected by name because only a QWidget pointer is known here; the hook's widget has to
    // declare a signal with exactly this signature.
    connect(check, SIGNAL(sigCloseDeviceDetect()), this, SLOT(onDeviceDetectClosed()));
    m_autoDeviceCheck = check;
    check->show();
}

// The lesson is entered as soon as the check closes, whatever it found. The widget is deleted
// later and not here, since this slot runs inside its signal.
void CYavWindow::onDeviceDetectClosed()
{
    if (QObject* check = sender())
        check->deleteLater();
    m_autoDeviceCheck = nullptr;
    emit sigEnterDovivav();
}

// Shows a question of the page in a native box. The uuid names the question in the answer, so
// without it, or without a text, there is nothing useful to show.
void CYavWindow::openConfirm(const QString& data)
{
    QMap<QString, QVariant> map;
    parseWebMsg(data, map);
    const QString content = text(map, "content");
    const QString uuid = text(map, "uuid");
    if (content.isEmpty() || uuid.isEmpty())
        return;
    // The same question again while its box is open (a double press in the page): that box is
    // brought forward, and its answer goes to each asking.
    for (CYqMessageBox* open : findChildren<CYqMessageBox*>(QStringLiteral("PageConfirmBox"))) {
        if (open->property("content").toString() == content && OpenBox::bringForward(open)) {
            // If the ids "a" and "b" ask the same text, one box holds both, and the button pressed
            // answers both.
            open->setProperty("uuids", open->property("uuids").toStringList() << uuid);
            return;
        }
    }
    auto* box = new CYqMessageBox(this, true, 0);
    box->setObjectName(QStringLiteral("PageConfirmBox"));
    box->setMsgText(content);
    box->setProperty("content", content);
    box->setProperty("uuid", uuid);
    box->setProperty("uuids", QStringList{uuid});
    // Closing the box counts as a refusal, so the page gets an answer in this case as well.
    connect(box, &YqBaseMsgBox::sigCloseClicked, this, &CYavWindow::onWebviewCancel);
    connect(box, &YqBaseMsgBox::sigBtLeftClicked, this, &CYavWindow::onWebviewCancel);
    connect(box, &YqBaseMsgBox::sigBtRightClicked, this, &CYavWindow::onWebviewConfirm);
    box->show();
}

// Sends one answer per remembered id. The box is found through sender(), so this works only as a
// slot of the box and does nothing when called directly.
void CYavWindow::onWebviewConfirm()
{
    if (auto* box = qobject_cast<CYqMessageBox*>(sender()))
        for (const QString& uuid : box->property("uuids").toStringList())
            sendWebviewConfirmMessage(uuid, true);
}

void CYavWindow::onWebviewCancel()
{
    if (auto* box = qobject_cast<CYqMessageBox*>(sender()))
        for (const QString& uuid : box->property("uuids").toStringList())
            sendWebviewConfirmMessage(uuid, false);
}

void CYavWindow::sendWebviewConfirmMessage(const QString& uuid, bool ok)
{
    const QJsonObject answer{{QStringLiteral("uuid"), uuid}, {QStringLiteral("ok"), ok}};
    sendToPage(QStringLiteral("confirm"), QString::fromUtf8(QJsonDocument(answer).toJson()));
}

// Measures the delay to an address on a thread of its own and answers the page with the result. A
// new check replaces the running one, whose callback id then gets no answer.
void CYavWindow::checkUrl(const QString& url, const QString& callbackId)
{
    if (url.isEmpty())
        return;
    stopUrlCheck();
    // Neither object has a parent: the checker could not be moved to the thread with one, and the
    // thread must be able to outlive this window until its ping ends.
    auto* thread = new QThread;
    auto* checker = new NetworkInfo(url, 6000, nullptr);
    m_urlCheckThread = thread;
    m_urlChecker = checker;
    checker->moveToThread(thread);
    // Both are deleted when the thread has finished, so the two members must not be relied on
    // after that without a check.
    connect(thread, &QThread::finished, checker, &QObject::deleteLater);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // The thread ends after its one ping, also when this window no longer wants the answer.
    connect(checker, &NetworkInfo::sigNetworkDelay, thread, &QThread::quit, Qt::DirectConnection);
    // The number decides which answer counts. If check 4 is replaced by check 5, a result of 4
    // already waiting in the event queue finds another number and is dropped.
    const quint64 check = ++m_urlCheckNumber;
    connect(checker, &NetworkInfo::sigNetworkDelay, this, [this, callbackId, check](double delay) {
        if (check == m_urlCheckNumber) // a newer check replaced this one
            sendUrlResult(delay, callbackId);
    }, Qt::QueuedConnection);
    // The check is started by the thread itself, so it runs there and does not block the window.
    connect(thread, &QThread::started, checker, &NetworkInfo::checkNetworkDelay);
    thread->start();
}

// Gives up the current check: the raised number makes a waiting result worthless, and the
// disconnects stop further ones. It is also called by the destructor and with no check running.
void CYavWindow::stopUrlCheck()
{
    // Never waits: a running ping finishes on its own thread, which then deletes itself.
    ++m_urlCheckNumber;
    if (m_urlChecker)
        m_urlChecker->disconnect(this);
    m_urlChecker = nullptr;
    if (m_urlCheckThread) {
        m_urlCheckThread->disconnect(this);
        // quit() takes effect when the thread is back in its event loop, that is after the ping
        // has returned.
        m_urlCheckThread->quit();
    }
    m_urlCheckThread = nullptr;
}

void CYavWindow::sendUrlResult(double delayMs, const QString& callbackId)
{
    qInfo() << "pingurl:sendUrlResult:" << delayMs << callbackId;
    if (!m_webView)
        return;
    // The limit is strict: 799 ms counts as alive, 800 ms does not.
    const QJsonObject answer{{QStringLiteral("isAlive"), delayMs < 800}};
    m_webView->sendMessageToJsWithCallback(kSocket, QStringLiteral("pingUrl"),
                                           QString::fromUtf8(QJsonDocument(answer).toJson()), callbackId);
}

// Only a teacher who records playout has audio mixing to undo; the condition is the same as for
// the check on entering the lobby.
void CYavWindow::terminationCleanUp()
{
    CYqYavCore* core = CYqYavCore::instance();
    if (core->isSelfTeacher() && core->appConfig.recordPlayout)
        YqAudioMixBridget::setupTerminationCleanUp();
}

// Single entry for all wishes to quit: the page's close, the system's close event and the network
// notice. On the sign-in page it quits at once, elsewhere it asks first.
void CYavWindow::onQuitApp()
{
    if (m_onSignInPage) {
        terminationCleanUp();
        hide();
        emit sigQuitApp();
        return;
    }
    // Another wish to quit while the question is open brings that box forward instead of stacking
    // a second one.
    if (OpenBox::bringForwardNamed(this, QStringLiteral("lobbyQuitMsgBox")))
        return;
    auto* box = new CYqMessageBox(this, true, 0);
    box->setObjectName(QStringLiteral("lobbyQuitMsgBox"));
    box->setMsgText(isUploading() ? QStringLiteral("您有课程待上传，确定要退出Halbrook Yavel吗？")
                                  : QStringLiteral("确定要退出Halbrook Yavel吗？"));
    connect(box, &YqBaseMsgBox::sigBtRightClicked, this, &CYavWindow::onConfirmQuitClassroom);
    box->show();
}

void CYavWindow::onConfirmQuitClassroom()
{
    terminationCleanUp();
    // The window only hides and reports; whoever receives sigQuitApp ends the program.
    hide();
    emit sigQuitApp();
}

void CYavWindow::onAddUploadItem(QString lessonId, QString type, QString lessonName)
{
    CUploaderManager* uploads = CUploaderManager::instance();
    // The local records are searched first, because files written since the last search would not
    // be found by the check that follows.
    uploads->searchLocal(YavClientGlobal::getLocalRecordDir());
    if (uploads->checkLessonIdExist(lessonId, type)) {
        addUploadLesson(lessonId, type, lessonName);
        qInfo().noquote() << "==file exist,now addItem" << lessonId << type;
    }
}

void CYavWindow::onRecordNormalLesson(QString lesson, QString type, QString lessonName)
{
    if (CUploaderManager::instance()->checkLessonIdExist(lesson, type)) {
        qInfo().noquote() << "file exist,now addItem" << lesson << type;
        addUploadLesson(lesson, type, lessonName);
    }
}

// Both branches leave a board behind, so the pointer can be used directly afterwards. An existing
// board is brought up again, as it may have been hidden when its last upload ended.
void CYavWindow::addUploadLesson(const QString& lessonId, const QString& type, const QString& lessonName)
{
    if (m_uploadBoard)
        showUploadBoard();
    else
        createUploadBoard();
    m_uploadBoard->addUploadItem(lessonId, type, lessonName);
}

// Makes the board on first need and keeps it for the window's lifetime; when all uploads are done
// it is hidden and not deleted.
void CYavWindow::createUploadBoard()
{
    if (m_uploadBoard)
        return;
    m_uploadBoard = new ProgressBoard(this);
    // Placed before it is shown, so it does not appear elsewhere and jump.
    updateUploadBoardPos();
    showUploadBoard();
    connect(m_uploadBoard, &ProgressBoard::sigUploadAllFinished, this, [this] {
        if (m_uploadBoard)
            m_uploadBoard->hide();
    });
    connect(m_uploadBoard, &ProgressBoard::sigUpdateBoardPos, this, &CYavWindow::updateUploadBoardPos);
    connect(m_uploadBoard, &ProgressBoard::sigReportCancelUpload, this, &CYavWindow::onReportCancelUpload);
    connect(m_uploadBoard, &ProgressBoard::sigReportIsUploading, this, &CYavWindow::onReportIsUploading);
    connect(m_uploadBoard, &ProgressBoard::sigShowNoLessonToast, this, [] {
        // The toast goes over the parent of the active window; without such a parent no toast is
        // shown.
        QWidget* active = QApplication::activeWindow();
        if (active && active->parentWidget())
            CToastMessage::showMessage(QStringLiteral("上传失败，本地文件不存在"), CToastMessage::TipError,
                                       active->parentWidget(), 3000, QString());
    });
}

void CYavWindow::showUploadBoard()
{
    // While a classroom has the lobby hidden, the board waits to come back with it.
    if (!m_uploadBoard || !isVisible())
        return;
    m_uploadBoard->show();
    m_uploadBoard->activateWindow();
}

void CYavWindow::updateUploadBoardPos()
{
    // Keeps the board 20 pixels from the window's left and bottom edges, in global coordinates.
    // For a window at y = 100 and 700 high with a board 60 high, the top is 100 + 700 - 60 - 20 =
    // 720.
    if (m_uploadBoard)
        m_uploadBoard->move(mapToGlobal(QPoint(0, 0)) + QPoint(20, height() - m_uploadBoard->height() - 20));
}

// Picks the form of the answer by how the page asked: a name once received with a callback goes
// back with the id, any other as a plain message under the same kind.
void CYavWindow::sendSocketAnswer(const QString& name, const QString& data, const QString& uuid)
{
    if (!m_webView)
        return;
    if (m_callbackEvents.contains(name))
        m_webView->sendMessageToJsWithCallback(kSocket, name, data, uuid);
    else
        m_webView->sendMessageToJs(kSocket, name, data);
}

// Tells the page how the upload of one lesson ended. It goes out as a plain message, so the page
// matches it by id and type.
void CYavWindow::onIfUploadSuccess(QString lesson, QString type, bool isSuccess)
{
    qInfo().noquote() << "==onIfUploadSuccess==lesson==type" << lesson << type;
    const QJsonObject answer{{QStringLiteral("id"), lesson}, {QStringLiteral("type"), type},
                             {QStringLiteral("success"), isSuccess}};
    sendToPage(QStringLiteral("uploadLessonId"), QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact)));
}

void CYavWindow::onReportCancelUpload(QString lesson, QString type)
{
    qInfo().noquote() << "== cancel upload " << lesson << type;
    const QJsonObject answer{{QStringLiteral("id"), lesson}, {QStringLiteral("type"), type}};
    sendToPage(QStringLiteral("cancelUpload"), QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact)));
}

// Answers "isUploading", whether the board reports it or the window answers in its place. The list
// is passed on as a text, not as a JSON array.
void CYavWindow::onReportIsUploading(QString str, bool isUploading, QString uuid)
{
    qInfo().noquote() << "==onReportIsUploading==arryStr==isUploading" << str << (isUploading ? "true" : "false");
    const QJsonObject answer{{QStringLiteral("isUploading"), isUploading}, {QStringLiteral("lessonList"), str}};
    sendSocketAnswer(QStringLiteral("isUploading"), QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact)),
                     uuid);
}

void CYavWindow::onReportAbnormalLesson(QString lesson, QString uuid)
{
    qInfo().noquote() << "==onReportAbnormalLesson==lesson==uuid" << lesson << uuid;
    sendSocketAnswer(QStringLiteral("abnormalReplayLesson"), lesson, uuid);
}

void CYavWindow::onReportIfUploadSuccess(QString isOk, QString uuid)
{
    qInfo().noquote() << "==onReportIfUploadSuccess" << isOk;
    sendSocketAnswer(QStringLiteral("uploadLessonId"), isOk, uuid);
}

// Downloads a file for the page on a thread of its own, so the window stays responsive. Data that
// is no JSON object is ignored.
void CYavWindow::pdfDownload(const QString& json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return;
    const QJsonObject object = document.object();
    // Going through QVariant accepts numbers as well, which toString() of a JSON value would turn
    // into an empty text.
    _pdfInfo info{object.value(QStringLiteral("url")).toVariant().toString(),
                  object.value(QStringLiteral("type")).toVariant().toString(),
                  object.value(QStringLiteral("name")).toVariant().toString()};
    auto* thread = new QThread;
    auto* download = new CHttpDownload(info);
    // Called before the object is moved, so it still runs on the GUI thread; the download itself
    // starts with the new thread.
    download->getDownloadPath();
    download->moveToThread(thread);
    connect(thread, &QThread::started, download, &CHttpDownload::startDownload);
    connect(thread, &QThread::finished, download, &QObject::deleteLater);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

// Checks whether the audio files named by the page have a format it supports. The list is prepared
// here, the files are opened on a worker thread, and answerFormatDetect replies on the GUI thread.
// Entries of other media types are left out of the check and of the reply.
void CYavWindow::formatDetect(const QString& data)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(data.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return;
    QList<FormatCheck> checks;
    for (const QVariant& element : document.array().toVariantList()) {
        const QVariantMap file = element.toMap();
        if (file.value(QStringLiteral("mediaType")).toString().compare(QLatin1String("audio"), Qt::CaseInsensitive) != 0)
            continue;
        FormatCheck check;
        check.url = file.value(QStringLiteral("url")).toString();
        // The file is opened without its query, "a.mp3" for "a.mp3?x=1", while the full address is
        // kept as the key for the reply.
        check.path = check.url.section(QLatin1Char('?'), 0, 0);
        check.formats = QString::fromUtf8(
            QJsonDocument(QJsonArray::fromVariantList(file.value(QStringLiteral("supporFormat")).toList()))
                .toJson(QJsonDocument::Compact));
        check.name = file.value(QStringLiteral("name")).toString();
        checks.append(check);
    }
    // Remote files are opened over the network: off the GUI thread, each open with its time-out.
    auto* watcher = new QFutureWatcher<QList<int>>(this);
    // The callback holds its own copy of the checks, so result i belongs to check i even if
    // another request came in between. The watcher is a child of the window, so no callback
    // arrives once the window is gone.
    connect(watcher, &QFutureWatcher<QList<int>>::finished, this, [this, watcher, checks] {
        const QList<int> results = watcher->result();
        watcher->deleteLater();
        answerFormatDetect(checks, results);
    });
    // The worker gets the list by value and touches no member of the window, so it may still run
    // while the window is destroyed.
    watcher->setFuture(QtConcurrent::run([checks] {
        QList<int> results;
        for (const FormatCheck& check : checks)
            results.append(YqVideoInfo::instance()->MatchedFormat(check.path.toUtf8().constData(),
                                                                  check.formats.toUtf8().constData()));
        return results;
    }));
}

void CYavWindow::answerFormatDetect(const QList<FormatCheck>& checks, const QList<int>& results)
{
    // Keyed by address: a file listed twice gives one entry, the later result wins, and the reply
    // is in the order of the addresses, not of the request.
    QMap<QString, bool> allowed;
    for (int i = 0; i < checks.size() && i < results.size(); ++i) {
        const FormatCheck& check = checks.at(i);
        const int matched = results.at(i);
        // A negative result means no verdict, so the file is left out of the reply instead of
        // being called wrong.
        if (matched < 0)
            continue;
        if (matched == 0) {
            const QString& name = check.name;
            // Names up to 24 characters are shown whole. Longer ones keep their first 20
            // characters and the part after the last dot, so a long name ending in "mp3" ends in
            // "....mp3".
            const QString shown = name.size() < 25
                                      ? name
                                      : name.left(20) + QStringLiteral("...") + QLatin1Char('.') + name.section(QLatin1Char('.'), -1);
            auto* box = new CYqMessageBox(this, true, 0);
            box->setObjectName(QStringLiteral("WrongFormatBox"));
            box->setMsgText(QStringLiteral("您的文件 [%1] 格式不正确，会导致课中无法播放，请选择正确的文件重新上传").arg(shown));
            box->hideLeftBt();
            box->setRightBtText(QStringLiteral("知道了"));
            connect(box, &YqBaseMsgBox::sigBtRightClicked, box, &QWidget::close);
            box->show();
            YqTrackAgent::instance()->onEventTriger4NormalType(QStringLiteral("uploadWrongFormat"),
                                                               {{QStringLiteral("wrongFile"), name}},
                                                               QStringLiteral("0090"));
        }
        allowed.insert(check.url, matched > 0);
    }
    QJsonArray answer;
    for (auto it = allowed.cbegin(); it != allowed.cend(); ++it)
        answer.append(QJsonObject{{QStringLiteral("url"), it.key()}, {QStringLiteral("isAllowed"), it.value()}});
    sendToPage(QStringLiteral("replyFormatDetect"), QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact)));
}

// Opens the replay of a lesson in a window of its own and hides the lobby. While a replay window
// exists, it is only shown again and the new request's lesson is not loaded.
void CYavWindow::openReplay(QString json)
{
    qInfo().noquote() << "yavwindow receive param:" << dataForLog(json);
    if (!m_replayWidget) {
        int width = 1366;
        int height = 768;
        int screenHeight = 768;
        YavClientGlobal::getScreenResolution(width, height, screenHeight);
        QMap<QString, QVariant> map;
        const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
        if (!document.isObject())
            return;
        map = document.object().toVariantMap();
        CYqYavCore* core = CYqYavCore::instance();
        const QString host = core->appConfig.networkUrl.replay_url;
        qInfo().noquote() << "replay host:" << urlForLog(host);
        // Each value is one query value: a "&", "#" or "?" in a name or in the recording's own
        // address must not end it or start another parameter.
        const auto value = [&map](const char* key) {
            // For example "A&B" becomes "A%26B".
            return QString::fromLatin1(QUrl::toPercentEncoding(text(map, key)));
        };
        QString address = host + QStringLiteral("?role=") + core->loginInfo.role + QStringLiteral("&version=")
                          + core->appConfig.version + QStringLiteral("&platform=QT");
        // Each key is written even when the page gave no value; it then reads "key=" with nothing
        // after it.
        for (const char* key : {"classId", "prodId", "lessonId", "lessonName", "playUrl", "replayWatchTime",
                                "replayTotalTime", "groupId", "classType"})
            address += QLatin1Char('&') + QLatin1String(key) + QLatin1Char('=') + value(key);
        qInfo().noquote() << "replayUrl:" << urlForLog(address);
        CourseInfo lesson;
        lesson.classId = map.value(QStringLiteral("classId")).toUInt();
        lesson.prodId = text(map, "prodId");
        lesson.lessonId = static_cast<int>(map.value(QStringLiteral("lessonId")).toUInt());
        // Made without a parent, so it can stay visible while the lobby is hidden. This window
        // still owns it and deletes it in onCloseReplayWidget or in the destructor.
        m_replayWidget = new CReplayWidget(width, height, lesson, address, nullptr);
        // As large as the screen's free area, and over it.
        m_replayWidget->move(YavClientGlobal::getScreenAvailableGeometry().topLeft());
        // Queued because the slot deletes the replay window, which must not happen inside that
        // window's own signal.
        connect(m_replayWidget, &CReplayWidget::sigCloseReplayWidget, this, &CYavWindow::onCloseReplayWidget,
                Qt::QueuedConnection);
    }
    // Shown before the lobby hides, so the screen is not left without a window in between.
    m_replayWidget->show();
    hide();
}

void CYavWindow::onCloseReplayWidget()
{
    qInfo() << "在yavwindow中 关闭回放窗口";
    if (m_replayWidget) {
        CReplayWidget* replay = m_replayWidget;
        // The member is cleared first, so code that runs during the hiding and the release already
        // sees no replay. The view is released before the widget around it is deleted.
        m_replayWidget = nullptr;
        replay->hide();
        replay->disconnect(this);
        replay->releaseWebview();
        delete replay;
    }
    show();
    // The lobby page was loaded before the replay, so it is loaded again to show its present
    // state.
    if (m_webView)
        m_webView->reload();
}

// Opens a media file of the page in a native player, either at a point or, with "mask" set, over
// the area of this window.
void CYavWindow::openPlayer(QString json)
{
    qInfo().noquote() << "openPlayer：" << dataForLog(json);
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    if (!document.isObject())
        return;
    const QVariantMap map = document.object().toVariantMap();
    MediaInfo info;
    info.mediaId = text(map, "mediaId");
    // The query is cut off: "a.mp4?x=1" is opened as "a.mp4".
    info.mediaUrl = text(map, "mediaUrl").section(QLatin1Char('?'), 0, 0);
    info.mediaName = text(map, "mediaName");
    info.paused = true;
    const double f = YavClientGlobal::getScreenDpiFactor();
    // The page gives its position in unscaled units: 100 at a screen factor of 1.5 becomes 150.
    const QPoint point(static_cast<int>(map.value(QStringLiteral("posx")).toInt() * f),
                       static_cast<int>(map.value(QStringLiteral("posy")).toInt() * f));
    const QRect area(mapToGlobal(QPoint(0, 0)), size());
    const LobbyPlayerHooks& players = LobbyPlayerHooks::instance();
    const bool mask = map.value(QStringLiteral("mask")).toBool();
    // Only the hook of the chosen variant is needed, so one may be installed without the other.
    if (mask ? !players.openMicroMediaOutClassRoom : !players.openMediaOutClassRoom) {
        qWarning() << "openPlayer: no media players installed";
        return;
    }
    if (mask)
        players.openMicroMediaOutClassRoom(&info, area, this);
    else
        players.openMediaOutClassRoom(&info, point, area, this);
}

void CYavWindow::closePlayer()
{
    if (LobbyPlayerHooks::instance().closeMediaOutClassRoom)
        LobbyPlayerHooks::instance().closeMediaOutClassRoom();
}

// Offline brings up the notice. Back online, the page is loaded again and the notice removed, but
// only if there was one: an online report without a notice leaves the page undisturbed.
void CYavWindow::onNetworkStatusChanged(bool bOnline)
{
    if (!bOnline) {
        showNoNetworkWidget(false);
        return;
    }
    if (!m_noNetworkWidget)
        return;
    if (m_webView) {
        // The sign-in page is loaded from a freshly built address, without the uuid; the lobby
        // page keeps its address and is only reloaded.
        if (m_onSignInPage)
            m_webView->setUrl(signInAddress(false));
        else
            m_webView->reload();
        m_webView->show();
    }
    m_dragArea->show();
    m_dragArea->raise();
    delete m_noNetworkWidget.data();
}

// Creates the notice on first need and lays it over the main widget. It is moved in global
// coordinates, because it is a window of its own and does not follow its parent by itself.
void CYavWindow::showNoNetworkWidget(bool timeout)
{
    if (!m_noNetworkWidget) {
        m_noNetworkWidget = new CNoNetworkWidget(this);
        connect(m_noNetworkWidget, &CNoNetworkWidget::sigClose, this, &CYavWindow::onQuitApp);
        connect(m_noNetworkWidget, &CNoNetworkWidget::sigRefresh, this, &CYavWindow::onRefreshNetwork);
        connect(m_noNetworkWidget, &CNoNetworkWidget::sigPosChanged, this, &CYavWindow::onNoNetworkWidgetPosChanged);
    }
    m_noNetworkWidget->setMessageText(timeout ? QStringLiteral("请求超时") : QStringLiteral("网络异常"));
    m_noNetworkWidget->resize(m_mainWidget->size());
    m_noNetworkWidget->move(m_mainWidget->mapToGlobal(QPoint(0, 0)));
    // While the lobby is hidden, as during a replay, the notice stays hidden too; the Show event
    // brings it up with the lobby.
    if (!isHidden())
        m_noNetworkWidget->show();
}

void CYavWindow::onRefreshNetwork()
{
    CNetworkDetection* detection = networkDetection();
    // Without a detector the network counts as online, so pressing refresh simply loads the page
    // again.
    onNetworkStatusChanged(!detection || detection->getCurNetworkStatus());
}

// Moves window and notice together when either the page or the notice is dragged. A maximised
// window stays where it is.
void CYavWindow::onNoNetworkWidgetPosChanged(QPoint pos)
{
    if (m_maximised)
        return;
    if (m_noNetworkWidget)
        m_noNetworkWidget->move(pos);
    // The position reported is that of the main widget, so its offset is taken off: (110, 90) with
    // the main widget at (10, 10) puts the window at (100, 80).
    move(pos - m_mainWidget->pos());
}

// Draws the shadow from eight pictures: four corners of margin size, and four edges stretched to
// fill the space between them. In a window 440 wide with a margin of 20, the top edge starts at 20
// and is 400 wide. The order of the names fixes the indexes used below.
void CYavWindow::drawShadow(QPainter& painter)
{
    static const char* const names[] = {"left", "right", "top", "bottom", "left_top", "right_top", "left_bottom",
                                        "right_bottom"};
    QPixmap pictures[8];
    for (int i = 0; i < 8; ++i)
        pictures[i].load(QStringLiteral(":/res/images/shadow/shadow_%1.png").arg(QLatin1String(names[i])));
    const int m = m_shadowMargin;
    const int w = width();
    const int h = height();
    painter.drawPixmap(QRect(0, 0, m, m), pictures[4]);
    painter.drawPixmap(QRect(w - m, 0, m, m), pictures[5]);
    painter.drawPixmap(QRect(0, h - m, m, m), pictures[6]);
    painter.drawPixmap(QRect(w - m, h - m, m, m), pictures[7]);
    const auto stretched = [](const QPixmap& picture, const QSize& size) {
        // A picture that did not load is passed on as it is, since scaling a null pixmap only
        // yields a warning from Qt.
        return picture.isNull() ? picture : picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    };
    painter.drawPixmap(0, m, stretched(pictures[0], QSize(m, h - 2 * m)));
    painter.drawPixmap(w - m, m, stretched(pictures[1], QSize(m, h - 2 * m)));
    painter.drawPixmap(m, 0, stretched(pictures[2], QSize(w - 2 * m, m)));
    painter.drawPixmap(m, h - m, stretched(pictures[3], QSize(w - 2 * m, m)));
}

bool CYavWindow::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
        // The upload board is placed in global coordinates, so it has to be moved after the window
        // at each step.
        updateUploadBoardPos();
        // Observers get the outer area in global coordinates, the shadow margin included, on moves
        // and on resizes alike.
        CWebViewRectManager::instance()->yavwebViewChangeRectNotify(QRect(mapToGlobal(QPoint(0, 0)), size()));
        update();
        break;
    case QEvent::Resize:
        CWebViewRectManager::instance()->yavwebViewChangeRectNotify(QRect(mapToGlobal(QPoint(0, 0)), size()));
        break;
    case QEvent::Show:
        if (m_noNetworkWidget)
            m_noNetworkWidget->show();
        break;
    case QEvent::Close:
        CYqYavCore::instance()->setEyeProtectionMode(false);
        // A close event is accepted by default and would close the window; ignoring it leaves the
        // decision to onQuitApp, which may ask the user first.
        event->ignore();
        onQuitApp();
        return true;
    default:
        break;
    }
    return QWidget::event(event);
}

// Moves the window while the mouse is pressed on the drag strip; events of other objects are
// passed on untouched.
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
        // Computed from the positions at the press, so small errors do not add up. With the window
        // at (100, 80), a press at (500, 300) and the mouse now at (520, 310), the window goes to
        // (120, 90).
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

// Receives the user's custom configuration. A failed download changes nothing, but the settings
// stored locally are still applied below.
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
    // Applied last, so a value in the group "server_config" of the user's file wins over the same
    // key just downloaded.
    YqLobby::applyPersistedServerConfig(core->getUserInfoFilePath(), &core->appConfig.serverAppConfig);
}

void CYavWindow::onCheckSkinPermission(const YqYavCore::Request& request, const YqYavCore::Response& response)
{
    // After a failed request it is unknown what the user owns, so the chosen skin is kept.
    if (response.code != 0) {
        qInfo().noquote() << "onCheckSkinPermission" << urlForLog(request.url);
        qInfo().noquote() << "error : " << response.message;
        return;
    }
    CYqYavCore* core = CYqYavCore::instance();
    if (YqLobby::chosenSkinLost(core->getUserInfoFilePath(), response.data))
        core->changeAppTheme(YqGlobal::ThemeDefault, -1, true);
}

// Writes the recording profile anew before each lesson, so it fits the kind of room being entered.
// Students do not get one.
void CYavWindow::resetObsRecordParameter()
{
    CYqYavCore* core = CYqYavCore::instance();
    if (core->isSelfStudent())
        return;
    // The room type comes from the lesson just stored in the core, so onEnterDovivav must have
    // filled it before this call.
    YqLobby::writeClassRecordProfile(core->getUserConfigDir() + QStringLiteral("/obsrecord_class.ini"), core->isRECRoom());
}
