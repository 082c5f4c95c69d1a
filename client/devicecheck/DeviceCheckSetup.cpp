/*
 * Fills two singleton hook tables with lambdas, so that code knowing only the hooks can drive the
 * tablet and open the device check's windows without including their classes. No window or tablet
 * manager is created here: each lambda reaches its class only when its hook is called.
 */
#include "DeviceCheckSetup.h"

#include "CDeviceDetectWidget.h"
#include "CTabletManager.h"
#include "DeviceCheckSeams.h"
#include "FormAbout.h"
#include "FormDeviceDetect.h"
#include "FormFeedbackResult.h"
#include "Uifeatures.h"
#include "YavClientHooks.h"
#include "YavClientWiring.h"

namespace DeviceCheckSetup {

void install()
{
    YavClientHooks& client = YavClientHooks::instance();
    client.openPenTablet = [] { CTabletManager::instance()->Open(); };
    client.closePenTablet = [] { CTabletManager::instance()->Close(); };
    client.createAboutDialog = [](QWidget* lobby) -> QWidget* { return FormAbout::create(lobby); };
    UifeaturesHooks& hub = UifeaturesHooks::instance();
    hub.reloadTabletConfig = [] { CTabletManager::instance()->reloadCfg(); };
    hub.createDeviceDetection = [](bool autoStart, bool inClass, QWidget* parent) -> QWidget* {
        return CDeviceDetectWidget::create(autoStart, inClass, parent);
    };
    hub.createClassicDeviceTest = [](bool inClass, QWidget* parent) -> QWidget* {
        return FormDeviceDetect::create(inClass, parent);
    };
    hub.createFeedbackResult = [](int ticketId, QWidget* window) -> QWidget* {
        return FormFeedbackResult::create(ticketId, window);
    };
    // Hands over a function, not a value: the answer is whether the seam is filled when the
    // function is called, not when install() runs. FormCameraDetect does without a preview while
    // this seam is empty.
    YavClientWiring::declare(QStringLiteral("DeviceCheckSeams::createFrameView"), QStringLiteral("seats"),
                             [] { return bool(DeviceCheckSeams::instance().createFrameView); });
}

} // namespace DeviceCheckSetup
