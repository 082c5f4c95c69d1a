/*
 * Runs one short trial recording as a chain of steps, each started once the one before has its
 * result. Polling finds a visible window and later the first media in the file; in between,
 * onMessage() and onReply() move m_step forward when the answer fits the current step. A
 * single-shot timer bounds the waiting. Success, failure and a program quit during the check all
 * end in finish(), which quits the recorder if it was started and lets the object go.
 */
#include "CRecordingCheck.h"

#include "CYqYavCore.h"
#include "CYqYavOBSControl.h"
#include "YavClientGlobal.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QRegularExpression>
#include <QWidget>
#include <QWindow>

namespace {
const char kVariable[] = "YQ_CLIENT_RECORD_CHECK";
constexpr int kPollMs = 100;
// How long the channel's threads take to see their stop after the channel's own delay.
constexpr int kQuitGraceMs = 500;
} // namespace

void CRecordingCheck::startFromEnvironment()
{
    if (!qEnvironmentVariableIsSet(kVariable))
        return;
    const QString lessonId = qEnvironmentVariable(kVariable);
    // The id names a folder: digits only.
    if (!QRegularExpression(QStringLiteral("^[0-9]{1,10}$")).match(lessonId).hasMatch()) {
        qWarning() << "record check: YQ_CLIENT_RECORD_CHECK is not a lesson id; no check";
        return;
    }
    new CRecordingCheck(lessonId); // deletes itself when done
}

QString CRecordingCheck::recordingPath(const QString& lessonId)
{
    // One reading serves both the folder and the file name, so they can't name different days
    // around midnight.
    const QDateTime now = QDateTime::currentDateTime();
    return YavClientGlobal::getLocalRecordDir() + QLatin1Char('/') + now.toString(QStringLiteral("yyyy-MM-dd"))
        + QStringLiteral("/studyroom_record/") + lessonId + QLatin1Char('/')
        + now.toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss")) + QStringLiteral(".mp4");
}

CRecordingCheck::CRecordingCheck(const QString& lessonId)
    : QObject(QCoreApplication::instance())
    , m_lessonId(lessonId)
{
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, [this] { fail(QStringLiteral("no answer in time")); });
    // A quit while the check runs stops the recorder before the event loop ends, so that the
    // recorder's engine and the channel's threads end with the program's own quit.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
        if (m_step == Step::Done)
            return;
        fail(QStringLiteral("the program quits"));
        QEventLoop loop;
        QTimer::singleShot(CYqYavOBSControl::kQuitDelayMs + kQuitGraceMs, &loop, &QEventLoop::quit);
        loop.exec();
    });
    qInfo().noquote() << "record check: recording the first window of lesson" << m_lessonId;
    armTimeout();
    waitForWindow();
}

void CRecordingCheck::armTimeout()
{
    // Starting a running QTimer restarts it, so a step armed here gets the full 20 seconds and not
    // what the last one left over.
    m_timeout.start(kStepTimeoutMs);
}

void CRecordingCheck::waitForWindow()
{
    QWidget* window = CYqYavCore::instance()->lobbyWindow.data();
    if (!window || !window->isVisible() || !window->windowHandle() || !window->windowHandle()->isExposed()) {
        QTimer::singleShot(kPollMs, this, &CRecordingCheck::waitForWindow);
        return;
    }
    m_window = window;
    // Set, like the connection below, before startOBS(): a success message that arrives during the
    // blocking call is accepted only in this step.
    m_step = Step::StartingRecorder;
    armTimeout();
    CYqYavOBSControl* recorder = CYqYavOBSControl::instance();
    connect(recorder, &CYqYavOBSControl::sigMessage, this, &CRecordingCheck::onMessage);
    // Blocks while the recorder starts; its outcome comes as a message.
    recorder->startOBS();
}

void CRecordingCheck::onMessage(const YqYavOBSMessage& message)
{
    switch (message.nType) {
    case Type_InitOBSSuccess:
        if (m_step != Step::StartingRecorder)
            return;
        // The QPointer turns null if the window was destroyed while the recorder started; winId()
        // below needs a live widget.
        if (!m_window) {
            fail(QStringLiteral("the window is gone"));
            return;
        }
        m_step = Step::InitialisingSource;
        armTimeout();
        CYqYavOBSControl::instance()->initOBS(unsigned(m_window->winId()), QString());
        break;
    case Type_InitOBSFailed:
        fail(QStringLiteral("the recorder did not start: ") + message.text1);
        break;
    case Type_Response:
        // For a response, spare holds the command being answered and flag whether it succeeded.
        onReply(YqYavOBSMessType(message.spare), message.flag);
        break;
    case Type_RecordingError:
        fail(QStringLiteral("recording error: ") + message.text1);
        break;
    case Type_ShareMemoryError:
        fail(QStringLiteral("the recorder channel failed: ") + message.text1);
        break;
    default:
        break;
    }
}

void CRecordingCheck::onReply(YqYavOBSMessType command, bool ok)
{
    // Step and command must both match, so a late or repeated reply changes nothing, not even a
    // failed one.
    if (m_step == Step::InitialisingSource && command == Type_InitOBS) {
        if (!ok) {
            fail(QStringLiteral("the window cannot be captured"));
            return;
        }
        m_path = recordingPath(m_lessonId);
        if (!QDir().mkpath(QFileInfo(m_path).absolutePath())) {
            fail(QStringLiteral("the record folder cannot be made"));
            return;
        }
        m_step = Step::Recording;
        armTimeout();
        CYqYavOBSControl::instance()->startRecord(m_path);
    } else if (m_step == Step::Recording && command == Type_StartRecord) {
        if (!ok) {
            fail(QStringLiteral("the recording did not start"));
            return;
        }
        qInfo().noquote() << "record check: recording" << m_path;
        // This allowance has to cover the wait for media, the two seconds and the reply to the
        // stop, since stopWhenRecorded() doesn't renew it: with media after 3 s the stop goes out
        // at about 5 s and leaves some 15 s for its reply.
        armTimeout();
        stopWhenRecorded();
    } else if (m_step == Step::Stopping && command == Type_StopRecord) {
        if (!ok) {
            fail(QStringLiteral("the recording did not stop cleanly"));
            return;
        }
        qInfo().noquote() << "record check: wrote" << m_path << QFileInfo(m_path).size() << "bytes";
        finish();
    }
}

void CRecordingCheck::stopWhenRecorded()
{
    if (m_step != Step::Recording)
        return;
    // The encoders need a moment before media reaches the file: two seconds from then on.
    if (!m_media.isValid() && QFileInfo(m_path).size() > kHeaderBytes)
        m_media.start();
    // The length is checked only at each poll, so the recording runs slightly over: 1950 ms
    // elapsed means one more poll and a stop near 2050 ms.
    if (!m_media.isValid() || m_media.elapsed() < kRecordMs) {
        QTimer::singleShot(kPollMs, this, &CRecordingCheck::stopWhenRecorded);
        return;
    }
    m_step = Step::Stopping;
    CYqYavOBSControl::instance()->stopRecord();
}

void CRecordingCheck::fail(const QString& why)
{
    // The first end wins: a timeout or message arriving after finish() neither logs a failure nor
    // quits the recorder again.
    if (m_step == Step::Done)
        return;
    qWarning().noquote() << "record check: failed:" << why;
    finish();
}

void CRecordingCheck::finish()
{
    // Read before m_step is overwritten: while still waiting for a window, the check has not
    // started the recorder and sends it no quit.
    const bool started = m_step != Step::WaitingForWindow;
    m_step = Step::Done;
    m_timeout.stop();
    if (started) {
        disconnect(CYqYavOBSControl::instance(), nullptr, this, nullptr);
        // The recorder takes its quit; the channel stops a second later.
        CYqYavOBSControl::instance()->quitOBS();
    }
    qInfo() << "record check: done";
    // Deferred because finish() can run inside a slot called by this object's own timer.
    deleteLater();
}
