// The recording room's recorder control: the floating courseware window, the record folder and
// files, start, pause, resume and stop with the pending action, the recorder's messages and
// replies; and the key points, answer marks and dotinfo.json.
#include "CDovivavStudyRoomWindow.h"

#include "CAnswerMachineManager.h"
#include "CCameraDisplayWidget.h"
#include "CGlobalMessageTipManage.h"
#include "CPaletteWidget.h"
#include "CRECOperatorWidget.h"
#include "CObsServerWorker.h"
#include "CStudyRoomRecorder.h"
#include "CYqAgoraControl.h"
#include "CYqMessageBox.h"
#include "CYqNetworkRequest.h"
#include "CYqYavCore.h"
#include "OutsideClose.h"
#include "RECFiles.h"
#include "YavClientGlobal.h"
#include "YqMacBridget.h"

#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QSettings>

// ---- recording ---------------------------------------------------------------------------------

void CDovivavStudyRoomWindow::makeCoursewareFloating()
{
    // Both positions are taken while the area is still a child widget. Once the flags below make
    // it a window, its position counts in screen coordinates, so the frame's place could no longer
    // be read the same way.
    const QPoint global = mapToGlobal(m_coursewareArea->mapTo(this, QPoint(0, 0)));
    const QRect inWindow(m_coursewareArea->mapTo(this, QPoint(0, 0)), m_coursewareArea->size());
    m_coursewareArea->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    m_coursewareArea->setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    YqMacBridget::QtSetFloatAndHide(m_coursewareArea, true, false);
    m_coursewareArea->setAttribute(Qt::WA_NativeWindow);
    m_coursewareArea->setAttribute(Qt::WA_DontCreateNativeAncestors);
    // Puts the new window exactly where the child was, so the courseware doesn't seem to jump when
    // it starts to float.
    m_coursewareArea->move(global);

    // Made on the first call only; a later call just moves the same frame.
    if (!m_redFrame) {
        m_redFrame = new QWidget(m_backgroundWidget);
        m_redFrame->setObjectName(QStringLiteral("recRedFrame"));
        // The frame covers the courseware's surroundings, so clicks must pass through it to what
        // lies below.
        m_redFrame->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_redFrame->setStyleSheet(QStringLiteral("QWidget{background:transparent;border:2px solid #EF4C4F;}"));
    }
    // Five pixels wider on each side: an area of 800x600 at (100, 80) gets a frame of 810x610 at
    // (95, 75). The 2 px border then leaves a gap of 3 px around the courseware.
    m_redFrame->setGeometry(inWindow.adjusted(-5, -5, 5, 5));
    m_redFrame->show();
}

// Must run before startObsREC, which builds the file path from m_recordFolder.
void CDovivavStudyRoomWindow::prepareRecordFolder()
{
    m_recordFolder = recRecordFolder(YavClientGlobal::getLocalRecordDir(), QDate::currentDate(),
                                     CYqYavCore::instance()->courseInfo.lessonId);
    // Works on m_recordFolder, so the new path has to be set first. Files left there by an earlier
    // take go before the new one starts.
    removeRECFile();
    // mkpath also succeeds when the folder already exists. A failure is only logged here;
    // onFileCheck tells the teacher when no file turns up.
    if (!QDir().mkpath(m_recordFolder))
        qWarning() << "recording room: can't make the record folder" << m_recordFolder;
}

void CDovivavStudyRoomWindow::removeRECFile()
{
    removeRECFiles(m_recordFolder);
}

// Starts a take with a fresh clock, no marks and a new file name. The two modes differ in when the
// state changes: courseware-only waits for the recorder's reply, full-window counts as recording
// at once.
void CDovivavStudyRoomWindow::startObsREC()
{
    m_recordedSeconds = 0;
    m_dots.clear();
    m_recordFile = recRecordFile(m_recordFolder, QDateTime::currentDateTime());
    CStudyRoomRecorder* recorder = CStudyRoomRecorder::instance();
    if (isCoursewareOnly()) {
        // m_recordState stays as it is until the Type_StartRecord reply reaches
        // handlResponseMessage, which sets Recording or Stopped.
        recorder->startRecord(m_recordFile);
        return;
    }
    recorder->startObsRecord(m_recordFile);
    m_recordState = Recording;
}

// Only asks for the stop. What follows is decided in stopObsRECResponse from m_pendingStopAction,
// so a caller that wants a quit or restart sets that first.
void CDovivavStudyRoomWindow::stopObsREC()
{
    CStudyRoomRecorder* recorder = CStudyRoomRecorder::instance();
    if (isCoursewareOnly()) {
        recorder->stopRecord();
    } else {
        // The response waits until the server has closed the file, so that an upload reads it whole.
        m_awaitingWholeWindowStop = true;
        recorder->stopObsRecord();
    }
    // Keeps a second stop or a pause from being asked for while this one is open;
    // stopObsRECResponse enables the buttons again.
    setOperatorButtonsEnabled(false);
}

// Finishes a stop. On success it carries out the pending restart or quit; on failure the state and
// the pending values stay as they were and the teacher is asked to try again. With StopNone it
// only settles the state and the buttons.
void CDovivavStudyRoomWindow::stopObsRECResponse(bool ok)
{
    QString error;
    if (ok) {
        m_recordState = Stopped;
        // The pending values are copied and cleared before they are acted on, so the restart or
        // quit that follows doesn't find its own request still waiting.
        const int action = m_pendingStopAction;
        const bool quitApp = m_pendingQuitApp;
        const bool upload = m_pendingUpload;
        m_pendingStopAction = StopNone;
        m_pendingQuitApp = false;
        m_pendingUpload = false;
        if (action == StopRestart) {
            // The new take doesn't start here: it waits for the backend's answer in
            // onLessonRestartCallBack.
            if (CYqNetworkRequest* request = CYqNetworkRequest::instance())
                request->setStudyRoomStatus(2, this, SLOT(onLessonRestartCallBack(YqYavCore::Request, YqYavCore::Response)));
        } else if (action == StopQuit) {
            track(QStringLiteral("lz_video_success"));
            quitClassroom(quitApp, upload);
        }
    } else if (m_pendingStopAction == StopRestart) {
        error = QStringLiteral("stop_obs_restart_error");
        setOperatorAlert(QStringLiteral("重新开始录制失败，请重试"), true);
    } else if (m_pendingStopAction == StopQuit) {
        track(QStringLiteral("lz_video_failed"));
        error = QStringLiteral("stop_obs_quit_error");
        setOperatorAlert(QStringLiteral("退出课堂失败，请重试"), true);
        // The bar and the courseware were hidden for the quit; they come back so the user can
        // try again.
        showFloatingAgain();
    }
    if (!error.isEmpty())
        reportError(error);
    setOperatorButtonsEnabled(true);
}

// A pause is accepted only while Recording; in any other state the bar shows why and nothing is
// sent to the recorder.
void CDovivavStudyRoomWindow::onPauseRequested()
{
    if (m_recordState != Recording) {
        setOperatorAlert(QStringLiteral("未开始录制，不能暂停。请重新开始。"), true);
        return;
    }
    // Comes before the pause, because in full-window mode pauseObsREC opens the paused box at once
    // and a later close would remove it.
    closeAlertBox();
    pauseObsREC(true);
    if (isCoursewareOnly())
        setOperatorAlert(QStringLiteral("正在请求暂停录制..."), true);
    // In courseware-only mode the recorder's reply enables them again, whether it succeeded or
    // not. In full-window mode they stay off until the paused box's button is clicked.
    setOperatorButtonsEnabled(false);
}

// Pauses or resumes by mode. Courseware-only sends a request, and the state, clock and answer
// timer follow in handlResponseMessage when the reply comes. Full-window has no such reply, so all
// of them change here.
void CDovivavStudyRoomWindow::pauseObsREC(bool pause)
{
    CStudyRoomRecorder* recorder = CStudyRoomRecorder::instance();
    track(pause ? QStringLiteral("lz_ztlz") : QStringLiteral("lz_hflz"));
    if (isCoursewareOnly()) {
        if (pause)
            recorder->pauseRecording();
        else
            recorder->unpauseRecording();
        return;
    }
    recorder->pauseObsRecord(pause);
    CAnswerMachineManager* answers = CAnswerMachineManager::instance();
    if (pause) {
        onPauseRECAlert();
        m_recordState = Paused;
        m_clockTimer.stop();
        answers->pauseAnswerInREC(true);
    } else {
        m_recordState = Recording;
        m_clockTimer.start();
        answers->pauseAnswerInREC(false);
        closeAlertBox();
    }
}

// Shows the paused box for both modes, from pauseObsREC in full-window mode and from the
// recorder's reply in courseware-only mode.
void CDovivavStudyRoomWindow::onPauseRECAlert()
{
    // The box must not close on the click itself: in courseware-only mode the resume can still
    // fail, and the same box then offers the retry.
    CYqMessageBox* box = newAlertBox(false);
    box->hideLeftBt();
    box->setRightBtText(QStringLiteral("继续录制"));
    box->setTitleText(QStringLiteral("录制暂停中"));
    box->setTipText(QStringLiteral("若已准备好，请点击继续录制"));
    // Its only button resumes the recording: a close from outside leaves the box up instead.
    OutsideClose::refuse(box);
    connect(box, &YqBaseMsgBox::sigBtRightClicked, this, [this, box] {
        if (isCoursewareOnly()) {
            // Blocks a second click while the request is open. The Type_UnpauseRecording reply
            // either closes the box or enables it again with a retry text.
            box->setEnabled(false);
            box->setTipText(QStringLiteral("正在请求继续录制，请稍等"));
        } else {
            m_clockTimer.start();
            setOperatorButtonsEnabled(true);
            closeAlertBox();
        }
        pauseObsREC(false);
    });
    box->show();
}

// For faults the lesson can't recover from: the one button leaves the classroom, without quitting
// the program and without an upload.
void CDovivavStudyRoomWindow::onRECFatalErrorAlert(const QString& title)
{
    CYqMessageBox* box = newAlertBox(true);
    box->hideLeftBt();
    box->setRightBtText(QStringLiteral("退出课堂"));
    box->setTitleText(title);
    box->setTipText(QStringLiteral("请重新进入课堂或者联系技术支持老师"));
    connect(box, &YqBaseMsgBox::sigBtRightClicked, this, [this] { quitClassroom(false, false); });
    box->show();
}

void CDovivavStudyRoomWindow::onReceivedOBSMessage(YqYavOBSMessage message)
{
    // Handled before the log line, so the level messages don't fill the log, and before the
    // quitting check.
    if (message.nType == Type_MicLevel) {
        if (m_cameraWidget)
            m_cameraWidget->setAudioVolumeIndication(message.value1);
        return;
    }
    qDebug() << "received obs message:" << message.nType << message.text1;
    // Once the quit is under way, late replies and errors must not open boxes or change the state
    // of a room that is closing.
    if (m_quitting)
        return;
    QString error;
    switch (message.nType) {
    case Type_Response:
        handlResponseMessage(message);
        break;
    case Type_ShareMemoryError:
    case Type_InitOBSFailed:
        onRECFatalErrorAlert(QStringLiteral("开启录制失败"));
        m_recorderReady = false;
        error = message.nType == Type_ShareMemoryError ? QStringLiteral("create_share_memory_error")
                                                       : QStringLiteral("start_obs_error");
        break;
    case Type_InitOBSSuccess:
        // The flag is set before the call, since the lesson may start only when the recorder is
        // ready.
        m_recorderReady = true;
        startLessonWhenReady();
        break;
    case Type_RecordingError:
        // Set before the disk check, so a full disk is reported as a recording error too, although
        // it shows no fatal box.
        error = QStringLiteral("recording_error");
        // A full disk: the recorder closed the file as at a stop; the lesson goes on, so the
        // teacher can finish with what was recorded or start again once there is space.
        if (message.value1 == kRecordStopNoSpace) {
            onRecordingDiskFull();
            break;
        }
        onRECFatalErrorAlert(QStringLiteral("录制错误"));
        break;
    case Type_ReadTimeout:
        // A timeout alone is not fatal: while the process still runs, the message is ignored.
        if (!CStudyRoomRecorder::instance()->exeIsRunning(QStringLiteral("YqYavRecord"))) {
            onRECFatalErrorAlert(QStringLiteral("录制进程异常退出"));
            error = QStringLiteral("obsexe_quit_error");
        }
        break;
    case Type_OpenCompatibility: {
        qDebug() << "received obs message:   Type_OpenCompatibility";
        QSettings settings(CYqYavCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("record/compatibility"), true);
        // Writes the setting out now; only after this does status() tell whether the write worked.
        settings.sync();
        if (settings.status() != QSettings::NoError)
            qWarning() << "recording room: can't write the compatibility mode to" << settings.fileName();
        break;
    }
    default:
        break;
    }
    if (!error.isEmpty())
        reportError(error);
}

// Ends the take but not the lesson: the file, the marks and the recorded seconds are kept. A take
// paused at 125 s stays at 125 s, now Stopped.
void CDovivavStudyRoomWindow::onRecordingDiskFull()
{
    if (m_recordState == Recording || m_recordState == Paused) {
        // The paused box would resume a recording that is no more.
        if (m_recordState == Paused)
            closeAlertBox();
        m_recordState = Stopped;
        m_clockTimer.stop();
    }
    // A pause or stop request may have turned the buttons off; the teacher needs them to finish or
    // restart.
    setOperatorButtonsEnabled(true);
    setOperatorAlert(QStringLiteral("磁盘空间不足，录制已停止"), true);
}

// Handles the recorder's replies: spare holds the type of the request answered and flag its
// success. Each case prepares its failure text in advance, and the end shows it only when the
// request failed.
void CDovivavStudyRoomWindow::handlResponseMessage(const YqYavOBSMessage& message)
{
    const bool ok = message.flag;
    const int answered = message.spare;
    qDebug() << "hand  response message:" << answered << (ok ? "true" : "false") << message.text1;
    QString error;
    QString alert;
    switch (answered) {
    case Type_InitOBS:
        alert = QStringLiteral("初始化录制失败，请重新进入课堂或者联系技术支持老师");
        if (!ok)
            error = QStringLiteral("init_obs_error");
        break;
    case Type_StartRecord:
        alert = QStringLiteral("录制启动失败，请重新开始录制或者联系技术支持老师");
        // Reset again at the reply, so that time and marks count from the moment the recorder
        // answered, not from the request.
        m_recordedSeconds = 0;
        m_dots.clear();
        m_recordState = ok ? Recording : Stopped;
        if (!ok)
            error = QStringLiteral("start_record_error");
        break;
    case Type_StopRecord:
        emit sigStopRECResponse(ok);
        // Returns early, so the bar's alert is left to whoever handles the stop.
        return;
    case Type_PauseRecording:
        alert = QStringLiteral("暂停录制失败，请重试");
        setOperatorButtonsEnabled(true);
        if (ok) {
            onPauseRECAlert();
            m_recordState = Paused;
            m_clockTimer.stop();
            CAnswerMachineManager::instance()->pauseAnswerInREC(true);
        } else {
            error = QStringLiteral("pause_record_error");
        }
        break;
    case Type_UnpauseRecording:
        if (ok) {
            m_recordState = Recording;
            m_clockTimer.start();
            CAnswerMachineManager::instance()->pauseAnswerInREC(false);
            closeAlertBox();
            setOperatorButtonsEnabled(true);
        } else {
            // The failure shows in the box, not on the bar, so alert stays empty. The state
            // remains Paused, and the box may already be gone.
            if (m_alertBox) {
                m_alertBox->setEnabled(true);
                m_alertBox->setTipText(QStringLiteral("请求继续录制失败，请重试"));
            }
            error = QStringLiteral("unpause_record_error");
        }
        break;
    case Type_StartMicMeter:
        alert = QStringLiteral("开启麦克风失败，请检测设备正常后重新进入课堂或者联系技术支持老师");
        if (!ok)
            error = QStringLiteral("start_mic_error");
        break;
    default:
        return;
    }
    // Success also goes through here and hides the bar's alert, such as the text that a pause is
    // being requested.
    if (!alert.isEmpty())
        setOperatorAlert(alert, !ok);
    if (!error.isEmpty())
        reportError(error);
}

void CDovivavStudyRoomWindow::onWholeWindowNotice(ObsRunNotice notice)
{
    if (m_quitting || isCoursewareOnly())
        return;
    qInfo() << "recording room: full-window notice" << int(notice);
    // Taken before the switch changes them, to tell below whether the bar still shows one of these
    // texts.
    const QStringList shown{m_wholeWindowServerAlert, m_wholeWindowRecordAlert};
    switch (notice) {
    case ObsRunNotice::Running:
        // Clears the server's text only: a recording fault stays until Recording or Stopped is
        // reported, and shows again once the server is back.
        m_wholeWindowServerAlert.clear();
        break;
    case ObsRunNotice::ServerDied:
        m_wholeWindowServerAlert = QStringLiteral("录制推流服务异常退出，正在重新启动…");
        break;
    case ObsRunNotice::ServerGaveUp:
        m_wholeWindowServerAlert = QStringLiteral("录制推流服务多次异常退出，推流和录制已停止");
        break;
    case ObsRunNotice::Recording:
        m_wholeWindowRecordAlert.clear();
        break;
    case ObsRunNotice::RecordNoSpace:
        m_wholeWindowRecordAlert = QStringLiteral("磁盘空间不足，录制已停止");
        break;
    case ObsRunNotice::RecordStopped:
        m_wholeWindowRecordAlert = QStringLiteral("本地录制异常停止，会导致回放异常");
        break;
    case ObsRunNotice::NoRecordSpace:
        m_wholeWindowRecordAlert = QStringLiteral("磁盘空间不足，本节课无法录制，请删除部分无用文件");
        break;
    case ObsRunNotice::NoRecording:
        m_wholeWindowRecordAlert = QStringLiteral("录制启动失败，请重新开始录制或者联系技术支持老师");
        break;
    case ObsRunNotice::Stopped:
        m_wholeWindowServerAlert.clear();
        m_wholeWindowRecordAlert.clear();
        break;
    default:
        return; // the live push's own: a record-only run has none
    }
    // The server's state first: while it is down its recording is too.
    const QString text = !m_wholeWindowServerAlert.isEmpty() ? m_wholeWindowServerAlert : m_wholeWindowRecordAlert;
    if (!text.isEmpty()) {
        setOperatorAlert(text, true);
        return;
    }
    // Hidden only when the bar shows one of these: another alert stays.
    if (m_operatorWidget && shown.contains(m_operatorWidget->alertLabel()->text()))
        setOperatorAlert(QString(), false);
}

void CDovivavStudyRoomWindow::onCurMicDeviceIdChanged()
{
    CStudyRoomRecorder::instance()->setMicrophone(CYqAgoraControl::instance()->getCurDeviceID(YqGlobal::MediaMicrophone));
}

// Only warns and reports; the recording state is not changed.
void CDovivavStudyRoomWindow::onFileCheck()
{
    if (QFileInfo::exists(m_recordFile))
        return;
    qWarning() << "recording room: the recording file was not made:" << m_recordFile;
    reportError(QStringLiteral("file_not_exist"));
    setOperatorAlert(QStringLiteral("检测到您录制视频并未生成，请重新开始录制或者联系技术支持老师"), true);
}

// ---- key points, answers and dotinfo.json --------------------------------------------------------

void CDovivavStudyRoomWindow::lockDotInterval()
{
    m_dotIntervalLock = true;
    m_lockStartSecond = m_recordedSeconds;
    if (m_paletteWidget)
        m_paletteWidget->updateToolBtnMuteStatus(false);
}

void CDovivavStudyRoomWindow::releaseDotIntervalLock()
{
    // Holds the lock for ten recorded seconds: locked at 42, it is still held at 51 (9 < 10) and
    // released at 52.
    if (!m_dotIntervalLock || m_recordedSeconds - m_lockStartSecond < 10)
        return;
    m_dotIntervalLock = false;
    m_lockStartSecond = m_recordedSeconds;
    if (m_paletteWidget)
        m_paletteWidget->updateToolBtnMuteStatus(true);
    CAnswerMachineManager::instance()->enableAnswerAnotherQuestion(true);
}

void CDovivavStudyRoomWindow::onMarkKeyPoint()
{
    // A mark within the locked interval is dropped without a message.
    if (m_dotIntervalLock)
        return;
    DotInfo dot;
    dot.dotTime = m_recordedSeconds;
    dot.dotType = QStringLiteral("keyPoint");
    m_dots.append(dot);
    lockDotInterval();
    CAnswerMachineManager* answers = CAnswerMachineManager::instance();
    answers->closeAnswerResult();
    answers->closeQuestionSetting();
    if (CMessageTip* tip = CGlobalMessageTipManage::instance()->getCenterMessageTip(this, CMessageTip::Info)) {
        // Mid-window for this message only: the window's other tips keep their place.
        tip->showTextAt(height() / 2 - 15, QStringLiteral("标记成功"), this, true, CMessageTip::Info, QString());
        tip->raise();
    }
}

void CDovivavStudyRoomWindow::onAnswerStart()
{
    // The manager keeps the start second; onAnswerEnd reads it back to work out the duration.
    CAnswerMachineManager::instance()->startAnswerInREC(m_recordedSeconds);
    if (m_paletteWidget)
        emit m_paletteWidget->sigUpdateBtStatus();
}

void CDovivavStudyRoomWindow::onAnswerEnd()
{
    CAnswerMachineManager* answers = CAnswerMachineManager::instance();
    // Read before endAnswerInREC closes the question. Started at 30 and ended at 75, the mark gets
    // dotTime 30 and answerTime 45.
    const int start = answers->answerStartTime();
    DotInfo dot;
    dot.dotTime = start;
    dot.answerTime = m_recordedSeconds - start;
    dot.dotType = QStringLiteral("answer");
    const QList<YqQuestion>& questions = CYqYavCore::instance()->currentQuestion.questionInfos;
    // Only the first question is written; without one, options and answers stay empty.
    if (!questions.isEmpty()) {
        dot.options = questions.first().options;
        dot.answers = questions.first().normOptions;
    }
    // Two or more right answers make it multiChoice; one or none gives singleChoice.
    dot.dotMsg = dot.answers.size() > 1 ? QStringLiteral("multiChoice") : QStringLiteral("singleChoice");
    m_dots.append(dot);
    emit Uifeatures::instance()->sigUpdateAnswerState(YqGlobal::AnswerEnded);
    answers->endAnswerInREC();
    if (m_paletteWidget)
        emit m_paletteWidget->sigUpdateBtStatus();
    lockDotInterval();
    // Stays disabled until releaseDotIntervalLock enables it again with the tool buttons.
    answers->enableAnswerAnotherQuestion(false);
}

// Writes the marks as they are now into the current record folder, so it has to run before a new
// take clears m_dots.
void CDovivavStudyRoomWindow::saveDotInfo()
{
    CYqYavCore* core = CYqYavCore::instance();
    DotInfoLesson lesson;
    lesson.lessonId = QString::number(core->courseInfo.lessonId);
    lesson.teacherName = core->loginInfo.selfInfo.name;
    lesson.teacherUserId = core->loginInfo.selfInfo.userId;
    lesson.videoName = core->courseInfo.lessonName;
    writeDotInfoFile(m_recordFolder + QStringLiteral("/dotinfo.json"), lesson, m_dots);
}
