#pragma once

#include <QObject>
#include <QTimer>

#include <sys/types.h>

class QSocketNotifier;

// Tells when the process that started the server has ended: the kernel's parent-death signal
// (SIGHUP), and the parent id checked at once and every second, which also catches a parent
// gone before the request was made. A signal while the parent still runs (its starting thread
// ended, or a hang-up from elsewhere) changes nothing. Main thread only.
class ObsParentWatch : public QObject
{
    Q_OBJECT
public:
    explicit ObsParentWatch(pid_t parent, QObject *owner = nullptr);
    ~ObsParentWatch() override;

    void start();
    bool parentAlive() const;

signals:
    // Once, from the event loop.
    void parentGone();

private:
    void check();

    const pid_t m_parent;
    QTimer m_timer;
    QSocketNotifier *m_notifier = nullptr;
    bool m_reported = false;
};
