// The client program: prepares the process, restores a crashed lesson, starts the core and
// hands the event loop to the controller, which ends it through its quit sequence.
#include "ActivitiesSeatServices.h"
#include "CAliOSSUploadManager.h"
#include "CDovivavMainWindow.h"
#include "CDovivavStudyRoomWindow.h"
#include "CMediaPlayerManager.h"
#include "CTableMicController.h"
#include "ClassroomExamServices.h"
#include "ClassroomPkSeams.h"
#include "ClassroomPlayerServices.h"
#include "ClassroomSeatServices.h"
#include "CYavClientControl.h"
#include "CYavWindow.h"
#include "CYqYavCore.h"
#include "DeviceCheckFrameView.h"
#include "DeviceCheckSetup.h"
#include "ClassroomStudentsHooks.h"
#include "RecordingSetup.h"
#include "RoomsExamServices.h"
#include "RoomsSeatServices.h"
#include "StudentsSeatSeams.h"
#include "YavClientCore.h"
#include "YavClientGlobal.h"
#include "YavClientHooks.h"
#include "YavClientPageTips.h"
#include "YavClientStartup.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTranslator>

namespace {

// The first code of the process that can run: once the dynamic loader has loaded the libraries,
// before their initialisers. A token given as "-access_token TOKEN" stands in /proc/<pid>/cmdline,
// readable by every local user, until then (the loading takes about 0.1 s); launchers pass
// "-access_token -" and the token on standard input.
void scrubBeforeTheInitialisers(int argc, char** argv, char**)
{
    YavClientStartup::scrubSecretArguments(argc, argv);
}
__attribute__((section(".preinit_array"), used)) void (*const scrubAtStart)(int, char**, char**) = scrubBeforeTheInitialisers;

// Created once and never destroyed: windows and engine threads may still refer to it while
// the process ends.
QApplication* application = nullptr;
}

int main(int argc, char* argv[])
{
    YavClientStartup::scrubSecretArguments(argc, argv);
    YavClientStartup::prepareEnvironment();
    application = new QApplication(argc, argv);

    const YavClientStartup::Options options = YavClientStartup::parseOptions(QCoreApplication::arguments());
    const bool restored = YavClientStartup::restoreAfterCrash(options);

    QApplication::setQuitOnLastWindowClosed(false);
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    CYqYavCore::instance()->init(options.student);

    QTranslator translator;
    YavClientStartup::installTranslator(translator);
    YavClientCore::startCrashService();
    RecordingSetup::install();
    YavClientGlobal::handleLocalRecordFiles();
    CAliOSSUploadManager::installAsGrabUploadQueue();
    YavClientPageTips::install();
    CYavWindow::installAsLobbyWindow();
    CDovivavMainWindow::installAsClassroomWindow();
    CDovivavStudyRoomWindow::installAsRecordingRoomWindow();
    ClassroomStudentsHooks::install();
    CMediaPlayerManager::installHooks();
    CTableMicController::installHooks();
    ActivitiesSeatServices::install();
    RoomsSeatServices::install();
    RoomsExamServices::install();
    ClassroomSeatServices::install();
    ClassroomPkSeams::install();
    ClassroomExamServices::install();
    ClassroomPlayerServices::install();
    DeviceCheckSetup::install();
    DeviceCheckFrameView::install();
    StudentsSeatSeams::install();
    // A documented switch for tests of the whole program: no probes of outside hosts.
    if (qEnvironmentVariable("YQ_CLIENT_NETWORK_DETECTION") == QLatin1String("0"))
        YavClientHooks::instance().networkDetection = false;

    int exitCode = 0;
    {
        CYavClientControl control(restored);
        YavClientStartup::logOptions(options);
        QPointer<CYavClientControl> guarded(&control);
        YavClientStartup::quitOnTerminationSignals([guarded] {
            if (guarded)
                guarded->onQuitApp();
        });
        exitCode = QApplication::exec();
    }
    return exitCode;
}
