#include "CMusterRosterManager.h"

#include "CLimitMovePosWidget.h"
#include "CToolControlWidget.h"
#include "CYqYavCore.h"
#include "FormMusterRoster.h"
#include "OpenBox.h"

namespace {

using RosterWindow = CToolControlWidget<CLimitMovePosWidget<FormMusterRoster>>;

// What stays of the window over the classroom window when dragged to a side or the bottom.
const int kKeptOnWindow = 100;

} // namespace

CMusterRosterManager* CMusterRosterManager::instance()
{
    static CMusterRosterManager manager;
    return &manager;
}

void CMusterRosterManager::showMusterRoster(const QRect& area, QWidget* parent)
{
    m_area = area;
    // Centred over the classroom window, wherever that lies: no window manager places a new
    // tool window for us.
    const auto centreOver = [&area](QWidget* window) {
        window->move(area.left() + (area.width() - window->width()) / 2, area.top() + (area.height() - window->height()) / 2);
    };
    // Open already: brought forward as it is, its page and filters kept, nothing asked again.
    if (m_window) {
        OpenBox::bringForward(m_window);
        return;
    }
    auto* window = new RosterWindow(parent);
    m_window = window;
    window->setMoveAreaHeight(50);
    const int sideways = window->width() - kKeptOnWindow;
    window->setLimitRect(area.adjusted(-sideways, 0, sideways, window->height() - kKeptOnWindow));
    centreOver(window);
    emit window->sigGetMusterRoster(CYqYavCore::instance()->isAiTutor(), 1, QString(), QString(), QString(), QString(),
                                    QString());
    window->show();
}

void CMusterRosterManager::closeMusterRoster()
{
    if (!m_window)
        return;
    // The window deletes itself once closed.
    m_window->close();
    m_window = nullptr;
}

void CMusterRosterManager::raiseMusterRoster()
{
    if (m_window)
        m_window->raise();
}
