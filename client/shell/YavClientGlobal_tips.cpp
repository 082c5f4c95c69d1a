// Page tips: a web page asks for a tip over the classroom window. Part of the shell's top, since
// it shows the tip through the widget library's tip manager.
#include "YavClientGlobal.h"

#include "CGlobalMessageTipManage.h"
#include "CYqYavCore.h"

#include <QWidget>

namespace {
constexpr int kTopOffset = 15;

// Matches the page's word without regard to case; an unknown or empty type becomes Info.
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
} // namespace

// Turns a page's JSON request into a tip over the classroom window. Malformed JSON, an empty text
// or no open classroom window ends it silently, so the page gets no sign that nothing was shown.
void YavClientGlobal::toastMsgWebToQt(const QString& json)
{
    QVariantMap request;
    if (!jsonObjectToVariantMap(json, request))
        return;
    const QString text = request.value(QStringLiteral("msgText")).toString();
    if (text.isEmpty())
        return;
    const CMessageTip::IconType icon = tipIcon(request.value(QStringLiteral("msgType")).toString());
    // Looked up anew on each call, since the classroom window comes and goes.
    QWidget* window = CYqYavCore::instance()->classroomWindow.data();
    if (!window)
        return;
    const QString position = request.value(QStringLiteral("msgPos")).toString();
    CGlobalMessageTipManage* tips = CGlobalMessageTipManage::instance();
    CMessageTip* tip = nullptr;
    if (position.compare(QLatin1String("Center"), Qt::CaseInsensitive) == 0) {
        tip = tips->getCenterMessageTip(window, icon);
        if (tip)
            tip->setYOffset(window->height() / 2 - 15);
    } else {
        tip = tips->getBottomMessageTip(window, icon);
        // In a window 800 high, "Bottom" gives an offset of 725; any other word, or none, falls
        // back to 15 near the top. The offset is set before showText() so that the tip appears in
        // its place.
        if (tip)
            tip->setYOffset(position.compare(QLatin1String("Bottom"), Qt::CaseInsensitive) == 0 ? window->height() - 75
                                                                                                  : kTopOffset);
    }
    if (tip)
        tip->showText(text, window, true, icon, QString());
}
