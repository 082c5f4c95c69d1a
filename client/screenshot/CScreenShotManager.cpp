/*
 * Carries a screenshot from the capture overlay to a chat message. Closing the overlay saves a PNG
 * and queues its upload; the finished upload is matched by file path to a record in the core's
 * screenshotQueue. For a self student the picture then goes through a compliance request and
 * becomes a message only on a passing code, while for others the message is built at once.
 * Re-sending enters the same path from a stored record. The picture-chat flag, which the room's
 * switch changes for self students, gates both capture and re-send, and the picture viewer is
 * managed here independently of that flow.
 */
#include "CScreenShotManager.h"

#include "CAliOSSUploadManager.h"
#include "CSocketControl.h"
#include "CToastMessage.h"
#include "CYQScreenShot.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "ImageTool.h"
#include "Request.h"
#include "Response.h"
#include "YavClientGlobal.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace {

const QString kFolderKey = QStringLiteral("user_data/screen_shot_dir");
constexpr int kToastMs = 3000;

QString compact(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QJsonObject imageSize(int width, int height)
{
    return QJsonObject{{QStringLiteral("height"), height}, {QStringLiteral("width"), width}};
}

// Returns a pointer to the first match inside the shared queue itself, so writes through it
// persist. Use it at once and don't keep it: changing the queue can invalidate it.
ChatScreenshotInfo* findRecord(const std::function<bool(const ChatScreenshotInfo&)>& match)
{
    for (ChatScreenshotInfo& record : CYqYavCore::instance()->screenshotQueue) {
        if (match(record))
            return &record;
    }
    return nullptr;
}

// The capture's PNG, readable by its user only, in a folder of the user's only.
bool savePrivately(const QPixmap& picture, const QString& path)
{
    QFile::setPermissions(QFileInfo(path).absolutePath(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile file(path);
    // NewOnly makes the open fail when the file already exists, so a name taken after
    // captureFilePath looked is never overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    // Permissions are narrowed while the file is still empty, before any picture data is written.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The flush brings out write errors that buffering would hide, such as a full disk; a partial
    // file is then removed.
    if (!picture.save(&file, "PNG") || !file.flush()) {
        file.remove();
        return false;
    }
    return true;
}

// Whether @p body is a JSON object whose "code" is a number or a text.
bool hasEnvelopeCode(const QByteArray& body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    const QJsonValue code = document.object().value(QStringLiteral("code"));
    // Text that doesn't parse gives an empty object, where "code" is undefined, so it yields false
    // just like an envelope without a code.
    return document.isObject() && (code.isDouble() || code.isString());
}

} // namespace

CScreenShotManager* CScreenShotManager::instance()
{
    static CScreenShotManager manager;
    return &manager;
}

CScreenShotManager::CScreenShotManager()
{
    QSettings settings(CYqYavCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
    m_screenshotDir = settings.value(kFolderKey).toString();
    // With no folder stored yet, the desktop is used and written back, so later starts read the
    // same value.
    if (m_screenshotDir.isEmpty()) {
        m_screenshotDir = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        settings.setValue(kFolderKey, m_screenshotDir);
    }
    connect(CSocketControl::instance(), &CSocketControl::sigStuPicChatSwitch, this,
            &CScreenShotManager::onPicChatSwitch);
}

QString CScreenShotManager::captureFilePath(const QString& dir, const QDateTime& now)
{
    const QString stem = dir + QLatin1Char('/') + now.toString(QStringLiteral("yyyy_MM_dd_hh_mm_ss_zzz"));
    QString path = stem + QStringLiteral(".png");
    // If the stem's .png and _1.png both exist, the loop ends with _2.png.
    for (int n = 1; QFileInfo::exists(path); ++n)
        path = stem + QStringLiteral("_%1.png").arg(n);
    return path;
}

// Also drops a user name and password in the address: a/b.png?k=1#t becomes a/b.png.
QString CScreenShotManager::loggableUrl(const QString& url)
{
    return QUrl(url).adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}

void CScreenShotManager::toast(const QString& text, int tipType)
{
    QWidget* parent = CYqYavCore::instance()->classroomWindow.data();
    CToastMessage::showMessage(text, CToastMessage::TipType(tipType), parent, kToastMs, QString());
}

void CScreenShotManager::OpenScreenShot(int _screenType)
{
    // The type only decides whether to open; 1 and 2 lead to the same overlay.
    if (_screenType != 1 && _screenType != 2)
        return;
    // An overlay that is still open is reused and brought to the front, so there is one capture at
    // a time and sig_close is connected once per overlay.
    if (!m_screenShot) {
        m_screenShot = new CYQScreenShot(nullptr);
        connect(m_screenShot, &CYQScreenShot::sig_close, this, &CScreenShotManager::onDealScreenShot);
    }
    m_screenShot->raise();
    m_screenShot->show();
    m_screenShot->activateWindow();
}

// Both values are read late: the flag when the overlay closes, the target when the message is
// built. A call made during an upload therefore changes where that picture goes.
void CScreenShotManager::saveParam(const QString& target, bool showDovivAv)
{
    m_chatTarget = target;
    m_showDovivAv = showDovivAv;
}

// Runs when the overlay closes. Only type 0 yields a picture; every other type, a refused capture
// and a failed save leave path empty, which skips the upload but still restores the window and
// drops the overlay.
void CScreenShotManager::onDealScreenShot(int type)
{
    qInfo() << "==enter onDealScreenShot:" << type;
    if (!m_screenShot)
        return;
    if (m_showDovivAv)
        emit sigScreenshotMax();
    QString path;
    if (type == 0) {
        if (!m_picChatAllowed) {
            toast(tr("can't send pictures"), CToastMessage::TipWarning);
        } else {
            const QPixmap picture = m_screenShot->getCapturePix();
            if (picture.isNull()) {
                qWarning() << "screen shot get capture failed";
            } else {
                m_captureWidth = picture.width();
                m_captureHeight = picture.height();
                path = captureFilePath(YavClientGlobal::getGrabWindowImageDir(), QDateTime::currentDateTime());
                if (!savePrivately(picture, path)) {
                    qWarning() << "screen shot save failed";
                    path.clear();
                }
            }
        }
    }
    if (!path.isEmpty()) {
        qInfo() << "==screenshot addUpload";
        // Announced before the upload is queued, because onOSSImageUploadFinished ignores a path
        // that has no record in screenshotQueue by then.
        emit sigStartScreenshot(path, m_captureWidth, m_captureHeight);
        // The connection is made on the first upload and kept. Connecting again for each capture
        // would run the slot several times per finished upload.
        if (!m_uploadConnected) {
            m_uploadConnected = true;
            connect(CAliOSSUploadManager::instance(), &CAliOSSUploadManager::sigUploadFinished, this,
                    &CScreenShotManager::onOSSImageUploadFinished);
        }
        OSSUploadInfo job;
        job.type = UploadType_ScreenShot;
        job.filePath = path;
        CAliOSSUploadManager::instance()->addUpload(job);
    }
    // The overlay is the sender of the signal being handled, so it is deleted only after control
    // returns to the event loop. Clearing the pointer lets the next OpenScreenShot build a new
    // one.
    m_screenShot->deleteLater();
    m_screenShot = nullptr;
}

void CScreenShotManager::onOSSImageUploadFinished(OSSUploadInfo uploadInfo)
{
    // The upload manager's signal also reports other kinds of upload, so the type is checked
    // first, then the path.
    if (uploadInfo.type != UploadType_ScreenShot)
        return;
    ChatScreenshotInfo* record =
        findRecord([&](const ChatScreenshotInfo& r) { return r.filePath == uploadInfo.filePath; });
    if (!record)
        return;
    // Stored before either branch, since reSendImage finds a record by id and this address
    // together.
    record->imageUrl = uploadInfo.url;
    if (CYqYavCore::instance()->isSelfStudent())
        requestCompliance(*record);
    else
        creatSendInfo(record->imageUrl, record->id, record->width, record->height);
}

void CScreenShotManager::requestCompliance(const ChatScreenshotInfo& record)
{
    CYqNetworkRequest* requests = CYqNetworkRequest::instance();
    if (!requests)
        return;
    int requestId = 0;
    requests->verifyImageCompliance(
        record.imageUrl, this,
        SLOT(onVerifyImageCompliance(const YqYavCore::Request&, const YqYavCore::Response&)), requestId);
    // The request id is known only once the call has returned. The map holds a copy of the record,
    // so the reply can be handled even if the queue has changed meanwhile.
    m_pendingChecks.insert(requestId, record);
}

// Sorts the reply into three outcomes: codes 0 and 1 send the message, 10001 reports a failed
// check, and everything else shows an error, or nothing on screen if the response has no message.
// The picture goes out only in the first case.
void CScreenShotManager::onVerifyImageCompliance(const YqYavCore::Request& request,
                                                 const YqYavCore::Response& response)
{
    // Each request is answered once: its entry is copied and erased here, so a repeated or unknown
    // seq is ignored.
    const auto entry = m_pendingChecks.find(request.seq);
    if (entry == m_pendingChecks.end())
        return;
    const ChatScreenshotInfo record = entry.value();
    m_pendingChecks.erase(entry);

    // The text ends at the first NUL byte. A reply that begins with one counts as empty and takes
    // the last branch, where code 10002 gives the network message.
    const int nul = response.raw.indexOf('\0');
    const QString body = QString::fromUtf8(nul < 0 ? response.raw : response.raw.left(nul));
    qInfo().noquote() << "verify image:" << body;
    QString error;
    if (!body.isEmpty() && !hasEnvelopeCode(response.raw)) {
        // A reply that is no envelope says nothing about the picture: it does not pass.
        error = response.message.isEmpty() ? QStringLiteral("发送失败，请检查网络") : response.message;
    } else if (!body.isEmpty()) {
        // The test setting turns any well-formed reply into 10001, so the failure path can be
        // exercised without a rejected picture.
        const int code = CYqYavCore::instance()->appConfig.testVerifyImageFailure ? 10001 : response.code;
        if (code == 0 || code == 1) {
            // The stored record is looked up again by id because only the queue's own entry can
            // remember the pass for reSendImage. If it is gone, the message is still sent from the
            // copy.
            if (ChatScreenshotInfo* stored = findRecord([&](const ChatScreenshotInfo& r) { return r.id == record.id; }))
                stored->verified = true;
            creatSendInfo(record.imageUrl, record.id, record.width, record.height);
        } else if (code == 10001) {
            sendComplianceFailure(record);
        } else {
            error = response.message;
        }
    } else {
        error = response.code == 10002 ? QStringLiteral("发送失败，请检查网络") : response.message;
    }
    if (!error.isEmpty()) {
        qWarning().noquote() << "onVerifyImageCompliance" << loggableUrl(request.url) << "error : " << response.message;
        toast(error, CToastMessage::TipError);
    }
}

// Raises the failure as a chatScreenShot_done event on the socket object's own signal, with
// success and verify false, in place of sigScreenshotFinished. The name is given both as an
// argument and inside the JSON, and specialContent is JSON packed as text.
void CScreenShotManager::sendComplianceFailure(const ChatScreenshotInfo& record)
{
    const YqUserInfo& self = CYqYavCore::instance()->loginInfo.selfInfo;
    const QJsonObject special{{QStringLiteral("img_size"), imageSize(record.width, record.height)},
                              {QStringLiteral("imageUrl"), record.imageUrl}};
    const QJsonObject data{{QStringLiteral("height"), record.height},
                           {QStringLiteral("id"), record.id},
                           {QStringLiteral("imageUrl"), record.imageUrl},
                           {QStringLiteral("removed"), false},
                           {QStringLiteral("role"), QStringLiteral("STUDENT")},
                           {QStringLiteral("roleName"), QStringLiteral("学生")},
                           {QStringLiteral("specialContent"), compact(special)},
                           {QStringLiteral("success"), false},
                           {QStringLiteral("tutorId"), self.tutorId},
                           {QStringLiteral("userId"), self.userId},
                           {QStringLiteral("username"), self.name},
                           {QStringLiteral("verify"), false},
                           {QStringLiteral("width"), record.width}};
    const QString name = QStringLiteral("chatScreenShot_done");
    emit CSocketControl::instance()->sigScreenshot(
        name, compact(QJsonObject{{QStringLiteral("data"), data}, {QStringLiteral("name"), name}}));
}

// Builds a two-element array of message object and target. The content field is itself JSON held
// as a string, so a reader has to parse twice. For an 800 x 600 picture its img_size is
// {"height":600,"width":800}.
void CScreenShotManager::creatSendInfo(const QString& url, const QString& id, int width, int height)
{
    const QJsonObject content{{QStringLiteral("img_size"), imageSize(width, height)},
                              {QStringLiteral("img_url"), url}};
    const QJsonObject message{{QStringLiteral("content"), compact(content)},
                              {QStringLiteral("target"), m_chatTarget},
                              {QStringLiteral("type"), QStringLiteral("CHAT_SCREENSHOT")}};
    const QString text =
        QString::fromUtf8(QJsonDocument(QJsonArray{message, m_chatTarget}).toJson(QJsonDocument::Compact));
    // A picture without an uploaded address produces no message.
    if (!url.isEmpty())
        emit sigScreenshotFinished(text, id);
}

void CScreenShotManager::reSendImage(const QString& id, const QString& imageUrl)
{
    ChatScreenshotInfo* record =
        findRecord([&](const ChatScreenshotInfo& r) { return r.id == id && r.imageUrl == imageUrl; });
    // A record still waiting for its upload has an empty address and would match an empty
    // imageUrl, so it is turned away here.
    if (!record || record->imageUrl.isEmpty())
        return;
    // Only self students are held to the picture switch and the check; for others the message is
    // rebuilt straight away.
    if (CYqYavCore::instance()->isSelfStudent()) {
        if (!m_picChatAllowed) {
            toast(tr("can't send pictures"), CToastMessage::TipWarning);
            return;
        }
        // A picture that has not passed the check goes through it again.
        if (!record->verified) {
            requestCompliance(*record);
            return;
        }
    }
    creatSendInfo(imageUrl, id, record->width, record->height);
}

void CScreenShotManager::setScreenshotPath(const QString& path)
{
    m_screenshotDir = path;
    QSettings settings(CYqYavCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
    settings.setValue(kFolderKey, path);
}

ImageTool* CScreenShotManager::imageTool() const
{
    return m_imageTool.data();
}

void CScreenShotManager::showTool(const QString& url)
{
    // The pointer is a QPointer and turns null if the classroom window deletes its child, so a new
    // viewer is made then. Otherwise the open one just loads the new picture.
    if (!m_imageTool) {
        QWidget* parent = CYqYavCore::instance()->classroomWindow.data();
        m_imageTool = new ImageTool(parent);
    }
    m_imageTool->loadImage(url);
}

void CScreenShotManager::onDeleteImageTool()
{
    onImageToolHide();
}

void CScreenShotManager::onImageToolHide()
{
    if (!m_imageTool)
        return;
    delete m_imageTool.data();
    m_imageTool = nullptr;
}

void CScreenShotManager::onwindowMinToImageToolHide()
{
    if (m_imageTool)
        m_imageTool->toolHide();
}

void CScreenShotManager::onWindowMaxToImageToolShow()
{
    // The viewer can be deleted during the 30 ms wait, so it is tested when the timer fires and
    // not when it is started.
    QTimer::singleShot(30, this, [this] {
        if (m_imageTool)
            m_imageTool->toolShow();
    });
}

// Remembers the wanted switch state under the callback id until onStuPicChatAck gets the answer.
// Anything but an array whose first element is an object with stuPicChatSwitchOn is ignored.
void CScreenShotManager::addStuPicChatRequest(const QString& data, const QString& callbackId)
{
    const QJsonDocument document = QJsonDocument::fromJson(data.toUtf8());
    if (!document.isArray() || document.array().isEmpty() || !document.array().first().isObject())
        return;
    const QJsonObject request = document.array().first().toObject();
    const auto value = request.constFind(QStringLiteral("stuPicChatSwitchOn"));
    if (value == request.constEnd())
        return;
    // Strictly increasing, so that of two requests in one millisecond the later is still the newer.
    m_lastRequestTime = std::max(QDateTime::currentMSecsSinceEpoch(), m_lastRequestTime + 1);
    m_pendingSwitchRequests.insert(callbackId, PicChatSwitchRequest{value->toBool(false), m_lastRequestTime});
}

void CScreenShotManager::onStuPicChatAck(const QString& ack, const QString& callbackId)
{
    const QJsonDocument document = QJsonDocument::fromJson(ack.toUtf8());
    if (!document.isObject())
        return;
    const bool success = document.object().value(QStringLiteral("success")).toBool(false);
    const auto entry = m_pendingSwitchRequests.find(callbackId);
    if (entry == m_pendingSwitchRequests.end())
        return;
    // Acknowledgements can arrive out of order. If the request stamped 1001 is confirmed before
    // the one stamped 1000, the later answer is not newer than m_lastSwitchTime and shows no
    // toast.
    if (success && quint64(entry->requestTime) > quint64(m_lastSwitchTime)) {
        toast(entry->on ? tr("Turning off students cannot send pictures") : tr("Turning on students cannot send pictures"),
              CToastMessage::TipInfo);
        m_lastSwitchTime = entry->requestTime;
    }
    // Failed and outdated answers also end the wait; only an unreadable one leaves the entry in
    // place.
    m_pendingSwitchRequests.erase(entry);
}

void CScreenShotManager::onPicChatSwitch(bool on)
{
    // For anyone but a self student the room's switch is ignored, so their own captures stay
    // allowed.
    if (CYqYavCore::instance()->isSelfStudent())
        m_picChatAllowed = on;
}

void CScreenShotManager::onLessonEntered()
{
    // The manager is one object for the whole process, so a switch-off from the previous lesson
    // would otherwise carry over.
    m_picChatAllowed = true;
}
