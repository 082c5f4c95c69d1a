#pragma once
// What the top-level controller reaches through libraries that come after the shell: windows
// and services it cannot name. Each library installs its part before the controller is built;
// a missing part is logged once where it is needed and that step is left out. The wiring list
// (YavClientWiring.cpp) names every member.
//
// The windows are plain widgets that follow a contract by name (their own classes declare
// these as signals and slots or Q_INVOKABLE functions):
//   lobby window:      signals sigQuitApp(), sigEnterDovivav(), sigOpenAboutDialog();
//                      refreshWebView(), logout(), bool isUploading(),
//                      screenAvailableGeometryChanged(), onConfirmQuitClassroom(),
//                      onAddUploadItem(QString,QString,QString)
//   classroom windows: signal sigQuitClassroom(bool,bool,bool); the classroom also sigReLogin(),
//                      the recording room sigUploadREC(QString,QString,QString);
//                      screenAvailableGeometryChanged(), onConfirmQuitClassroom()
//   about dialog:      signals sigCloseAboutDialog(), sigStartUpdateFromAboutDialog();
//                      checkUpdateResult(bool), checkUpdateFailed()
#include <functional>

class QWidget;

struct YavClientHooks {
    std::function<QWidget*()> createLobbyWindow;
    std::function<QWidget*()> createClassroomWindow;
    std::function<QWidget*()> createRecordingRoomWindow;
    std::function<QWidget*(QWidget* lobbyWindow)> createAboutDialog;
    std::function<void()> openPenTablet;
    std::function<void()> closePenTablet;
    // The quit sequence's step of the recording control: the system's output back on the real
    // device and the audio layer's threads ended, before the process's statics go.
    std::function<void()> stopSystemAudioLoopback;
    // The online detection probes outside hosts; tests of the controller switch it off.
    bool networkDetection = true;

    static YavClientHooks& instance();
};
