#pragma once
// The covering overlay over the classroom window: states that block the lesson (too early, login
// expired, lesson ended, no network, loading failed, entering, reconnecting, going to the group
// room). Five kinds are final. Shown through the window's showCoveredMsgWidget.
#include <QWidget>

class CCoveredMsgWidget : public QWidget
{
    Q_OBJECT
public:
    enum WidgetType : int {
        Hide = 0,
        TooEarly = 1,
        LoginExpired = 2,
        ChosenLessonEnded = 3,
        LessonEnded = 4,
        LessonEndAnimation = 5,
        NoNetwork = 6,
        LoadFailed = 7,
        Reconnecting = 8,
        EnteringClassroom = 9,
        GoingToGroupRoom = 10,
    };
    Q_ENUM(WidgetType)

    explicit CCoveredMsgWidget(QWidget* parent);

signals:
    void sigRefreshClass();
    void sigQuitClass();
    void sigReLogin();
    void sigBack();
};
