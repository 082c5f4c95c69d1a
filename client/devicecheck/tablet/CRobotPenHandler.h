#pragma once
// Talks to the USB handwriting tablet's library: finds the tablet, opens and configures it from
// the user's settings, and follows attach and detach events. Pen data is never read. The
// library's callback runs on a thread of its own; it hands each event to this handler's thread
// (the GUI thread), where everything else runs.
#include "RobotUsbWrapper.h"

#include <QObject>

class CRobotPenHandler : public QObject
{
    Q_OBJECT
public:
    static CRobotPenHandler* instance();

    void Connect();
    void Init();
    void Open();
    void SetDeviceMode(eDeviceMode mode);
    void reloadCfg();
    void ConnectDispose();

    bool isInited() const { return bInit; }

    static void OnUsbDataCallBack(const unsigned char* data, int length, void* context);

private:
    CRobotPenHandler();
    ~CRobotPenHandler() override;
    // On the handler's thread: byte 0 the event code, byte 1 the state, byte 2 the mode.
    void handleEvent(int code, int state, int mode);

    bool bInit = false;
};
