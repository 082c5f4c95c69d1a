#pragma once
// The thread a player widget puts its back end on. It ends after its back end: the back end's
// destroyed() reaches onThreadQuit() queued.
#include <QThread>

class CMediaThread : public QThread
{
    Q_OBJECT
public:
    explicit CMediaThread(QObject* parent = nullptr);
    ~CMediaThread() override;

    // How long onThreadQuit() waits for the thread before it leaves the end to the thread.
    static constexpr int quitWaitMs() { return 3000; }

public slots:
    // Quits and waits (bounded); a thread still running then is deleted only once it has ended.
    void onThreadQuit();
};
