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
    CMessageTip* tip = nullptr;
    if (position.compare(QLatin1String("Center"), Qt::CaseInsensitive) == 0) {
        tip = tips->getCenterMessageTip(window, icon);
        if (tip)
            tip->setYOffset(window->height() / 2 - 15);
    } else {
        tip = tips->getBottomMessageTip(window, icon);
        if (tip)
            tip->setYOffset(position.compare(QLatin1String("Bottom"), Qt::CaseInsensitive) == 0 ? window->height() - 75
                                                                                                  : kTopOffset);
    }
    if (tip)
        tip->showText(text, window, true, icon, QString());
}
} // namespace

namespace YavClientPageTips {

void install()
{
    YavClientGlobal::setPageTipShower(showPageTip);
}

} // namespace YavClientPageTips
