/*
 * Keeps one table of optional callbacks and puts a static wrapper in front of each. The wrappers
 * test a callback before they call it, because calling an empty std::function throws. Callers
 * therefore need no test of their own and work before anything is installed.
 */
#include "StudentsHooks.h"

#include "YavClientWiring.h"

StudentsHooks& StudentsHooks::instance()
{
    static StudentsHooks hooks;
    return hooks;
}

void StudentsHooks::declareToWiring()
{
    struct Entry {
        const char* name;
        const char* owner;
        // A question and not a stored answer: whoever holds it can ask later and see a hook
        // installed after the declaration.
        std::function<bool()> isSet;
    };
    // The lambdas below refer to this object after the function has returned, which works because
    // the instance is static.
    const StudentsHooks& h = instance();
    const Entry entries[] = {
        {"StudentsHooks::hasDrillRoom", "classroom", [&h] { return bool(h.hasDrillRoom); }},
        {"StudentsHooks::isInDrillRoomSeat", "classroom", [&h] { return bool(h.isInDrillRoomSeat); }},
        {"StudentsHooks::isSelfStudyRoomStart", "classroom", [&h] { return bool(h.isSelfStudyRoomStart); }},
        {"StudentsHooks::roomRealmId", "classroom", [&h] { return bool(h.roomRealmId); }},
        {"StudentsHooks::isPkingOrPkResultStage", "classroom", [&h] { return bool(h.isPkingOrPkResultStage); }},
        {"StudentsHooks::isOffChatSingleUser", "classroom", [&h] { return bool(h.isOffChatSingleUser); }},
        {"StudentsHooks::isOnChatUi", "classroom", [&h] { return bool(h.isOnChatUi); }},
        {"StudentsHooks::onUserPraise", "classroom", [&h] { return bool(h.onUserPraise); }},
    };
    for (const Entry& entry : entries)
        YavClientWiring::declare(QLatin1String(entry.name), QLatin1String(entry.owner), entry.isSet);
}

bool StudentsHooks::drillRoomExists()
{
    const StudentsHooks& h = instance();
    // The && stops at an unset hook, so the answer is false and nothing is called.
    return h.hasDrillRoom && h.hasDrillRoom();
}

bool StudentsHooks::inDrillRoomSeat(const QString& userId)
{
    const StudentsHooks& h = instance();
    return h.isInDrillRoomSeat && h.isInDrillRoomSeat(userId);
}

bool StudentsHooks::selfStudyRoomStarted()
{
    const StudentsHooks& h = instance();
    return h.isSelfStudyRoomStart && h.isSelfStudyRoomStart();
}

QString StudentsHooks::drillRoomRealmId()
{
    const StudentsHooks& h = instance();
    // An unset hook and a hook that returns an empty string look the same to the caller.
    return h.roomRealmId ? h.roomRealmId() : QString();
}

bool StudentsHooks::pkingOrPkResult()
{
    const StudentsHooks& h = instance();
    return h.isPkingOrPkResultStage && h.isPkingOrPkResultStage();
}

std::optional<bool> StudentsHooks::offChatSingleUser(const QString& userId)
{
    const StudentsHooks& h = instance();
    // No value means that the state is unknown, which differs from false. CStudentSearchItem turns
    // it into false for its overlay.
    return h.isOffChatSingleUser ? h.isOffChatSingleUser(userId) : std::nullopt;
}

std::optional<bool> StudentsHooks::onChatUi(const QString& userId, const QString& tutorId)
{
    const StudentsHooks& h = instance();
    // Here too the caller can tell "unknown" from "not banned"; the search row leaves its chat
    // button as it is when there is no value.
    return h.isOnChatUi ? h.isOnChatUi(userId, tutorId) : std::nullopt;
}

void StudentsHooks::userPraise(const QString& userId, int groupSeq, const QString& moveType, const QPoint& pos)
{
    const StudentsHooks& h = instance();
    // Without a hook the request is dropped and the caller is not told.
    if (h.onUserPraise)
        h.onUserPraise(userId, groupSeq, moveType, pos);
}
