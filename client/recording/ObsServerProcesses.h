#pragma once
// The push server processes on this machine, read from /proc (no shell), and the removal of
// the ones this client left behind.
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

struct ObsServerProcess
{
    qint64 pid = 0;
    qint64 parentPid = 0;
    uint uid = 0;
    double ageSeconds = 0;
};

namespace ObsServerProcesses {

constexpr const char* kProgramName = "yqMacObsClient";
constexpr double kLeftoverAgeSeconds = 10;

// Seconds since boot (the clock process ages are measured on); tests set their own, an empty
// function restores the system's.
void setUptimeSource(std::function<double()> source);

// Every process running the push server program, in increasing pid order.
QList<ObsServerProcess> list();

// A server this client may end: the user's own, older than 10 s, started by this process and
// kept by no control, or orphaned (its parent gone, it was handed to init). A server whose
// parent lives is that parent's business (another client's, a test's).
bool isLeftover(const ObsServerProcess& process, qint64 ownPid, uint ownUid);

// The servers a control runs now: never ended as leftovers.
void keep(qint64 pid);
void release(qint64 pid);

constexpr int kGroupGraceMs = 10000;

// A server runs in a process group of its own, with the muxers it starts. When it has ended (by
// itself, killed, or let go), what is left of its group has @p graceMs to finish its files and
// end; what still runs then hangs, and is ended (the user's own processes only, never this
// process's group).
void endGroupLater(qint64 group, int graceMs = kGroupGraceMs);

} // namespace ObsServerProcesses

// Sends SIGKILL to every leftover server of this client; logs each.
void closeOtherObsByTime();
// True when any push server process is running.
bool obsProcessExit();
