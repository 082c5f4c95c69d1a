#pragma once
// Process utilities of the recorder channel. They read /proc and call getpid(); no shell.
#include <QList>
#include <QString>
#include <QStringList>

// Always true: no process is looked up.
bool isExeRunning(const QString& name);

// Appends the id of the first process whose command line contains `name`; true when one was
// found. An empty name matches nothing.
bool checkProcessRunning(const QString& name, QList<quint64>& pids);

qint64 currentProcessId();

// Removes the two segments of this process's recorder channel, left by an earlier channel.
// Segments of other processes and programs are never touched. A segment still attached
// somewhere disappears when its last user detaches.
void killShareMemoryById();
// The same for the segments of the given channel keys; returns how many were removed.
int killShareMemoryByKeys(const QStringList& keys);
