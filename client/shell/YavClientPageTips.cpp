// Page tips: a web page asks for a tip over the classroom window. Part of the shell's top, since
// it shows the tip through the widget library's tip manager.
#include "YavClientPageTips.h"

#include "CGlobalMessageTipManage.h"
#include "YavClientGlobal.h"

#include <QWidget>

namespace {
constexpr int kTopOffset = 15;

CMessageTip::IconType tipIcon(const QString& type)
{
    if (type.compare(QLatin1String("Error"), Qt::CaseInsensitive) == 0)
        return CMessageTip::Error;
    if (type.compare(QLatin1String("Success"), Qt::CaseInsensitive) == 0)
        return CMessageTip::Success;
    if (type.compare(QLatin1String("Wrong"), Qt::CaseInsensitive) == 0)
        return CMessageTip::Wrong;
    return CMessageTip::Info;
}

void showPageTip(QWidget* window, const QString& text, const QString& type, const QString& position)
{
    const CMessageTip::IconType icon = tipIcon(type);
    CGlobalMessageTipManage* tips = CGlobalMessageTipManage::instance();
    if (position.compare(QLatin1String("Center"), Qt::CaseInsensitive) == 0) {
        // The centre tip is the window's shared tip: mid-window for this message only, so that the
        // window's own tips keep their place.
        if (CMessageTip* tip = tips->getCenterMessageTip(window, icon))
            tip->showTextAt(window->height() / 2 - 15, text, window, true, icon, QString());
        return;
    }
    CMessageTip* tip = tips->getBottomMessageTip(window, icon);
    if (!tip)
        return;
    tip->setYOffset(position.compare(QLatin1String("Bottom"), Qt::CaseInsensitive) == 0 ? window->height() - 75
                                                                                        : kTopOffset);
    tip->showText(text, window, true, icon, QString());
}
} // namespace

namespace YavClientPageTips {

void install()
{
    YavClientGlobal::setPageTipShower(showPageTip);
}

} // namespace YavClientPageTips
