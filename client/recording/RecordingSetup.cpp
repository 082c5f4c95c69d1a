#include "RecordingSetup.h"

#include "AudioMixDelegate.h"
#include "CRecordFileHandle.h"
#include "CRecordingCheck.h"
#include "CYqYavCore.h"
#include "CYqYavOBSManager.h"
#include "YavClientGlobal.h"
#include "YavClientHooks.h"
#include "yqyavobs_entry.h"

#include <memory>

void RecordingSetup::install()
{
    // The recorder runs in this process, started on the channel's thread by startOBS.
    CYqYavOBSManager::setRecorderEntry(StartRecordProgram);
    CYqYavOBSManager::setRecorderLogOpenQuery([] { return CYqYavCore::instance()->appConfig.obsLogOpen; });
    // Made here so the setting is read on the GUI thread; the shell's thread only runs handle().
    auto handler = std::make_shared<CRecordFileHandle>();
    YavClientGlobal::setRecordFileCleaner([handler] { handler->handle(); });
    YavClientHooks::instance().stopSystemAudioLoopback = [] { YqAudioMixBridget::quitCleanUp(); };
    // A run that crashed during a push may have left the system's output on the silent device.
    YqAudioMixBridget::giveBackOutputLeftByACrash();
    // Test equipment of the local run: off unless YQ_CLIENT_RECORD_CHECK names a lesson.
    CRecordingCheck::startFromEnvironment();
}
