/*
 * Turns the kernel's death signal into a check on the event loop: the signal handler writes a byte
 * to a socket pair, a notifier drains it and calls check(). The timer and the single shot in
 * start() lead to the same check, and the first one that finds the parent gone emits parentGone().
 */
#include "ObsParentWatch.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

void onParentDeathSignal(int)
{
    const char byte = 1;
    // Only async-signal-safe calls here; a full pipe means a check is already on its way.
    const ssize_t written = ::write(signalPipe[1], &byte, 1);
    (void)written;
}

} // namespace

ObsParentWatch::ObsParentWatch(pid_t parent, QObject *owner) : QObject(owner), m_parent(parent)
{
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &ObsParentWatch::check);
}

ObsParentWatch::~ObsParentWatch()
{
    ::prctl(PR_SET_PDEATHSIG, 0);
    ::signal(SIGHUP, SIG_DFL);
}

bool ObsParentWatch::parentAlive() const
{
    return ::getppid() == m_parent;
}

void ObsParentWatch::start()
{
    // Non-blocking, so that the handler cannot hang on a full pair and the draining loop ends when
    // it is empty.
    if (signalPipe[0] < 0
        && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) == 0) {
        m_notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] {
            char buffer[16];
            while (::read(signalPipe[0], buffer, sizeof buffer) > 0) {
            }
            check();
        });
        struct sigaction action = {};
        action.sa_handler = onParentDeathSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(SIGHUP, &action, nullptr);
        ::prctl(PR_SET_PDEATHSIG, SIGHUP);
    }
    m_timer.start();
    // The parent may have gone before the request above.
    QTimer::singleShot(0, this, &ObsParentWatch::check);
}

void ObsParentWatch::check()
{
    if (m_reported || parentAlive())
        return;
    // Set before the signal goes out, so a slot that runs an event loop cannot cause a second one.
    m_reported = true;
    m_timer.stop();
    emit parentGone();
}
