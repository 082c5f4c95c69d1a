/*
 * Renders results as compact text so that a test can compare everything a handler reported with
 * one string. Small formatters for the record types are combined by two payload functions, which
 * choose the type behind a void pointer from the result code. Payloads of sigSignalResponse are
 * freed as they are turned into text, so they can be described once. Red-packet payloads are
 * turned into text inside the slot and are not freed. Reports gathers both kinds, along with
 * question sequence and chat signals, and take() returns and clears them.
 */
#pragma once
// Short texts of the answer machine's and red packets' results: the payloads of
// sigSignalResponse, freed as their one receiver must, and a recorder of sigRedPacketsResponse,
// whose payloads stay the facade's and are only read.
#include "CAnswerQuestionSocket.h"
#include "CRedPacketsSocket.h"
#include "CSocketControl.h"
#include "ChannelPayloadText.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <mutex>

namespace quiztest {

inline QString join(const QStringList& list)
{
    return list.join(',');
}

// The number is filled in first and the strings together in one last arg call. That call replaces
// its placeholders in a single pass, so a percent sign inside an option is not taken for a
// placeholder.
inline QString questionText(const YqQuestion& q)
{
    return QStringLiteral("%1/%2/%3/%4").arg(q.index).arg(q.type, join(q.options), join(q.normOptions));
}

// Prints questionCount as it was parsed next to the questions actually in the list, so a mismatch
// between the two is visible in the text.
inline QString setText(const QuestionInfo& info)
{
    QStringList questions;
    for (const YqQuestion& q : info.questionInfos)
        questions << questionText(q);
    return QStringLiteral("set %1 %2 %3 [%4]").arg(info.seq).arg(info.category).arg(info.questionCount).arg(questions.join(';'));
}

// QMap iterates in key order, which keeps the text stable whatever order the options arrived in: B
// with 1 and A with 3 print as "A=3,B=1".
inline QString histogramText(const QMap<QString, int>& map)
{
    QStringList out;
    for (auto it = map.begin(); it != map.end(); ++it)
        out << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
    return out.join(',');
}

inline QString resultText(const QuestionStatisticsResult& r)
{
    return QStringLiteral("%1/%2/%3/%4/%5/%6/{%7}")
        .arg(r.index)
        .arg(r.completeStuCount)
        .arg(r.correctRate)
        .arg(r.type, join(r.options), join(r.normOptions), histogramText(r.questionOptionStat));
}

inline QString statisticsText(const QuestionStatistics& s)
{
    QStringList results;
    for (const QuestionStatisticsResult& r : s.questionStatResults)
        results << resultText(r);
    return QStringLiteral("stat %1/%2/%3/%4 [%5]")
        .arg(s.stuCount)
        .arg(s.averCorrectRate)
        .arg(s.activeSubmitStuCount)
        .arg(s.activeSubmitRate)
        .arg(results.join(';'));
}

// The digits for correct, online and onRTVoice stand together without a separator, followed by
// position@x,y,widthxheight. Position 3 at 0,1 with size 10 by 20 and flags 1, 1, 0 prints "110
// 3@0,1,10x20". The chosen options are joined with "|" here, not with a comma.
inline QString studentText(const StudentAnswerDetail& d)
{
    const StudentAnswerInfo& a = d.answerInfo;
    return QStringLiteral("%1/%2/%3/%4/%5 %6%7%8 %9@%10,%11,%12x%13 [%14]")
        .arg(a.userId, a.username)
        .arg(a.duration)
        .arg(a.submitQuestionCount)
        .arg(a.individualCorrectRate)
        .arg(int(d.correct))
        .arg(int(d.online))
        .arg(int(d.onRTVoice))
        .arg(d.position)
        .arg(d.x)
        .arg(d.y)
        .arg(d.width)
        .arg(d.height)
        .arg(d.resultOptions.join('|'));
}

// The first bracket holds the statistics per question and the second the students, so an empty
// list still shows as "[]" in its own place.
inline QString pageText(const QuestionResultPage& p)
{
    QStringList results;
    for (const QuestionStatisticsResult& r : p.questionStatResults)
        results << resultText(r);
    QStringList students;
    for (const StudentAnswerDetail& d : p.questionStuResults)
        students << studentText(d);
    return QStringLiteral("page %1/%2 %3/%4/%5/%6 [%7] [%8]")
        .arg(p.currPageNum)
        .arg(p.totalPage)
        .arg(p.stuCount)
        .arg(p.averCorrectRate)
        .arg(p.activeSubmitStuCount)
        .arg(p.activeSubmitRate)
        .arg(results.join(';'), students.join(';'));
}

inline QString proofText(const AnswerProofResult& p)
{
    return QStringLiteral("%1/%2/%3").arg(p.index).arg(int(p.correct)).arg(p.awardCoin);
}

inline QString packetText(const RedPacketsInfo& p)
{
    return QStringLiteral("%1/%2/%3").arg(p.seq).arg(p.ts).arg(p.redPacketType);
}

// The payload text of a sigSignalResponse result; frees it.
inline QString takePayload(int code, void* payload)
{
    // A null payload is handled before the code is looked at, so a result without data prints "-"
    // whatever its code.
    if (!payload)
        return QStringLiteral("-");
    QString out;
    // A void pointer carries no type, so the code alone decides the cast and the delete. A case
    // must name exactly the type that was allocated for that code, otherwise both are undefined
    // behaviour.
    switch (code) {
    case SE_START_QUESTION_EVENT:
    case SE_PUBLISH_QUESTION_ANSWER_EVENT: {
        auto* info = static_cast<QuestionInfo*>(payload);
        out = setText(*info);
        delete info;
        break;
    }
    case SE_SUBMIT_QUESTION_ACK:
        // The list is read through the shared helper with proofText as its element formatter, and
        // this case has no delete of its own.
        out = QStringLiteral("proofs ") + chantest::listText<AnswerProofResult>(payload, proofText);
        break;
    case SE_SUBMIT_QUESTION_EVENT:
    case SE_QUESTION_STAT_ACK: {
        auto* s = static_cast<QuestionStatistics*>(payload);
        out = statisticsText(*s);
        delete s;
        break;
    }
    case SE_SUBMIT_QUESTION_CHUNK_EVENT: {
        auto* list = static_cast<QuestionStatisticsList*>(payload);
        QStringList items;
        for (const QuestionStatistics& s : list->items)
            items << statisticsText(s);
        out = QStringLiteral("stats [") + items.join(" ; ") + QStringLiteral("]");
        delete list;
        break;
    }
    case SE_QUESTION_RESULT_PAGE_ACK: {
        auto* page = static_cast<QuestionResultPage*>(payload);
        out = pageText(*page);
        delete page;
        break;
    }
    case SE_END_QUESTION_EVENT:
    case SE_HIDE_QUESTION_ANSWER_EVENT: {
        auto* number = static_cast<int*>(payload);
        out = QStringLiteral("int %1").arg(*number);
        delete number;
        break;
    }
    case SE_GIVE_RED_PACKET_EVENT: {
        // The receiver deletes the carrier as the user record it is.
        YqUserInfo* user = static_cast<YqUserInfo*>(payload);
        // The pointer goes from void to the base record and then down to the offer. Casting
        // straight to the offer would give a wrong address if the base did not lie at its start.
        const auto* offer = static_cast<RedPacketOffer*>(user);
        out = QStringLiteral("offer %1/%2/%3/%4/%5 seq=%6")
                  .arg(user->name, user->role, user->roleName)
                  .arg(user->groupSeq)
                  .arg(user->groupName)
                  .arg(offer->redPacketSeq);
        // The sequence number has to be read before this point. Deleting through the base pointer
        // relies on the base having a virtual destructor.
        delete user;
        break;
    }
    default:
        // Codes not handled above go to the general channel helper together with the payload,
        // which must not be touched here afterwards.
        return chantest::takePayload(code, payload);
    }
    return out;
}

// "code:status:text:payload" of every result, joined by " | "; frees the payloads.
inline QString describe(const QList<reqtest::Result>& results)
{
    QStringList parts;
    // Code 216 with status -1, text "running" and no payload gives "216:-1:running:-". The
    // pointers left in the results dangle after this call.
    for (const reqtest::Result& r : results)
        parts << QStringLiteral("%1:%2:%3:%4").arg(r.code).arg(r.status).arg(r.text, takePayload(r.code, r.payload));
    return parts.join(QStringLiteral(" | "));
}

// The text of a red-packet payload, read where it is delivered (it stays the facade's).
inline QString redPacketsPayloadText(int code, const void* payload)
{
    if (!payload)
        return QStringLiteral("-");
    switch (code) {
    case SE_WHOLE_INTERACT_TARGET_USER_ACK: {
        QStringList out;
        // A subject that came with a name gets a trailing "?", so 1 with 20 users prints "1=20?".
        // The mark shows that a name was present without putting it into the expected text.
        for (const RedPacketsSubject& s : *static_cast<const QList<RedPacketsSubject>*>(payload))
            out << QStringLiteral("%1=%2").arg(s.subject).arg(s.userCount) + (s.subjectName.isEmpty() ? "" : "?");
        return QStringLiteral("subjects [") + out.join(',') + "]";
    }
    case SE_RED_PACKET_LIST_ACK: {
        QStringList out;
        for (const RedPacketsInfo& p : *static_cast<const QList<RedPacketsInfo>*>(payload))
            out << packetText(p);
        return QStringLiteral("packets [") + out.join(',') + "]";
    }
    case SE_RED_PACKET_RESULT_PAGE_ACK: {
        const auto* page = static_cast<const RedPacketResultsPage*>(payload);
        QStringList out;
        for (const RedPacketResults& r : page->redPacketResults)
            out << QStringLiteral("%1/%2/%3/%4").arg(r.username).arg(r.grabCoin).arg(r.grabTS).arg(int(r.bestLuck));
        return QStringLiteral("page %1/%2/%3/%4 %5/%6 [%7]")
            .arg(page->grabStuCount)
            .arg(page->awardStuCount)
            .arg(page->grabCoinAmount)
            .arg(page->awardCoinAmount)
            .arg(page->pageNum)
            .arg(page->totalPage)
            .arg(out.join(','));
    }
    // Both award codes carry a single packet rather than a list, so they share one cast.
    case SE_AWARD_RED_PACKET_ACK:
    case SE_AWARD_SPECIFIC_RED_PACKET_ACK:
        return QStringLiteral("packet ") + packetText(*static_cast<const RedPacketsInfo*>(payload));
    // A payload under any other code is not cast, since its type is unknown here. The fixed text
    // makes the comparison in the test fail visibly.
    default:
        return QStringLiteral("unexpected payload");
    }
}

// Records sigRedPacketsResponse as "code:status:text:payload" texts.
class RedPacketsRecorder : public QObject
{
public:
    // With the default direct connection the slot runs in the emitting thread, during the emit,
    // while the payload can still be read. With a queued type the text is built later, so the
    // payload must live until then.
    explicit RedPacketsRecorder(Qt::ConnectionType type = Qt::DirectConnection)
    {
        connect(CSocketControl::instance(), &CSocketControl::sigRedPacketsResponse, this,
                [this](SignalEventType code, QString text, int status, void* payload) {
                    // The signal may come from another thread than the one calling take(), so the
                    // list is touched under the lock.
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_results << QStringLiteral("%1:%2:%3:%4").arg(code).arg(status).arg(text, redPacketsPayloadText(code, payload));
                },
                type);
    }
    QStringList take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        QStringList out;
        // Swapping under the lock reads and empties the list in one step, so a result recorded at
        // the same time is kept for the next call.
        out.swap(m_results);
        return out;
    }
    int count()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_results.size();
    }

private:
    std::mutex m_mutex;
    QStringList m_results;
};

// Everything a handler reported: sigSignalResponse results, then "R " red-packet results, then
// "seq N" for sigGetQuestionSeq and "chat TYPE JSON" for chat messages.
class Reports
{
public:
    // These lambdas are connected without a context object, so they run directly in the emitting
    // thread. They write m_other without a lock, which requires these signals to come from the
    // thread that reads it.
    Reports()
    {
        m_seq = QObject::connect(CSocketControl::instance(), &CSocketControl::sigGetQuestionSeq,
                                 [this](int seq) { m_other << QStringLiteral("seq %1").arg(seq); });
        m_chat = QObject::connect(CSocketControl::instance(), &CSocketControl::sigChatMessageEvent,
                                  [this](const QString& type, const QString& text) {
                                      m_other << QStringLiteral("chat %1 %2").arg(type, text);
                                  });
    }
    // The lambdas hold a pointer to this object and nothing would cut them off by itself.
    // Disconnecting in the destructor body happens before the members they write to are destroyed.
    ~Reports()
    {
        QObject::disconnect(m_seq);
        QObject::disconnect(m_chat);
    }
    // Parts are grouped by kind, not by time: a sequence number emitted before a red-packet result
    // still comes after it in the text.
    QString take()
    {
        QStringList parts;
        const QString signal = quiztest::describe(m_results.takeResults());
        // Without this check an empty description would add a stray " | " at the front.
        if (!signal.isEmpty())
            parts << signal;
        for (const QString& r : m_redPackets.take())
            parts << QStringLiteral("R ") + r;
        parts << m_other;
        m_other.clear();
        return parts.join(QStringLiteral(" | "));
    }
    // Results recorded and not taken yet.
    int size() { return m_results.results().size() + m_redPackets.count() + m_other.size(); }
    // The codes of the sigSignalResponse results not taken yet.
    QList<int> codes() { return m_results.codes(); }
    // Reads without removing, so the chat texts appear again in the next take().
    QStringList chats()
    {
        QStringList out;
        for (const QString& o : m_other)
            if (o.startsWith("chat "))
                out << o;
        return out;
    }

private:
    reqtest::ResultRecorder m_results;
    RedPacketsRecorder m_redPackets;
    // Sequence and chat texts share one list and so keep their order relative to each other.
    QStringList m_other;
    QMetaObject::Connection m_seq;
    QMetaObject::Connection m_chat;
};

} // namespace quiztest
