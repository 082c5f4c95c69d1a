#pragma once
// What a switch of the system's output to the virtual device leaves on disk until the output is
// given back: the devices to give it back to, and the process that switched. It is written
// before the switch and removed by the clean-up that gives the output back, so one found at a
// start tells of a run that ended without its clean-up (a crash), unless that run's process
// still runs (its lesson goes on). A JSON file of the user's data folder, owner-only.
#include <QString>

#include <optional>

struct YLPOutputRecord
{
    /// UID of the default output device the virtual device replaced (empty when unknown).
    QString replacedUID;
    /// UID of the real output device the play-throughs fed.
    QString outputUID;
    /// The switching process: its id and start time, which no later process shares.
    QString owner;

    /// <data folder>/config/system_output.json
    static QString path();
    /// The record on disk; none when there is none, or it is not this user's regular file.
    static std::optional<YLPOutputRecord> read();
    /// Replaces the record on disk at once (a new file renamed over the old one); false when it
    /// could not be written.
    bool write() const;
    static void remove();

    /// The identity of this process, as `owner` holds it.
    static QString thisProcess();
    /// Whether the process of `owner` is still running.
    bool ownerRuns() const;
};
