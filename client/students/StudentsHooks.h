#pragma once
// What the roster's widgets ask of the libraries above the students library: the group and
// self-study rooms, the video PK, and the classroom window's chat-ban state and praise. The
// classroom library installs them all from the install function main() calls; tests replace
// them. An unset member answers "nothing of the kind": no group room, no running self-study room
// or PK, no chat-ban state, no praise. GUI thread only.
#include <QPoint>
#include <QString>

#include <functional>
#include <optional>

struct StudentsHooks {
    // Rooms.
    std::function<bool()> hasDrillRoom;
    std::function<bool(const QString& userId)> isInDrillRoomSeat;
    std::function<bool()> isSelfStudyRoomStart;
    std::function<QString()> roomRealmId;
    // Activities: the PK runs or shows its result page.
    std::function<bool()> isPkingOrPkResultStage;
    // Classroom: the window's chat-ban state; no value when there is no classroom window or it
    // keeps no chat-ban state.
    std::function<std::optional<bool>(const QString& userId)> isOffChatSingleUser;
    std::function<std::optional<bool>(const QString& userId, const QString& tutorId)> isOnChatUi;
    // Classroom: a praise request for the classroom window; nothing without one.
    std::function<void(const QString& userId, int groupSeq, const QString& moveType, const QPoint& pos)> onUserPraise;

    static StudentsHooks& instance();
    // Names every member for the program's start-up line of unset hooks; main() calls it once.
    static void declareToWiring();

    // The members' answers, with the defaults above when unset.
    static bool drillRoomExists();
    static bool inDrillRoomSeat(const QString& userId);
    static bool selfStudyRoomStarted();
    // The lesson's group room realm; empty without one.
    static QString drillRoomRealmId();
    static bool pkingOrPkResult();
    static std::optional<bool> offChatSingleUser(const QString& userId);
    static std::optional<bool> onChatUi(const QString& userId, const QString& tutorId);
    static void userPraise(const QString& userId, int groupSeq, const QString& moveType, const QPoint& pos);
};
