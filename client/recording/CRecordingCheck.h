#pragma once
// Test equipment of the whole program (the local run and its test): with the environment variable
// YQ_CLIENT_RECORD_CHECK set to a lesson id, the program records its sign-in and lobby window for
// two seconds through the in-process recorder, as the recording room records a lesson, into the
// local record folder (<record folder>/<yyyy-MM-dd>/studyroom_record/<lesson id>/
// <yyyy-MM-dd_hh-mm-ss>.mp4), then quits the recorder. Each step is logged ("record check: ...");
// a step that fails or gets no answer in time ends the check, and the program goes on.
// GUI thread only.
#include "YqYavOBSMessage.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QWidget;

class CRecordingCheck : public QObject
{
    Q_OBJECT
public:
    static constexpr int kRecordMs = 2000;
    static constexpr qint64 kHeaderBytes = 4096; // a file without media is smaller
    static constexpr int kStepTimeoutMs = 20000;

    // Starts the check when the variable holds a lesson id (decimal digits); does nothing when
    // it is unset, and logs a refusal for any other value.
    static void startFromEnvironment();

    // The file the check writes for `lessonId` now.
    static QString recordingPath(const QString& lessonId);

private:
    explicit CRecordingCheck(const QString& lessonId);
    enum class Step { WaitingForWindow, StartingRecorder, InitialisingSource, Recording, Stopping, Done };

    void waitForWindow();
    void onMessage(const YqYavOBSMessage& message);
    void onReply(YqYavOBSMessType command, bool ok);
    void fail(const QString& why);
    void finish();
    void armTimeout();
    void stopWhenRecorded();

    QString m_lessonId;
    QString m_path;
    Step m_step = Step::WaitingForWindow;
    QTimer m_timeout;
    QElapsedTimer m_media; // since media began to reach the file
    QPointer<QWidget> m_window;
};
