/*
 * Passes recording commands on to one of two back ends and brings their answers back as signals.
 * Commands for the in-process recorder go straight to the CYqYavOBSControl singleton, and its
 * messages return through followChannel. Whole-window commands go through three replaceable
 * functions, which installObsManager points at CYavObsManager4Mac. Until those are set, a start is
 * only logged, a pause is ignored and a stop still reports that it has finished.
 */
#include "CStudyRoomRecorder.h"

#include "CYavObsManager4Mac.h"
#include "CYqYavOBSControl.h"
#include "RecordProcessUtils.h"

#include <QDebug>
#include <QPointer>

#include <memory>

namespace {

// The QPointer turns null when the replacing recorder is destroyed, after which instance() falls
// back to the program's own.
QPointer<CStudyRoomRecorder>& replacement()
{
    static QPointer<CStudyRoomRecorder> recorder;
    return recorder;
}

} // namespace

StudyRoomWholeWindowRecorder& StudyRoomWholeWindowRecorder::instance()
{
    static StudyRoomWholeWindowRecorder recorder;
    return recorder;
}

// May be called again: the three commands are simply assigned anew, while the signal connections
// are made on the first call only.
void StudyRoomWholeWindowRecorder::installObsManager()
{
    StudyRoomWholeWindowRecorder& recorder = instance();
    recorder.startObsRecord = [](const QString& file) { CYavObsManager4Mac::instance()->startObsRecord(file); };
    recorder.pauseObsRecord = [](bool pause) { CYavObsManager4Mac::instance()->pauseObsRecord(pause); };
    recorder.stopObsRecord = [](const std::function<void()>& stopped) {
        CYavObsManager4Mac* manager = CYavObsManager4Mac::instance();
        // The handler must disconnect itself, but its connection is known only after connect
        // returns; the shared holder is filled then and read later.
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(manager, &CYavObsManager4Mac::sigObsRecordStopped, manager, [connection, stopped] {
            // Makes the handler run once, so the next stop doesn't call this caller's function
            // again.
            QObject::disconnect(*connection);
            if (stopped)
                stopped();
        });
        // Comes after the connect, so a signal sent during this call isn't missed.
        manager->stopObsRecord();
    };
    // Without this flag, a second call would connect again and each notice would go out twice.
    static bool following = false;
    if (following)
        return;
    following = true;
    CYavObsManager4Mac* manager = CYavObsManager4Mac::instance();
    // The recorder is looked up when the notice arrives, so a replacement set later receives it
    // too.
    QObject::connect(manager, &CYavObsManager4Mac::sigObsRunNotice, manager,
                     [](ObsRunNotice notice) { emit CStudyRoomRecorder::instance()->sigWholeWindowNotice(notice); });
    // A start that failed before any recording was asked for records nothing either.
    QObject::connect(manager, &CYavObsManager4Mac::sigObsPushResult, manager, [](bool started) {
        if (!started)
            emit CStudyRoomRecorder::instance()->sigWholeWindowNotice(ObsRunNotice::NoRecording);
    });
}

CStudyRoomRecorder* CStudyRoomRecorder::instance()
{
    if (replacement())
        return replacement().data();
    // Not deleted by this code. The channel is followed here and not in the constructor, so a
    // recorder made elsewhere doesn't get the channel's messages unasked.
    static CStudyRoomRecorder* program = [] {
        auto* recorder = new CStudyRoomRecorder();
        recorder->followChannel();
        return recorder;
    }();
    return program;
}

void CStudyRoomRecorder::setInstance(CStudyRoomRecorder* recorder)
{
    replacement() = recorder;
}

CStudyRoomRecorder::CStudyRoomRecorder(QObject* parent)
    : QObject(parent)
{
    // Queued connections need the type registered, and messages can cross threads.
    qRegisterMetaType<YqYavOBSMessage>("YqYavOBSMessage");
}

CStudyRoomRecorder::~CStudyRoomRecorder() = default;

void CStudyRoomRecorder::followChannel()
{
    connect(CYqYavOBSControl::instance(), &CYqYavOBSControl::sigMessage, this, &CStudyRoomRecorder::sigMessage);
}

void CStudyRoomRecorder::killShareMemory()
{
    killShareMemoryById();
}

void CStudyRoomRecorder::startOBS()
{
    CYqYavOBSControl::instance()->startOBS();
}

void CStudyRoomRecorder::quitOBS()
{
    CYqYavOBSControl::instance()->quitOBS();
}

void CStudyRoomRecorder::initOBS(unsigned int winId, const QString& hint)
{
    CYqYavOBSControl::instance()->initOBS(winId, hint);
}

void CStudyRoomRecorder::startPreview(int width, int height, quint64 viewId)
{
    CYqYavOBSControl::instance()->startPreview(width, height, viewId);
}

void CStudyRoomRecorder::startMicMeter()
{
    CYqYavOBSControl::instance()->startMicMeter();
}

void CStudyRoomRecorder::startRecord(const QString& file)
{
    CYqYavOBSControl::instance()->startRecord(file);
}

void CStudyRoomRecorder::stopRecord()
{
    CYqYavOBSControl::instance()->stopRecord();
}

void CStudyRoomRecorder::pauseRecording()
{
    CYqYavOBSControl::instance()->pauseRecording();
}

void CStudyRoomRecorder::unpauseRecording()
{
    CYqYavOBSControl::instance()->unpauseRecording();
}

void CStudyRoomRecorder::setMicrophone(const QString& deviceId)
{
    CYqYavOBSControl::instance()->setMicrophone(deviceId);
}

bool CStudyRoomRecorder::exeIsRunning(const QString& name) const
{
    return CYqYavOBSControl::instance()->exeIsRunning(name);
}

// A partly filled set counts as no recorder, so the calls below needn't test each function.
bool CStudyRoomRecorder::hasWholeWindowRecorder() const
{
    const StudyRoomWholeWindowRecorder& server = StudyRoomWholeWindowRecorder::instance();
    return server.startObsRecord && server.pauseObsRecord && server.stopObsRecord;
}

void CStudyRoomRecorder::startObsRecord(const QString& file)
{
    if (hasWholeWindowRecorder())
        StudyRoomWholeWindowRecorder::instance().startObsRecord(file);
    else
        qWarning() << "recording room: no whole-window recorder for" << file;
}

void CStudyRoomRecorder::pauseObsRecord(bool pause)
{
    if (hasWholeWindowRecorder())
        StudyRoomWholeWindowRecorder::instance().pauseObsRecord(pause);
}

void CStudyRoomRecorder::stopObsRecord()
{
    // The server may finish after this recorder is gone; the guarded pointer then turns the
    // callback into a no-op.
    QPointer<CStudyRoomRecorder> self(this);
    const auto stopped = [self] {
        if (self)
            emit self->sigWholeWindowStopped();
    };
    if (hasWholeWindowRecorder())
        StudyRoomWholeWindowRecorder::instance().stopObsRecord(stopped);
    else
        QMetaObject::invokeMethod(this, stopped, Qt::QueuedConnection);
}
