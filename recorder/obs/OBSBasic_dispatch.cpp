// The recorder's side of the channel: what each command does and the messages sent back.
#include "OBSBasic.h"

#include "OBSApp.h"
#include "ObsLog.h"
#include "PlatformPaths.h"
#include "RecorderChannel.h"

#include "YqLogMask.h"
#include "YqObsMuxers.h"

#include <util/config-file.h>
#include <util/dstr.h>
#include <util/platform.h>

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTimer>

#include <utility>

#include <unistd.h>

namespace {

// The limit counts UTF-8 bytes and holds for each half of a split address on its own: a 255-byte
// server with a 255-byte key passes, a 256-byte key alone does not.
constexpr int maxUrlPart = 255;
// Less than this free beside the recording ends it, as the push-and-record server does.
constexpr uint64_t fullDiskBytes = 16ull << 20;
constexpr int diskWatchMs = 1000;
// A stop lets the encoders write what they still hold; one that has not ended by then is forced.
constexpr int recordStopGraceMs = 10000;
// A forced stop that has not ended by then waits for a muxer that hangs: it is ended.
constexpr int recordMuxerGraceMs = 5000;

const char *Str(const char *key)
{
    return App()->GetString(key);
}

// A missing config or an unset mode counts as not advanced. StartRecording then switches the mode,
// while StartStreaming leaves the outputs as they are. The comparison ignores case.
bool ModeIsAdvanced(config_t *config)
{
    const char *mode = config ? config_get_string(config, "Output", "Mode") : nullptr;
    return mode && astrcmpi(mode, "Advanced") == 0;
}

void Send(const YqYavOBSMessage &message)
{
    RecorderChannel()->sendMessage(message);
}

void Reply(YqYavOBSMessType command, bool success)
{
    Send(CommandReply(command, success));
}

// Used for what the engine reports unasked. The message carries its own type instead of
// Type_Response, so it does not stand as the answer to a command.
void SendNotice(YqYavOBSMessType type, const QString &text, qint32 code = 0)
{
    YqYavOBSMessage message;
    message.nType = type;
    message.text1 = text;
    message.value1 = code;
    Send(message);
}

// RecordingStop passes the engine's code to the client unchanged in value1, so the two constants
// have to be the same number. A mismatch ends the build here.
static_assert(kRecordStopNoSpace == OBS_OUTPUT_NO_SPACE, "the channel's code of a full disk");

// The file's folder exists and this user may create files in it.
bool FolderTakesFile(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    // Making a new entry in a folder needs both the write and the search permission, hence the two
    // flags. The file itself need not exist yet.
    return QFileInfo(folder).isDir() && access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

} // namespace

// The answered command travels in spare and the outcome in flag, because nType is taken by
// Type_Response. The replies of the sources side are built here too, so both sides keep one
// layout.
YqYavOBSMessage CommandReply(YqYavOBSMessType command, bool success)
{
    YqYavOBSMessage reply;
    reply.nType = Type_Response;
    reply.level = 1;
    reply.spare = command;
    reply.flag = success;
    return reply;
}

// The server keeps its closing slash: "host/live/abc" becomes "host/live/" and "abc". Both halves
// are filled even when the result is false, and MaskedStreamUrl relies on that to show an address
// that was refused for its length.
bool SplitStreamUrl(const QByteArray &url, QByteArray &server, QByteArray &key)
{
    const int slash = url.lastIndexOf('/');
    // Without a slash the first byte alone becomes the server and the rest the key, so "abc"
    // splits into "a" and "bc", and a masked log line shows just the "a".
    const int split = slash >= 0 ? slash + 1 : 1;
    server = url.left(split);
    key = url.mid(split);
    return server.size() <= maxUrlPart && key.size() <= maxUrlPart;
}

QByteArray MaskedStreamUrl(const QByteArray &url)
{
    QByteArray server;
    QByteArray key;
    SplitStreamUrl(url, server, key);
    // Nothing is appended for an empty key, so the log tells an address that ends in a slash from
    // one that had a key.
    const QByteArray masked = key.isEmpty() ? server : server + "****";
    // The stars cover just the part after the last slash. User information stands before it, in
    // the server half, and needs this second pass.
    return QByteArray::fromStdString(YqLogMask::maskUserInfo(masked.toStdString()));
}

// The switch sends no reply of its own. The called methods answer, and a start or stop that the
// engine accepts is answered later, from RecordingStart, RecordingStop, StreamingStart or
// StreamingStop.
void OBSBasic::onReceivedClientMessage(YqYavOBSMessage mess)
{
    blog(LOG_INFO, "received client message:%d", mess.nType);
    // Once the quit has begun a late command is dropped without a reply.
    if (quitting) {
        blog(LOG_INFO, "message %d after quit ignored", mess.nType);
        return;
    }
    switch (mess.nType) {
    case Type_QuitOBS:
        QuitOBS();
        break;
    case Type_InitOBS:
        InitOBSCommand(mess);
        break;
    case Type_StartPreview: {
        bool ok = false;
        // The view handle comes as decimal text. Text that is not a number is passed on as 0,
        // which StartPreview refuses, so the client still gets a failed reply.
        const qulonglong view = mess.text1.toULongLong(&ok, 10);
        StartPreview(mess.value2, mess.value3, ok ? view : 0);
        break;
    }
    case Type_EndPreview:
        StopPreview();
        break;
    case Type_StartRecord:
        StartRecording(false, mess.text1);
        break;
    case Type_StopRecord:
        StopRecording();
        break;
    case Type_PauseRecording:
        PauseRecording();
        break;
    case Type_UnpauseRecording:
        UnpauseRecording();
        break;
    case Type_StartStreaming:
        // The stream goes first because StartStreaming may reset the outputs to change the mode,
        // and the recording has to start on the outputs that remain. The recording is tried even
        // if the stream was refused, and each of the two gets its own reply.
        StartStreaming(mess.text1);
        StartRecording(true, mess.text2);
        break;
    case Type_StopStreaming:
        StopStreaming();
        break;
    case Type_StartMicMeter:
        createInputAudioVolmeter();
        break;
    case Type_StopMicMeter:
        destroyInputAudioVolmeter();
        break;
    case Type_SetMicrophone:
        SetMicrophone(mess.text1);
        break;
    case Type_SetLoudspeaker:
        SetLoudspeaker(mess.text1);
        break;
    case Type_ReadTimeout:
        // Silence alone does not end the recorder: it quits when the client's process is gone, and
        // otherwise goes on waiting.
        if (!RecorderChannel()->exeIsRunning(QStringLiteral("YqYavClient"))) {
            blog(LOG_ERROR, "client exe has exited");
            QuitOBS();
        }
        break;
    default:
        blog(LOG_INFO, "message %d is not a command; ignored", mess.nType);
        break;
    }
}

// The window comes either as an id in value1 or as two numbers in text1 that are looked up in the
// client's process. Every path ends in CreateWindowsSource, which sends the reply; a window that
// was not found goes there as 0 so that the client hears of the failure.
void OBSBasic::InitOBSCommand(const YqYavOBSMessage &mess)
{
    const QByteArray text1 = mess.text1.toUtf8();
    blog(LOG_INFO, "Type_InitOBS:value::%d,%d,%d,%s,%s", mess.value1, mess.value2, mess.value3,
         mess.text2.toUtf8().constData(), text1.constData());
    blog(LOG_INFO, "received initObs msg and strcontent:%s", text1.constData());
    if (mess.value1 != 0) {
        CreateWindowsSource(unsigned(mess.value1), false);
        return;
    }
    if (mess.text1.isEmpty()) {
        CreateWindowsSource(0, false);
        return;
    }
    // Exactly two parts are accepted. "12-7" is looked up as 12 and 7, while "12", "1-2-3" and
    // "-5-7" (an empty part in front makes three) leave the window at 0.
    const QStringList parts = mess.text1.split('-', Qt::KeepEmptyParts, Qt::CaseSensitive);
    unsigned window = 0;
    if (parts.size() == 2)
        window = getWidInfoByWidget(parts[0].toInt(), parts[1].toInt(),
                                    RecorderChannel()->clientPid());
    CreateWindowsSource(window, false);
}

// The mode is written as the config's default, so a value set in the profile itself still comes
// first when the mode is read. The outputs take up a mode when they are built, which is why they
// are reset right after.
bool OBSBasic::SwitchOutputMode(const char *mode, const char *what)
{
    if (profileConfig)
        config_set_default_string(profileConfig, "Output", "Mode", mode);
    // ResetOutputs reports a failure by throwing a C string. It is turned into false here so that
    // the caller can still answer the client.
    try {
        ResetOutputs();
    } catch (const char *error) {
        blog(LOG_ERROR, "%s ResetOutputs Error:%s", what, error);
        return false;
    }
    return true;
}

// Refusals are answered here at once. An accepted start is answered by RecordingStart, or by
// RecordingStop if it never came to run.
void OBSBasic::StartRecording(bool withStream, const QString &path)
{
    if (outputHandler && outputHandler->RecordingActive()) {
        // The engine reports a stop before it marks the output inactive: a start that follows
        // an answered stop waits for that, up to two seconds.
        constexpr int kWaitMs = 50;
        // 40 waits of 50 ms make the 2000 ms.
        constexpr int kWaits = 40;
        // Only a recording whose end was already reported is waited for; one that is still running
        // is refused at once. The count is a member because each retry is a new call, and it goes
        // back to 0 on both ways out of the wait.
        if (recordStopReported && recordStartWaits < kWaits) {
            ++recordStartWaits;
            // The retry runs the whole function again, so the state is checked afresh. With this
            // as the timer's context, the call is dropped if the object is gone by then.
            QTimer::singleShot(kWaitMs, this, [this, withStream, path] { StartRecording(withStream, path); });
            return;
        }
        recordStartWaits = 0;
        Reply(Type_StartRecord, false);
        return;
    }
    recordStartWaits = 0;
    // The engine sets up the output before its muxer finds that the file can't be written, and
    // such a start leaves the output broken: the next start crashes in it, and the quit corrupts
    // the heap. Refused here, before the engine is asked.
    if (!path.isEmpty() && !FolderTakesFile(path)) {
        blog(LOG_ERROR, "StartRecording refused: the folder of the file can't be written");
        Reply(Type_StartRecord, false);
        return;
    }
    // A recording beside a stream keeps the mode it finds, since a switch would reset the outputs
    // that the stream has just been started on.
    if (!withStream && !ModeIsAdvanced(profileConfig)
        && !SwitchOutputMode("Advanced", "StartRecording")) {
        Reply(Type_StartRecord, false);
        return;
    }
    // Set first: the engine may report the start before StartRecording returns.
    recordStartPending = true;
    if (!outputHandler || !outputHandler->StartRecording(path.toUtf8().toStdString())) {
        // Cleared before the reply, or a later RecordingStop would answer the same start a second
        // time.
        recordStartPending = false;
        Reply(Type_StartRecord, false);
    }
}

// The flags of the previous recording are cleared before this one can end. A leftover
// recordStoppedForSpace, for example, would turn the next normal stop into a full-disk error.
void OBSBasic::RecordingStart()
{
    blog(LOG_INFO, "==== Recording Start ===============================================");
    recordStartPending = false;
    recordStopReported = false;
    recordStoppedForSpace = false;
    recordStopForced = false;
    // The timer is made at the first recording and used again for later ones; this owns it as its
    // parent.
    if (!diskWatch) {
        diskWatch = new QTimer(this);
        diskWatch->setInterval(diskWatchMs);
        connect(diskWatch, &QTimer::timeout, this, &OBSBasic::WatchRecordingDisk);
    }
    diskWatch->start();
    Reply(Type_StartRecord, true);
}

void OBSBasic::WatchRecordingDisk()
{
    obs_output_t *output = outputHandler ? outputHandler->recordingOutput.Get() : nullptr;
    // The watch ends itself when there is nothing left to guard. It also ends once the client has
    // asked for a stop, so that the stop already running is not counted as one for a full disk.
    if (!output || !outputHandler->RecordingActive() || recordStopPending) {
        diskWatch->stop();
        return;
    }
    OBSDataAutoRelease settings = obs_output_get_settings(output);
    const char *file = obs_data_get_string(settings, "path");
    // Outputs differ in the setting that names their target: the path is tried first, then the
    // url.
    if (!file || !*file)
        file = obs_data_get_string(settings, "url");
    const QString folder = QFileInfo(QString::fromUtf8(file ? file : "")).absolutePath();
    // A target without an existing folder has no disk to measure. This look is skipped and the
    // timer goes on.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    const uint64_t free = os_get_free_disk_space(folder.toUtf8().constData());
    if (free >= fullDiskBytes)
        return;
    blog(LOG_ERROR, "the disk of the recording is full (%lluK free): the recording stops",
         (unsigned long long)(free >> 10));
    // The timer is stopped first so that a second look can't ask for another stop. The flag is set
    // before the stop because RecordingStop and the grace timers read it.
    diskWatch->stop();
    recordStoppedForSpace = true;
    StopRecordingWithGrace();
}

// With no recording running the wanted state already holds, so the answer is true at once.
// Otherwise the answer waits for RecordingStop.
void OBSBasic::StopRecording()
{
    if (outputHandler && outputHandler->RecordingActive()) {
        // Set before the stop is asked for: the disk watch, the grace timers and RecordingStop all
        // go by it.
        recordStopPending = true;
        StopRecordingWithGrace();
        return;
    }
    Reply(Type_StopRecord, true);
}

// The caller has checked that outputHandler exists. The stop grows harsher by steps: a normal one
// at once, a forced one after 10000 ms, and after 5000 ms more the end of the muxers that write
// the file.
void OBSBasic::StopRecordingWithGrace()
{
    // A forced stop drops the frames the encoders hold: on a loaded machine the last seconds.
    outputHandler->StopRecording(false);
    // Each stop has its number, so an old timer can't hit a newer one. If stop 3 ends early and
    // stop 4 follows 8 s later, the timer of stop 3 finds the number 4 and does nothing.
    const unsigned stop = ++recordStops;
    // The client's stop or the full disk's, until the engine reports the end.
    const auto outstanding = [this, stop] {
        // Asked anew when each timer fires, not when the stop begins. RecordingStop clears both
        // flags, so a recording that ended in time leaves the timers nothing to do.
        return stop == recordStops && (recordStopPending || recordStoppedForSpace) && outputHandler
               && outputHandler->RecordingActive();
    };
    QTimer::singleShot(recordStopGraceMs, this, [this, outstanding] {
        if (!outstanding())
            return;
        blog(LOG_WARNING, "the recording did not stop in %d ms: stopped at once", recordStopGraceMs);
        // Set before the forced stop, so that RecordingStop can tell an error caused by the force
        // from one that came by itself.
        recordStopForced = true;
        outputHandler->StopRecording(true);
        QTimer::singleShot(recordMuxerGraceMs, this, [this, outstanding] {
            if (!outstanding())
                return;
            OBSDataAutoRelease settings = obs_output_get_settings(outputHandler->recordingOutput);
            const char *file = obs_data_get_string(settings, "path");
            const size_t ended = yqEndMuxersWriting(file ? file : "");
            blog(LOG_ERROR, "the forced stop did not end in %d ms: %zu muxer(s) of the file ended",
                 recordMuxerGraceMs, ended);
        });
    });
}

// The end of a recording can settle up to three things: a start still waiting for its answer, a
// stop the client asked for, and the client's notice of a failure.
void OBSBasic::RecordingStop(int code, QString last_error)
{
    blog(LOG_INFO, "==== Recording Stop ================================================");
    // From here until the output turns inactive, StartRecording waits instead of refusing.
    recordStopReported = true;
    if (diskWatch)
        diskWatch->stop();
    // Stopped here for a full disk: an end nobody asked for, but a file closed as at any stop.
    // An error the guards caused by forcing that stop is the full disk's too.
    const bool forced = std::exchange(recordStopForced, false);
    // The flag is read and cleared in one step, whatever the code is. A stop for space counts as
    // such with code 0, or with an error after it was forced; an error that came without force
    // keeps its own code.
    const bool stoppedForSpace = std::exchange(recordStoppedForSpace, false) && (code == 0 || forced);
    if (stoppedForSpace)
        code = OBS_OUTPUT_NO_SPACE;
    // A start that never came to run is answered here.
    if (recordStartPending) {
        recordStartPending = false;
        Reply(Type_StartRecord, false);
    }
    // Copied and cleared before anything is sent; the copy decides at the end whether a stop is
    // still owed an answer.
    const bool stopPending = recordStopPending;
    recordStopPending = false;
    // A normal end is sent as Type_StopRecord even if no stop was waiting.
    if (code == 0) {
        Reply(Type_StopRecord, true);
        return;
    }

    const char *titleKey = "Output.RecordError.Title";
    QString message;
    // The code selects the translated text for the client, while the title key goes to the log
    // alone. The engine's own words are added in the default case, where the code by itself says
    // little.
    switch (code) {
    case OBS_OUTPUT_ENCODE_ERROR:
        message = QString::fromUtf8(Str("Output.RecordError.EncodeErrorMsg"));
        break;
    case OBS_OUTPUT_NO_SPACE:
        titleKey = "Output.RecordNoSpace.Title";
        message = QString::fromUtf8(Str("Output.RecordNoSpace.Msg"));
        break;
    case OBS_OUTPUT_UNSUPPORTED:
        titleKey = "Output.RecordFail.Title";
        message = QString::fromUtf8(Str("Output.RecordFail.Unsupported"));
        break;
    default:
        message = QString::fromUtf8(Str("Output.RecordError.Msg"));
        if (!last_error.isEmpty())
            message += QStringLiteral("\n\n") + last_error;
        break;
    }
    blog(LOG_ERROR, "Recording Stoped:%s,%s", titleKey, message.toUtf8().constData());
    // The client learns of every failed recording, and a stop it asked for is answered.
    SendNotice(Type_RecordingError, message, code);
    // A client's stop can cross one made for the full disk. It is answered with true, since that
    // file was closed; after any other error the answer is false. The notice goes out before it.
    if (stopPending)
        Reply(Type_StopRecord, stoppedForSpace);
}

// Answered at once from the result of obs_output_pause, with no callback to wait for. A missing
// output or a refusal gives false.
void OBSBasic::PauseRecording()
{
    bool success = false;
    BasicOutputHandler *handler = outputHandler.get();
    if (handler && handler->recordingOutput) {
        obs_output_t *record = handler->recordingOutput;
        obs_output_t *stream = handler->streamingOutput;
        // Pausing pauses the output's encoders: never those of a live stream.
        if (stream && obs_output_active(stream)
            && obs_output_get_video_encoder(stream) == obs_output_get_video_encoder(record)) {
            blog(LOG_WARNING, "PauseRecording refused: the recording shares the stream's encoder");
        } else {
            success = obs_output_pause(record, true);
        }
    }
    Reply(Type_PauseRecording, success);
}

void OBSBasic::UnpauseRecording()
{
    BasicOutputHandler *handler = outputHandler.get();
    // No look at the stream's encoder is needed here: PauseRecording refuses a shared encoder, so
    // this merely takes back a pause that was let through.
    const bool success =
        handler && handler->recordingOutput && obs_output_pause(handler->recordingOutput, false);
    Reply(Type_UnpauseRecording, success);
}

// Every refusal is answered here, while an accepted start is answered by StreamingStart once the
// engine reports it. Unlike a recording, a stream that is still active is refused without a wait.
void OBSBasic::StartStreaming(const QString &url)
{
    if (outputHandler && outputHandler->StreamingActive()) {
        Reply(Type_StartStreaming, false);
        return;
    }
    if (ModeIsAdvanced(profileConfig) && !SwitchOutputMode("Simple", "StartStreaming")) {
        Reply(Type_StartStreaming, false);
        return;
    }
    const QByteArray bytes = url.toUtf8();
    QByteArray server;
    QByteArray key;
    // Checked before a service is made, so a refusal for length leaves the previous service in
    // place.
    if (!SplitStreamUrl(bytes, server, key)) {
        blog(LOG_ERROR, "StartStreaming: the address %s is too long", MaskedStreamUrl(bytes).constData());
        Reply(Type_StartStreaming, false);
        return;
    }
    // The engine's own lines may show the key and user information: every line masks them.
    SetRecorderPushAddress(bytes.toStdString());
    blog(LOG_INFO, "StartStreaming: %s", MaskedStreamUrl(bytes).constData());

    OBSDataAutoRelease settings = obs_data_create();
    obs_data_set_string(settings, "server", server.constData());
    obs_data_set_string(settings, "key", key.constData());
    OBSServiceAutoRelease service =
        obs_service_create("rtmp_common", "default_service", settings, nullptr);
    // Kept in a member because the output goes on using the service after this function has
    // returned and its local holder is released.
    streamService = service.Get();

    // The order matters: the output is set up with the service before it is started, and a failed
    // step skips the rest. Success returns without a reply.
    if (outputHandler && streamService && outputHandler->SetupStreaming(streamService)
        && outputHandler->StartStreaming(streamService))
        return;
    Reply(Type_StartStreaming, false);
}

void OBSBasic::StreamingStart()
{
    Reply(Type_StartStreaming, true);
    blog(LOG_INFO, "==== Streaming Start ===============================================");
}

void OBSBasic::StopStreaming()
{
    if (outputHandler && outputHandler->StreamingActive()) {
        // The stop is forced and has no grace timers, as there is no file to finish. StreamingStop
        // sends the answer.
        outputHandler->StopStreaming(true);
        return;
    }
    Reply(Type_StopStreaming, true);
}

// Two texts are made: the translated description goes to the client, and the same text with the
// engine's words added goes to the log.
void OBSBasic::StreamingStop(int errorcode, QString last_error)
{
    const char *key = "Output.ConnectFail.Error";
    bool withEngineText = true;
    switch (errorcode) {
    case OBS_OUTPUT_BAD_PATH:
        key = "Output.ConnectFail.BadPath";
        withEngineText = false;
        break;
    case OBS_OUTPUT_CONNECT_FAILED:
        key = "Output.ConnectFail.ConnectFailed";
        break;
    case OBS_OUTPUT_INVALID_STREAM:
        key = "Output.ConnectFail.InvalidStream";
        withEngineText = false;
        break;
    case OBS_OUTPUT_DISCONNECTED:
        key = "Output.ConnectFail.Disconnected";
        break;
    case OBS_OUTPUT_ENCODE_ERROR:
        // An encoder failure has no connection text. It is logged below under its own title, and
        // its notice carries an empty text.
        key = nullptr;
        withEngineText = false;
        break;
    default:
        break;
    }
    const QString description = key ? QString::fromUtf8(Str(key)) : QString();
    QString message = description;
    if (withEngineText && !last_error.isEmpty())
        message += QStringLiteral("\n\n") + last_error;

    blog(LOG_INFO, "==== Streaming Stop ================================================");
    if (errorcode == OBS_OUTPUT_ENCODE_ERROR) {
        blog(LOG_ERROR, "Streaming Stoped:%s,%s", "Output.StreamEncodeError.Title",
             "Output.StreamEncodeError.Msg");
        SendNotice(Type_StreamingError, QString());
        return;
    }
    if (errorcode == OBS_OUTPUT_SUCCESS) {
        Reply(Type_StopStreaming, true);
        return;
    }
    blog(LOG_ERROR, "Streaming Stoped:%s,%s", "Output.ConnectFail.Title",
         message.toUtf8().constData());
    // Sends the description and not the longer message, so the engine's own words stay in the log.
    SendNotice(Type_StreamingError, description);
}
