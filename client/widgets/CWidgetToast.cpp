#include "CWidgetToast.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcWidgetToast, "yq.widgets.toast")

namespace {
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
    if (handler()) {
        handler()(text, type, parent, durationMs);
        return;
    }
    qCInfo(lcWidgetToast) << "toast without a toast window:" << text << type << durationMs;
}
