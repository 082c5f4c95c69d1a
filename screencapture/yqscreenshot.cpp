#include "yqscreenshot.h"

#include "controller.h"
#include "globalvalues.h"

#include <QApplication>
#include <QDebug>
#include <QThread>

namespace {

// The library runs no event loop and creates no application object: without the host's
// widget application, or off its GUI thread, there is nothing to open or destroy.
bool hasWidgetApplication()
{
    const QCoreApplication *app = QCoreApplication::instance();
    if (qobject_cast<const QApplication *>(app) && QThread::currentThread() == app->thread())
        return true;
    qWarning() << "yqScreenShot: call after the host created its QApplication, on its GUI thread";
    return false;
}

} // namespace

extern "C" {

void yqOnScrrenShotCb(void (*callback)(unsigned long, const void *))
{
    pScreenShotCb = callback;
    if (callback)
        qDebug() << "yqOnScrrenShotCb set callback is ok";
    else
        qDebug() << "yqOnScrrenShotCb set callback failed";
}

int yqScreenShotOpen(int type, const char *savePath)
{
    if (!hasWidgetApplication())
        return 0;   // the path is left alone too: the send tool reads it on the GUI thread
    ScreenshotPathStr = savePath ? QString::fromUtf8(savePath) : QString();
    Controller::getInstance()->createVisualCapture(type, 0, QString());
    return 0;
}

int yqScreenShotDestory()
{
    if (!hasWidgetApplication())
        return 0;
    Controller::getInstance()->destroy();
    return 0;
}
}
