#pragma once
// The recording room's window: a teacher records a lesson alone with the courseware page, the own
// camera tile, the whiteboard tool bar and the recording bar, then hands the recording to the
// upload board. It owns the lesson flow (mode chooser, the backend's room status, the recording
// clock, the pause, restart, finish and exit boxes, the automatic quit), drives the recorders and
// keeps the key points and answer marks written into dotinfo.json. GUI thread only.
#include "CDovivavBaseWindow.h"
#include "CRECModelWidget.h"
#include "CRECOperatorWidget.h"
#include "CYqMessageBox.h"
#include "DotInfo.h"
#include "Request.h"
#include "Response.h"
#include "Uifeatures.h"
#include "YqGlobal.h"
#include "YqYavOBSMessage.h"

enum class ObsRunNotice : int; // CObsServerWorker.h

#include <QPointer>
#include <QTimer>
#include <QVector>

class CCameraDisplayWidget;
class CCourseWareItemRadioGroup;
class CCoursewareWidget;
class CPUUsageLabel;
class CPaletteWidget;
class CSmoothImageLabel;
class QLabel;
class QMovie;
class QPushButton;


class CDovivavStudyRoomWindow : public CDovivavBaseWindow
{
    Q_OBJECT
    friend class CDovivavStudyRoomWindowTest;

public:
    enum RecordState { NotStarted = 0, Recording = 1, Paused = 2, Stopped = 3 };
    enum StopAction { StopNone = 0, StopQuit = 1, StopRestart = 2 };

    explicit CDovivavStudyRoomWindow(QWidget* parent = nullptr);
    ~CDovivavStudyRoomWindow() override;

    // Makes the program's controller open this window for a recording room.
    static void installAsRecordingRoomWindow();
    // The automatic quit's interval for the setting in minutes: 12 hours for 0 or less.
    static int autoQuitIntervalMs(int minutes);

    void processWidgetLevel() override;
    QWidget* getRECNativeWidget() const override;

    // State, for the program's checks and the tests.
    int recordState() const { return m_recordState; }
    int pendingStopAction() const { return m_pendingStopAction; }
    int recordedSeconds() const { return m_recordedSeconds; }
    bool isCoursewareOnly() const;
    QString recordFolder() const { return m_recordFolder; }
    QString recordFile() const { return m_recordFile; }
    const QVector<DotInfo>& dots() const { return m_dots; }
    bool dotIntervalLocked() const { return m_dotIntervalLock; }
    CRECModelWidget* modeChooser() const { return m_modeChooser.data(); }
    CRECOperatorWidget* operatorBar() const { return m_operatorWidget.data(); }
    CYqMessageBox* alertBox() const { return m_alertBox.data(); }
    QWidget* coursewareArea() const { return m_coursewareArea; }
    QWidget* redFrame() const { return m_redFrame; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* clockLabel() const { return m_clockLabel; }
    QWidget* recordingIndicator() const { return m_recordingIndicator; }
    CPaletteWidget* palette() const { return m_paletteWidget; }
    QTimer* clockTimer() { return &m_clockTimer; }
    QTimer* autoQuitTimer() { return &m_autoQuitTimer; }
    QTimer* fileCheckTimer() { return &m_fileCheckTimer; }

signals:
    void sigSendYqlMessage(QString type, QString json);
    void sigUploadREC(const QString& lessonId, const QString& kind, const QString& lessonName);
    void sigStopRECResponse(bool ok);

public slots:
    void onBtBackClicked() override;
    void onBtCloseClicked() override;
    void onAgoraImageRender(quint32 uid, QImage image);
    void onCourseRequestFinished();
    void onYqlMessage(QString type, QString json);
    void onBtDeviceClicked();
    void onUserTimer();
    void onRestartRECAlert();
    void onStopRECAlert();
    void onPauseRECAlert();
    void onRECFatalErrorAlert(const QString& title);
    void onAnswerStart();
    void onAnswerEnd();
    void onMarkKeyPoint();
    void onLessonStartCallBack(const YqYavCore::Request& request, const YqYavCore::Response& response);
    void onLessonRestartCallBack(const YqYavCore::Request& request, const YqYavCore::Response& response);
    void onLessonOverCallBack(const YqYavCore::Request& request, const YqYavCore::Response& response);
    void onReceivedOBSMessage(YqYavOBSMessage message);
    void onCurMicDeviceIdChanged();
    void saveDotInfo();
    // The operator bar's pause.
    void onPauseRequested();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

protected slots:
    void initUI() override;
    void appThemeColorChanged() override;

private:
    void createTitleBar();
    void createOperatorBar();
    void connectSignalWithSlot();
    void initLesson();
    void placeModeChooser();
    void onRecTypeChanged(CRECModelWidget::RECType type);
    void onConfirmedStart();
    void startLessonWhenReady();
    void startLesson();
    void resetLesson(bool reload);
    void quitClassroom(bool quitApp, bool upload);
    void exitAlert(const QString& objectName, bool quitApp, bool withTip);
    void hideFloatingForQuit();
    // The operator bar and the floating courseware area back after a quit that did not happen.
    void showFloatingAgain();
    void requestWhiteboardInitData();
    void showQuestionSetting(bool show, QuestionCategory category);
    void showAnswerResult(bool show, YqGlobal::AnswerState state);
    void onClockTick();
    void onAutoQuit();
    void onFileCheck();
    void releaseDotIntervalLock();
    void lockDotInterval();
    CYqMessageBox* newAlertBox(bool closeOnClick);
    void closeAlertBox();
    void startTimers();
    void stopTimers();
    void setOperatorAlert(const QString& text, bool visible);
    void setOperatorButtonsEnabled(bool enabled);
    QRect globalRectOf(const QWidget* widget) const;

    // Recorder control.
    void makeCoursewareFloating();
    void prepareRecordFolder();
    void startObsREC();
    void removeRECFile();
    void stopObsREC();
    void stopObsRECResponse(bool ok);
    void pauseObsREC(bool pause);
    void handlResponseMessage(const YqYavOBSMessage& message);
    // The in-process recorder stopped its recording for a full disk.
    void onRecordingDiskFull();
    // A fault of the full-window recording's server or its recovery, on the operator bar.
    void onWholeWindowNotice(ObsRunNotice notice);
    void reportError(const QString& name);
    void track(const QString& event);
    void track(const QString& event, const QMap<QString, QString>& params);

    QLabel* m_titleLabel = nullptr;
    QWidget* m_recordingIndicator = nullptr;
    QLabel* m_indicatorDot = nullptr;
    QLabel* m_clockLabel = nullptr;
    CPUUsageLabel* m_cpuUsageLabel = nullptr;
    QPushButton* m_btDevice = nullptr;
    CCameraDisplayWidget* m_cameraWidget = nullptr;
    QWidget* m_coursewareArea = nullptr;
    CCoursewareWidget* m_coursewareWidget = nullptr;
    CPaletteWidget* m_paletteWidget = nullptr;
    QPointer<CRECModelWidget> m_modeChooser;
    QPointer<CRECOperatorWidget> m_operatorWidget;
    QWidget* m_redFrame = nullptr;
    QWidget* m_recordTarget = nullptr;
    QWidget* m_operatorBackdrop = nullptr;
    QMovie* m_backdropMovie = nullptr;
    CSmoothImageLabel* m_backdropLabel = nullptr;
    CCourseWareItemRadioGroup* m_courseWareItemRadioGroup = nullptr;
    QPointer<CYqMessageBox> m_alertBox;
    int m_recordedSeconds = 0;
    QTimer m_clockTimer;
    QTimer m_autoQuitTimer;
    QTimer m_fileCheckTimer;
    bool m_recorderReady = false;
    bool m_lessonStartAcknowledged = false;
    int m_recordState = NotStarted;
    int m_pendingStopAction = StopNone;
    bool m_pendingQuitApp = false;
    bool m_pendingUpload = false;
    QString m_recordFolder;
    QString m_recordFile;
    QVector<DotInfo> m_dots;
    bool m_dotIntervalLock = false;
    int m_lockStartSecond = 0;
    // A start was confirmed and the recorder was started: a confirmation after a refused
    // status only asks the backend again.
    bool m_startConfirmed = false;
    bool m_quitting = false;
    // A full-window stop asked for; its response follows the server's end.
    bool m_awaitingWholeWindowStop = false;
    // What the operator bar shows of the full-window server and of its recording while they are
    // down (empty: nothing).
    QString m_wholeWindowServerAlert;
    QString m_wholeWindowRecordAlert;
};
