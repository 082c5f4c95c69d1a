#pragma once
// What the seats and the on-stage gate need of the libraries above them: the classroom window
// (its drag areas and centre tip), the video PK, the red packet and praise picker of the
// activities, and the self-study room. Each of those libraries installs its members at start-up
// (ClassroomSeatServices, ActivitiesSeatServices, RoomsSeatServices); tests replace them. An unset
// member answers as if its feature were absent: no window, no PK (stage 0), no room, no picker.
// GUI thread only.
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

class CDovivavMainWindow;
class QWidget;

struct SeatServices {
    enum class WindowArea { CameraMove, TopCamera, WebView, RightList };

    // Classroom: the window as a widget, its areas in screen coordinates, its centre tip.
    std::function<QWidget*(CDovivavMainWindow* window)> windowWidget;
    std::function<QRect(QWidget* window, WindowArea area)> windowArea;
    std::function<void(QWidget* window, const QString& text)> showCenterMessageTip;

    // Activities: the video PK (stage 0 none, 1 preparing, 2 ready, 3 running, 4 result page).
    std::function<int()> pkStage;
    std::function<int()> pkId;
    std::function<bool(const QString& userId)> isPKMember;
    std::function<bool(const QPoint& globalPoint)> isInPkGroup;
    std::function<void(const QRect& rect)> setPkSeatInfo;
    // The coin red packet for one student, and a praise picker (its choice goes to `onPraise`).
    std::function<void(QWidget* parent, const QString& userId, const QString& title, const QPoint& point,
                       const QRect& limit)>
        showSpecificRedPackets;
    std::function<QWidget*(QWidget* parent, std::function<void(const QString& type)> onPraise)> createPraisePicker;

    // Rooms.
    std::function<bool()> isSelfStudyRoomStart;
    // The lesson's group room exists; the own user is inside it.
    std::function<bool()> hasDrillRoom;
    std::function<bool()> inDrillRoom;

    static SeatServices& instance();

    // The calls as the seats make them, with the answers of an absent feature.
    static QWidget* widgetOf(CDovivavMainWindow* window);
    // The core's classroom window when it holds one (an object of class CDovivavMainWindow).
    static QWidget* classroomWindow();
    static QRect area(QWidget* window, WindowArea area);
    // False (and nothing shown) without a classroom window.
    static bool centerTip(const QString& text);
    static int currentPkStage();
    static bool pkStartStage() { return currentPkStage() == 2 || currentPkStage() == 3; }
    static bool pkMember(const QString& userId);
    static bool studyRoomStarted();
    static bool drillRoomExists();
    static bool inOwnDrillRoom();

    // Declares the members for the program's start-up line of unset hooks.
    static void declareHooks();
};
