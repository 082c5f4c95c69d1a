#pragma once
// The roll-call window's manager. Least form: whether the roll call is open and where it was
// asked to be.
#include <QObject>
#include <QRect>

class QWidget;

class CMusterRosterManager : public QObject
{
    Q_OBJECT
public:
    static CMusterRosterManager* instance();

    void showMusterRoster(const QRect& area, QWidget* parent);
    void closeMusterRoster();
    bool isMusterRosterShown() const { return m_shown; }
    QRect area() const { return m_area; }

private:
    CMusterRosterManager() = default;
    bool m_shown = false;
    QRect m_area;
};
