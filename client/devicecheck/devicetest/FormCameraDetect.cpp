/*
 * Lets the user pick a camera and shows its picture while a test runs. A pick goes from the list
 * to a delay timer and leaves as deviceChanged; the page does not switch the engine for it. Frames
 * come back from the engine through onAgoraImageRender(), between startDetect() and stopDetect(),
 * and go to a preview widget made by a seam. m_previewSelf records that the page itself switched
 * on the engine's own preview, so that the stop or the destructor undoes just that.
 */
#include "FormCameraDetect.h"

#include "CCommonComboBox.h"
#include "CYqAgoraControl.h"
#include "CYqYavCore.h"
#include "DeviceCheckSeams.h"
#include "DeviceCheckStyle.h"
#include "DeviceTestList.h"
#include "ExternalApp.h"
#include "WidgetFont.h"

#include <QDebug>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kChangeDelayMs = 1200;

const char kStyle[] =
    "FormCameraDetect{background:#FFFFFF;}"
    "QLabel#title_label{" YQ_UI_FONT_CSS "font-size:14px;font-weight:bold;color:rgba(51,51,51,1);}"
    "QWidget#capture_widget[isStudent=\"false\"]{border-radius:4px;border:1px solid red;}";

} // namespace

FormCameraDetect::FormCameraDetect(QWidget* parent)
    : QWidget(parent)
{
    DeviceTestList::preparePage(this, QStringLiteral("camera_detect"));
    const bool student = CYqYavCore::instance()->isSelfStudent();
    // Dynamic properties are read when a style sheet is applied, so this one and the preview's are
    // set before setStyleSheet() below. The red frame in kStyle depends on the preview's.
    setProperty("isStudent", student);
    // A teacher's page leaves room for the tablet page under it.
    setFixedSize(350, student ? 350 : 235);

    m_combo = DeviceTestList::create(this, QStringLiteral("camera_combo"));
    const DeviceCheckSeams& seams = DeviceCheckSeams::instance();
    // The seam may be empty. The page then has its list but no preview, and startDetect() returns
    // at once.
    if (seams.createFrameView)
        m_preview = seams.createFrameView(this);
    if (m_preview) {
        m_preview->setObjectName(QStringLiteral("capture_widget"));
        m_preview->setProperty("isStudent", student);
        m_preview->setFixedSize(student ? QSize(300, 225) : QSize(200, 150));
    } else {
        qWarning() << "camera test: no frame view in this build";
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(DeviceCheckStyle::label(this, QStringLiteral("title_label"), tr("Camera")));
    layout->addWidget(m_combo);
    if (m_preview)
        layout->addWidget(m_preview);
    layout->addStretch();
    setStyleSheet(QLatin1String(kStyle));

    connect(m_combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        if (index >= 0)
            changeCamera(index);
    });
    // The type sent by the list is dropped: this page always reports ToastCameraNoData.
    connect(m_combo, &CCommonComboBox::sigToastWidgetVisible, this,
            [this](const ToastType&, bool visible) { emit sigToastWidgetVisible(ToastCameraNoData, visible); });
}

FormCameraDetect::~FormCameraDetect()
{
    // Comes first, so that nothing the engine emits while its preview is switched off below
    // reaches a page that is being destroyed.
    disconnect(CYqAgoraControl::instance(), nullptr, this, nullptr);
    // Deleted with a test still running (its window went first): the class gets its state back.
    if (m_previewSelf)
        CYqAgoraControl::instance()->setPreviewSelf(false);
    destoryTimer();
}

// The old rows go first, so an empty map leaves an empty list. It then emits 128; any other map
// emits 64, after the list is filled, so a slot already sees the new rows.
void FormCameraDetect::initCameraCombo(const QMap<QString, QString>& devices)
{
    const bool blocked = m_combo->blockSignals(true);
    m_combo->clear();
    m_combo->blockSignals(blocked);
    if (devices.isEmpty()) {
        emit sigDetectResult(128);
        return;
    }
    DeviceTestList::fill(m_combo, devices, YqGlobal::MediaCamera);
    emit sigDetectResult(64);
}

void FormCameraDetect::initCurrentCamera()
{
    DeviceTestList::selectCurrent(m_combo, YqGlobal::MediaCamera);
}

void FormCameraDetect::changeCamera(int index)
{
    if (index < 0 || index >= m_combo->count())
        return;
    gotoStartTimer(m_combo->itemData(index).toString());
}

// Each pick restarts the wait and replaces the pending id, so scrolling through the list does not
// switch the camera at every step. Picks at 0 and 500 ms give a single deviceChanged at about 1700
// ms, with the second id.
void FormCameraDetect::gotoStartTimer(const QString& id)
{
    m_pendingId = id;
    if (!m_changeTimer) {
        m_changeTimer = new QTimer(this);
        m_changeTimer->setSingleShot(true);
        m_changeTimer->setInterval(kChangeDelayMs);
        connect(m_changeTimer, &QTimer::timeout, this, [this] {
            // The id is copied and the timer dropped before the signal goes out: a slot that leads
            // to another pick then gets a new timer, and cannot change the id being sent.
            const QString chosen = m_pendingId;
            destoryTimer();
            emit deviceChanged(YqGlobal::MediaCamera, chosen);
        });
    }
    m_changeTimer->start();
}

void FormCameraDetect::destoryTimer()
{
    if (!m_changeTimer)
        return;
    m_changeTimer->stop();
    m_changeTimer->disconnect(this);
    // Not a plain delete: this also runs inside the timer's own timeout handler. Setting the
    // pointer to null makes a second call harmless and has gotoStartTimer() build a new timer.
    m_changeTimer->deleteLater();
    m_changeTimer = nullptr;
}

void FormCameraDetect::changeToCamera(const QString& text)
{
    for (int i = 0; i < m_combo->count(); ++i) {
        const QString id = m_combo->itemData(i).toString();
        if (!id.contains(text, Qt::CaseInsensitive))
            continue;
        // Quiet, so this switch skips the delay and emits no deviceChanged; the engine is told
        // directly.
        DeviceTestList::setCurrentQuietly(m_combo, i);
        // By id: the engine matches setCurDevice() against camera names, which the ids are not.
        CYqAgoraControl::instance()->setCurDeviceWithId(YqGlobal::MediaCamera, id);
    }
}

void FormCameraDetect::startDetect(bool bInClass)
{
    if (!m_preview)
        return;
    CYqAgoraControl* engine = CYqAgoraControl::instance();
    // Connected ahead of the return for a broadcaster in class, who needs no test started but
    // whose frames must still reach the preview. The unique connection keeps a repeated start from
    // showing each frame twice.
    connect(engine, &CYqAgoraControl::sigAgoraImageRender, this, &FormCameraDetect::onAgoraImageRender,
            Qt::UniqueConnection);
    const QString name = engine->getCurCameraName();
    if (name.contains(QLatin1String("yy"), Qt::CaseInsensitive)) {
        if (!ExternalApp::isExistApp(QStringLiteral("yyanchor")))
            changeToCamera(QStringLiteral("yy"));
    } else if (bInClass && engine->isBroadCastRole()) {
        // The class already renders the own frames.
        return;
    }
    // The engine passes the own captured frames on (as uid 0, or the own uid in a channel) only
    // while their preview is switched on. In class, for a user who does not broadcast or whose
    // own video is off, nothing else switches it on: the test does, and puts it back at its stop.
    if (!m_previewSelf && !engine->isPreviewSelf()) {
        // Set only when the preview was off before. If it was on already, the flag stays false and
        // stopDetect() leaves the preview on for whoever uses it.
        m_previewSelf = true;
        engine->setPreviewSelf(true);
    }
    engine->startCameraDetect(nullptr);
}

void FormCameraDetect::stopDetect()
{
    CYqAgoraControl* engine = CYqAgoraControl::instance();
    // Drops every connection from the engine to this page, so no frame is drawn after the stop;
    // the next startDetect() connects again.
    disconnect(engine, nullptr, this, nullptr);
    if (m_previewSelf)
        engine->setPreviewSelf(false);
    m_previewSelf = false;
    engine->stopCameraDetect();
}

void FormCameraDetect::onAgoraImageRender(quint32 uid, QImage image)
{
    // Other users' frames arrive by the same signal and are dropped: uid 0 passes, uid 42 only if
    // isSelf("42") holds.
    if (uid != 0 && !CYqYavCore::instance()->isSelf(QString::number(uid)))
        return;
    // showFrame is a separate seam from createFrameView and is checked on its own.
    if (m_preview && DeviceCheckSeams::instance().showFrame)
        DeviceCheckSeams::instance().showFrame(m_preview, image);
}
