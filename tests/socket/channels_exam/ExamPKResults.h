/*
 * Turns each signal of the facade into one line of text, so that a test can compare a whole
 * sequence with a single string. ChannelLog subscribes to both signals; for a result it hands the
 * code and the untyped pointer to takePayload, which casts, formats through the small text helpers
 * and deletes the record. Entries collect under a mutex and leave through take(), which empties
 * the log. A log must be constructed before the channel is driven, since it hears nothing raised
 * earlier. eventMessage and handlerOf serve the input side: one builds a handler's argument, the
 * other finds the handler.
 */
#pragma once
// What the classroom exam and video PK channels raise, as short texts in arrival order: results
// as "code:status:text:payload" (the payload described and freed the way its receiver must) and
// courseware page relays as "wb NAME JSON".
#include "CSocketControl.h"
#include "ClassroomExamRecords.h"
#include "SignalEventType.h"
#include "VideoPKRecords.h"
#include "sio_json.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QThread>

#include <cstring>
#include <mutex>

namespace exampk {

inline QString b(bool v)
{
    return v ? QStringLiteral("1") : QStringLiteral("0");
}

// The three flags stand together without separators and the six counters close the line: a member
// online and on the microphone but without video, on seat 2, joined at 5, reads
// "u/n/a/110/2/5/0/0/0/0/0/0".
inline QString memberText(const PKUserExtraInfo& m)
{
    return QStringLiteral("%1/%2/%3/%4%5%6/%7/%8/%9")
        .arg(m.userId, m.name, m.avatar, b(m.online), b(m.onMic), b(m.onVideo))
        .arg(m.seat)
        .arg(m.joinTime)
        .arg(QStringLiteral("%1/%2/%3/%4/%5/%6")
                 .arg(m.thumbUp)
                 .arg(m.coinCount)
                 .arg(m.incPrismCoin)
                 .arg(m.incThumbUp)
                 .arg(m.initCoinCount)
                 .arg(m.initThumbUpCount));
}

inline QString membersText(const QList<PKUserExtraInfo>& list)
{
    QStringList out;
    for (const PKUserExtraInfo& m : list)
        out << memberText(m);
    return QStringLiteral("[") + out.join(';') + QStringLiteral("]");
}

// Left side comes before right, and the tips go last, so a record without tips ends in a space.
inline QString usersText(const PKUsersInfo& u)
{
    return QStringLiteral("users %1 %2 %3 %4").arg(u.pkId).arg(membersText(u.leftUsers), membersText(u.rightUsers), u.failTips);
}

// A missing users record prints as "-", while one with two empty sides prints as "(users ...)", so
// a test can tell the two apart.
inline QString basicText(const PKBasicInfo& p)
{
    return QStringLiteral("pk %1/%2/%3/%4/%5/%6/%7/%8 %9")
        .arg(p.pkId)
        .arg(p.vsCount)
        .arg(p.state, p.uiState, p.leftGroupName, p.rightGroupName)
        .arg(p.beginTime)
        .arg(p.endTime)
        .arg(p.users ? QStringLiteral("(") + usersText(*p.users) + QStringLiteral(")") : QStringLiteral("-"));
}

// One entry per user, in the map's iteration order; a user whose state was set twice shows the
// last one.
inline QString commitText(const ExamCommitInfo& c)
{
    QStringList users;
    for (auto it = c.userCommits.begin(); it != c.userCommits.end(); ++it)
        users << it.key() + ':' + b(it.value());
    return QStringLiteral("commits %1/%2 {%3}").arg(c.examId).arg(c.examTemplateId).arg(users.join(','));
}

// The text of a payload by its code; frees it.
inline QString takePayload(int code, void* payload)
{
    // Results without a record end in "-", which keeps them distinct from a record whose fields
    // are all empty.
    if (!payload)
        return QStringLiteral("-");
    QString out;
    // The pointer carries no type, so the code alone decides the cast. A code put in the wrong
    // group would read and delete the memory as an unrelated record.
    switch (code) {
    case SE_EXAM_SETTING_INFO_ACK: {
        auto* s = static_cast<ExamSettingInfo*>(payload);
        QStringList papers, types;
        // Online and deleted are the last two digits: "T1/3/10/95/11" is a paper with sum 95 that
        // is both online and deleted.
        for (const ExamContent& c : s->examContents)
            papers << QStringLiteral("%1/%2/%3/%4/%5%6").arg(c.title).arg(c.examTemplateId).arg(c.questionCount).arg(c.sumScore).arg(b(c.online), b(c.deleted));
        for (const ExamTypeInfo& t : s->examTypes)
            types << QStringLiteral("%1/%2/%3").arg(t.id).arg(t.seq).arg(t.name);
        out = QStringLiteral("setting [%1] [%2]").arg(papers.join(';'), types.join(';'));
        delete s;
        break;
    }
    case SE_EXAM_RECORD_INFO_ACK: {
        auto* r = static_cast<ExamRecordInfo*>(payload);
        QStringList rows;
        for (const ExamRecord& e : r->records)
            rows << QStringLiteral("%1/%2/%3/%4/%5/%6/%7").arg(e.examTitle).arg(e.examId).arg(e.examTemplateId).arg(e.examTypeId, e.examTypeName, e.status).arg(e.durationTime);
        out = QStringLiteral("records [%1]").arg(rows.join(';'));
        delete r;
        break;
    }
    case SE_ISSUE_EXAM_PAPER_ACK: {
        auto* i = static_cast<LssueExamInfo*>(payload);
        out = QStringLiteral("issued %1/%2/%3/%4/%5/%6/%7/[%8]/%9")
                  .arg(i->examId)
                  .arg(i->difficultLevel)
                  .arg(i->questionCount)
                  .arg(i->totalScore)
                  .arg(i->durationTime)
                  .arg(i->commitCount)
                  .arg(i->examLessonTitle, i->notice.join(','), i->examTypeId);
        delete i;
        break;
    }
    case SE_FB_ANSWER_BASIC_EVENT:
    case SE_FB_ANSWER_BASIC_UPDATE_EVENT: {
        auto* a = static_cast<BlankAnswerInfo*>(payload);
        out = QStringLiteral("blank %1/%2/%3/%4/%5/%6").arg(a->questionId, b(a->questionEnd), a->title).arg(a->submitCount).arg(a->reviewedCount).arg(a->allUserCount);
        delete a;
        break;
    }
    case SE_FB_ANSWER_DETAIL_ACK: {
        auto* t = static_cast<ExamCorrectInfo*>(payload);
        QStringList rows;
        for (const ExamCorrectingData& d : t->pageData)
            rows << QStringLiteral("%1/%2/%3/%4/%5/%6/%7/%8").arg(d.userId, d.userName).arg(d.timeCost).arg(d.timerCountRaw).arg(d.rightCount).arg(d.wrongCount).arg(d.partRightCount).arg(b(d.reviewed));
        out = QStringLiteral("table %1/%2/%3 [%4]").arg(t->questionId).arg(t->total).arg(t->curPageSize).arg(rows.join(';'));
        delete t;
        break;
    }
    case SE_FB_USER_ANSWER_ACK: {
        auto* u = static_cast<UserAnswerInfo*>(payload);
        QStringList rows;
        for (const ExamAnswerInfo& a : u->answers)
            rows << QStringLiteral("%1/%2/%3").arg(a.answer, a.rightAnswer, a.correctionResult);
        out = QStringLiteral("answers [%1]").arg(rows.join(';'));
        delete u;
        break;
    }
    // The requested list and both change events deliver the same record type, so their texts
    // differ in the code in front.
    case SE_EXAM_COMMITTED_LIST_ACK:
    case SE_EXAM_STATUS_CHANGE_EVENT:
    case SE_EXAM_STATUS_CHANGE_CHUNK_EVENT: {
        auto* c = static_cast<ExamCommitInfo*>(payload);
        out = commitText(*c);
        delete c;
        break;
    }
    case SE_PK_READY_ACK:
    case SE_PK_READY_EVENT:
    case SE_PK_BASIC_INFO_ACK:
    case SE_PK_START_ACK:
    case SE_PK_START_EVENT:
    case SE_PK_END_ACK:
    case SE_PK_END_EVENT:
    case SE_PK_RESULT_INFO_ACK: {
        auto* p = static_cast<PKBasicInfo*>(payload);
        out = basicText(*p);
        delete p; // the record holds its users
        break;
    }
    case SE_PK_ADD_USER_ACK:
    case SE_PK_ADD_USER_EVENT:
    case SE_PK_REMOVE_USER_ACK:
    case SE_PK_REMOVE_USER_EVENT:
    case SE_PK_USERS_INFO_ACK:
    case SE_PK_REFRESH_USERS_INFO_ACK: {
        auto* u = static_cast<PKUsersInfo*>(payload);
        out = usersText(*u);
        delete u;
        break;
    }
    case SE_PK_RESULT_PAGE_CLOSE_ACK:
    case SE_PK_RESULT_PAGE_CLOSE_EVENT: {
        // The flag arrives as a single bool on the heap and has to be deleted through a bool
        // pointer.
        auto* close = static_cast<bool*>(payload);
        out = QStringLiteral("close ") + b(*close);
        delete close;
        break;
    }
    case SE_PK_REFRESH_USER_COIN_EVENT:
    case SE_PK_REFRESH_USER_COIN_CHUNK_EVENT: {
        auto* coins = static_cast<QMap<QString, int>*>(payload);
        QStringList rows;
        for (auto it = coins->begin(); it != coins->end(); ++it)
            rows << QStringLiteral("%1:%2").arg(it.key()).arg(it.value());
        out = QStringLiteral("coins {%1}").arg(rows.join(','));
        delete coins;
        break;
    }
    default:
        // Without a known type the payload can be neither printed nor deleted, so the run aborts
        // here. A new code needs its own case above.
        qFatal("a payload of code %d that these tests do not know", code);
    }
    return out;
}

// Records results and page relays of the facade, in the order they were raised.
class ChannelLog : public QObject
{
public:
    ChannelLog()
    {
        CSocketControl* facade = CSocketControl::instance();
        // Direct delivery runs the lambda inside the emit, on the emitting thread. The entry is
        // therefore there as soon as a handler returns, and no event loop has to spin.
        m_connections << connect(facade, &CSocketControl::sigSignalResponse, this,
                                 [this](SignalEventType code, QString text, int status, void* payload) {
                                     // Text and payload go in through one arg call, which
                                     // substitutes in a single pass, so a "%4" inside the text
                                     // stays as it is. The payload is formatted before add() takes
                                     // the lock.
                                     add(QStringLiteral("%1:%2:%3:%4").arg(code).arg(status).arg(text, takePayload(code, payload)));
                                 },
                                 Qt::DirectConnection);
        m_connections << connect(facade, &CSocketControl::sigWhiteboardDataEvent, this,
                                 [this](QString name, QString json) { add(QStringLiteral("wb %1 %2").arg(name, json)); },
                                 Qt::DirectConnection);
    }
    // Disconnecting here, while the mutex and the list still exist, matters because the QObject
    // base would do it only after both members are destroyed.
    ~ChannelLog() override
    {
        for (const QMetaObject::Connection& c : m_connections)
            disconnect(c);
    }

    // Everything so far, forgotten here.
    QStringList take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        QStringList out;
        // Swapping under the lock leaves no gap between copying and clearing in which another
        // thread's entry could get lost.
        out.swap(m_entries);
        return out;
    }
    int size()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_entries.size();
    }
    // Include the colon after a code in the prefix: "1:" counts results of code 1, while "1" would
    // also count 142 or 150.
    int countStartingWith(const QString& prefix)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        int n = 0;
        for (const QString& e : m_entries)
            n += e.startsWith(prefix) ? 1 : 0;
        return n;
    }

private:
    // Both signal lambdas write through here, possibly from different threads, hence the lock.
    void add(const QString& entry)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries << entry;
    }

    std::mutex m_mutex;
    QStringList m_entries;
    QList<QMetaObject::Connection> m_connections;
};

// An event's message from JSON text; "<none>" is an event without argument.
inline sio::message::ptr eventMessage(const QByteArray& text)
{
    // A null pointer is how a handler sees an event without argument, which differs from an empty
    // object or array.
    if (text == "<none>")
        return nullptr;
    const sio::message::ptr m = sio::read_json(text.constData(), std::strlen(text.constData()));
    // Aborting on malformed text keeps a typing error in a row from quietly turning into the case
    // without argument.
    if (!m)
        qFatal("bad JSON in a test row: %s", text.constData());
    return m;
}

// The handler a channel binds to @p event, from its own table; null when it binds none.
template <typename Channel>
auto handlerOf(const QString& event) -> decltype(Channel::eventBindings().front().handler)
{
    // The first binding with the name wins, should a name be listed twice.
    for (const auto& binding : Channel::eventBindings()) {
        if (event == QLatin1String(binding.name))
            return binding.handler;
    }
    // Calling through a null member pointer is undefined, so callers check the result first.
    return nullptr;
}

} // namespace exampk
