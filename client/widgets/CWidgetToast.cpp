/*
 * Passes a toast to the installed handler, or to CToastMessage when none is set.
 */
#include "CWidgetToast.h"

#include "CToastMessage.h"

namespace {
// A function-local static is constructed at first use, whatever the order of static initialisation
// elsewhere.
CWidgetToast::Handler& handler()
{
    static CWidgetToast::Handler h;
    return h;
}
} // namespace

void CWidgetToast::setHandler(Handler h)
{
    handler() = std::move(h);
}

void CWidgetToast::showMessage(const QString& text, int type, QWidget* parent, int durationMs)
{
    // Installing an empty Handler brings the default toast back.
    if (handler()) {
        handler()(text, type, parent, durationMs);
        return;
    }
    CToastMessage::showMessage(text, CToastMessage::TipType(type), parent, durationMs, QString());
}
