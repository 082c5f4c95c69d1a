#include "DeviceCheckSetup.h"

#include "CDeviceDetectWidget.h"
#include "CTabletManager.h"
#include "Uifeatures.h"
#include "YavClientHooks.h"

namespace DeviceCheckSetup {

void install()
{
    YavClientHooks& client = YavClientHooks::instance();
    client.openPenTablet = [] { CTabletManager::instance()->Open(); };
    client.closePenTablet = [] { CTabletManager::instance()->Close(); };
    UifeaturesHooks& hub = UifeaturesHooks::instance();
    hub.reloadTabletConfig = [] { CTabletManager::instance()->reloadCfg(); };
    hub.createDeviceDetection = [](bool autoStart, bool inClass, QWidget* parent) -> QWidget* {
        return CDeviceDetectWidget::create(autoStart, inClass, parent);
    };
}

} // namespace DeviceCheckSetup
