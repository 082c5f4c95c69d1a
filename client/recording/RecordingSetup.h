#pragma once
// Wires the recording control into the program: the recorder's log level from the core, the
// start-up purge of record files run by the shell, the system's output given back when an
// earlier run crashed while it was on the virtual device, the quit sequence's stop of the
// system-audio loopback, and the record check of the local run (CRecordingCheck). Call on the GUI thread after the core
// is initialised, before YavClientGlobal::handleLocalRecordFiles().
namespace RecordingSetup {
void install();
}
