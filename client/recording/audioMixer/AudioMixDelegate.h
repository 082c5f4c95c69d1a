#pragma once
// The system-audio loopback as the rest of the client sees it: the lobby learns whether the
// virtual device is installed and gives the defaults back at lesson entry and quit; the
// classroom chooses the real output device and makes the virtual device the default output
// before the live push; the push controls give the defaults back after the push stopped.
//
// The process's one device manager and preferred-devices object live here. One mutex is held
// across each operation, so callers on different threads (the GUI thread, the push workers)
// never overlap.
class YqAudioMixBridget
{
public:
    /// Creates the device manager; false when the virtual devices are not installed (or the
    /// environment says YQ_VIRTUAL_AUDIO_DEVICE=absent). An earlier manager is cleaned up first.
    static bool initAudioDeviceManager();
    /// Chooses the real output device and wires the play-throughs and the controls sync to it;
    /// false when no device can be used or the wiring failed (nothing is changed in the system's
    /// defaults then).
    static bool setupInitialOutputDevice();
    /// Makes the virtual instances the system defaults before it returns (microphone access
    /// needs no request here).
    static void setYLPDeviceAsDefault();
    /// Gives the defaults still on a virtual instance back to the real output device and
    /// releases the manager and the preferred-devices object; a second call does nothing.
    static void setupTerminationCleanUp();
    /// The manager in force now, as a number that no later manager reuses; 0 when none.
    static unsigned long long currentManager();
    /// The clean-up of a run set up with `manager` (currentManager() at its start): as above
    /// while that manager is still in force; nothing once a newer one has taken its place (the
    /// newer one's set-up released it and gave the defaults back already).
    static void setupTerminationCleanUp(unsigned long long manager);
    /// The program's start: when an earlier run switched the system's output to the virtual
    /// device and ended without giving it back (a crash; its process is gone), the output goes
    /// back to the device it replaced, else the real device it played through to, else the
    /// first real output device. True when it moved the output. The record of the switch
    /// (YLPOutputRecord) is written before every switch and removed by the clean-up.
    static bool giveBackOutputLeftByACrash();
    /// The program's quit: the clean-up above, then the audio layer's listener and IO threads
    /// end, before the process's statics go. Afterwards the virtual device counts as absent.
    static void quitCleanUp();
};

/// The choice and switch behind setupInitialOutputDevice (the bridge's mutex held).
bool setInitialOutputDevice();
