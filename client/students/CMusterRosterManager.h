#pragma once
// Opens, closes and raises the one roll-call window of the classroom.
#include "FormMusterRoster.h"

#include <QPointer>
#include <QRect>

class QWidget;

class CMusterRosterManager
{
public:
    static CMusterRosterManager* instance();
    virtual ~CMusterRosterManager() = default;

    // area: the classroom window's rectangle in global coordinates; parent: the classroom window.
    void showMusterRoster(const QRect& area, QWidget* parent);
    void closeMusterRoster();
    void raiseMusterRoster();

    bool isMusterRosterShown() const { return !m_window.isNull(); }
    FormMusterRoster* musterRoster() const { return m_window.data(); }
    // The rectangle of the last opening.
    QRect area() const { return m_area; }

private:
    CMusterRosterManager() = default;
    QPointer<FormMusterRoster> m_window;
    QRect m_area;
};
