// The answer machine's requests, acknowledgements and server events.
#include "CAnswerQuestionSocket.h"

#include "CSocketControl.h"
#include "CSocketControlImpl.h"
#include "CYqYavCore.h"
#include "ChannelAckDeadlines.h"
#include "RoomAckReading.h"
#include "SocketAck.h"

#include <QDebug>
#include <QSet>

using namespace sioread;

namespace {

// Sets whose options and accepted answers are kept for the checks of answers; older ones are
// forgotten first.
constexpr int keptQuestionSets = 16;

// A submission's answers by question index, each question's options in order: the same choices
// compare equal however they were listed.
QMap<int, QStringList> answerSet(const AnswerInfo& info)
{
    QMap<int, QStringList> set;
    // When two results carry the same index, the later one replaces the earlier. Labels are
    // compared as they stand, without trimming: index 1 with "B", "A", "B" becomes 1 -> ["A",
    // "B"], the same as index 1 with "A", "B".
    for (const AnswerResult& result : info.results) {
        QStringList options = result.resultOptions;
        options.sort();
        options.removeDuplicates();
        set[result.index] = options;
    }
    return set;
}

const sio::object_message* asObject(const sio::message::ptr& m)
{
    // The pointer is borrowed: it owns nothing, so the caller must hold a message that keeps the
    // object alive for as long as the pointer is read.
    return isObject(m) ? static_cast<const sio::object_message*>(m.get()) : nullptr;
}

bool isInteger(const sio::message::ptr& m)
{
    // A null message counts as no integer, so callers can go straight to get_int after this test.
    return m && m->get_kind() == sio::message::kind_integer;
}

sio::message::ptr textArray(const QStringList& texts)
{
    // An empty list gives an empty array, so the key it is set under is still sent.
    const sio::message::ptr array = sio::array_message::create();
    for (const QString& text : texts)
        array->get_vector().push_back(str(text));
    return array;
}

sio::message::ptr integer(int64_t value)
{
    return sio::int_message::create(value);
}

// Results whose record the core's thread must see after a core write posted before them.
template <typename T>
void respondAfterCore(SignalEventType code, const T& record, const QString& text = QString(), int status = 0)
{
    // The record is captured by copy because the caller's local may be gone when the task runs.
    // The result is raised from inside the posted task, not from the handler, so that it queues
    // behind the core writes posted earlier.
    CYqYavCore::instance()->postToCore([code, record, text, status](CYqYavCore&) {
        CSocketControlImpl::respond(code, std::make_unique<T>(record), text, status);
    });
}

} // namespace

CAnswerQuestionSocket::CAnswerQuestionSocket(CSocketControlImpl* impl)
    : m_impl(impl)
{
}

CAnswerQuestionSocket::~CAnswerQuestionSocket() = default;

const std::vector<channelframe::Binding<CAnswerQuestionSocket>>& CAnswerQuestionSocket::eventBindings()
{
    // Built once, on the first call, and shared from then on. A new server event needs a row here
    // as well as its handler, since bind_event takes its handlers from this table.
    static const std::vector<channelframe::Binding<CAnswerQuestionSocket>> table = {
        {"start_question", &CAnswerQuestionSocket::on_start_question_event},
        {"submit_question", &CAnswerQuestionSocket::on_submit_question_event},
        {"submit_question_chunk", &CAnswerQuestionSocket::on_submit_question_chunk_event},
        {"end_question", &CAnswerQuestionSocket::on_end_question_event},
        {"publish_question_answer", &CAnswerQuestionSocket::on_publish_question_answer_event},
        {"hide_question_answer", &CAnswerQuestionSocket::on_hide_question_answer_event},
        {"clear_question", &CAnswerQuestionSocket::on_clear_question_event},
        {"question_prompt", &CAnswerQuestionSocket::on_question_prompt_event},
    };
    return table;
}

void CAnswerQuestionSocket::bind_event(std::shared_ptr<sio::socket> socket)
{
    // A null socket binds nothing. The handlers are tied to this object, so it must outlive the
    // bindings.
    if (socket)
        channelframe::bindAll(m_impl, *socket, this);
}

// ---- requests --------------------------------------------------------------------------------

void CAnswerQuestionSocket::startQuestion(const QuestionInfo& info)
{
    qDebug() << "startQuestion" << info.category;
    // A set without a category or without questions is dropped with no result, so the caller gets
    // no signal that nothing was sent.
    if (info.category.isEmpty() || info.questionInfos.isEmpty())
        return;
    // The message has the form {"category", "questionInfos": [{"type", "options",
    // "normOptions"}]}. No seq and no question index go out: the seq of the new set comes back in
    // the acknowledgement.
    const sio::message::ptr questions = sio::array_message::create();
    for (const YqQuestion& question : info.questionInfos) {
        const sio::message::ptr item = sio::object_message::create();
        roomack::set(item, "type", str(question.type));
        roomack::set(item, "options", textArray(question.options));
        roomack::set(item, "normOptions", textArray(question.normOptions));
        questions->get_vector().push_back(item);
    }
    const sio::message::ptr object = sio::object_message::create();
    roomack::set(object, "category", str(info.category));
    roomack::set(object, "questionInfos", questions);
    // The callback captures this, so the channel has to stay alive while an answer can still
    // arrive. The same holds for the other requests below.
    channelframe::ChannelAckDeadlines::instance().send(
        m_impl, "start_question", sio::message::list(object),
        [this](const sio::message::list& ack) { on_start_question_ack(ack); }, channelframe::genericFailure());
}

sio::message::ptr CAnswerQuestionSocket::answersMessage(const char* key, const AnswerInfo& info)
{
    // Saving and submitting differ just in the key. With the key "submitResults", one answer to
    // question 2 with A and C gives {"submitResults": [{"index": 2, "resultOptions": ["A",
    // "C"]}]}. Options go out in the order given; the sorting of answerSet serves comparisons
    // alone.
    const sio::message::ptr results = sio::array_message::create();
    for (const AnswerResult& result : info.results) {
        const sio::message::ptr item = sio::object_message::create();
        roomack::set(item, "index", integer(result.index));
        roomack::set(item, "resultOptions", textArray(result.resultOptions));
        results->get_vector().push_back(item);
    }
    const sio::message::ptr object = sio::object_message::create();
    roomack::set(object, key, results);
    return object;
}

void CAnswerQuestionSocket::rememberQuestionSet(const QuestionInfo& info)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A set announced again, for instance when its answers are published, replaces its entry and
    // does not grow the map.
    m_setQuestions[info.seq] = info.questionInfos;
    // QMap is ordered by key, so begin() is the lowest seq, which is the oldest set as long as
    // seqs grow. With sets 1 to 16 kept, adding 17 drops 1; a set added with a seq below all
    // sixteen kept would itself be dropped.
    while (m_setQuestions.size() > keptQuestionSets)
        m_setQuestions.erase(m_setQuestions.begin());
}

QString CAnswerQuestionSocket::optionFault(const AnswerInfo& info) const
{
    // The lock is held to the end because the iterator and the question pointers below point into
    // m_setQuestions, which the network thread may change.
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto set = m_setQuestions.constFind(info.seq);
    if (set == m_setQuestions.constEnd())
        return QString(); // a set this client has not seen announced: the server judges
    // A set whose questions came without numbers reads them all as one index: its answers are
    // placed by their number, counted from 1.
    QSet<int> indices;
    // Equal indices collapse in the set: three questions that all read index 0 give one entry
    // against a size of 3, so the set counts as unnumbered. A set of one question counts as
    // numbered whatever its index.
    for (const YqQuestion& candidate : *set)
        indices.insert(candidate.index);
    const bool numbered = indices.size() == set->size();
    for (const AnswerResult& result : info.results) {
        const YqQuestion* question = nullptr;
        // A question with the very index of the answer wins, in an unnumbered set too; the first
        // match is taken when several questions share it.
        for (const YqQuestion& candidate : *set) {
            if (candidate.index == result.index) {
                question = &candidate;
                break;
            }
        }
        // The place is tried when no index matched. In three questions all read as index 0, answer
        // 2 finds no match and takes at(1), the second question. The range test keeps at() inside
        // the list: answer 4 stays without a question and is not checked.
        if (!question && !numbered && result.index >= 1 && result.index <= set->size())
            question = &set->at(result.index - 1);
        if (!question || question->options.isEmpty())
            continue; // the server knows its questions
        // The panel shows and sends the labels trimmed.
        QStringList offered;
        for (const QString& option : question->options)
            offered << option.trimmed();
        // An answer with no options passes, since there is nothing to compare. The comparison is
        // case-sensitive: "a" is not found among "A" and "B".
        for (const QString& option : result.resultOptions) {
            // The first unknown option ends the check. Its text is filled in last, so a "%1"
            // inside a label is not taken for a placeholder by a later arg().
            if (!offered.contains(option.trimmed()))
                return QStringLiteral("question %1 of set %2 has no option \"%3\"").arg(result.index).arg(info.seq).arg(option);
        }
    }
    return QString();
}

bool CAnswerQuestionSocket::acceptedAlready(const AnswerInfo& info) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto accepted = m_accepted.constFind(info.seq);
    // Both sides are in the form answerSet gives, so the order of options does not matter, but the
    // same question indices must be present. A set with no accepted submission on record gives
    // false and the submission goes on.
    return accepted != m_accepted.constEnd() && *accepted == answerSet(info);
}

void CAnswerQuestionSocket::saveQuestion(const AnswerInfo& info)
{
    qDebug() << "saveQuestion" << info.seq << info.results.size();
    // Seq 0 passes here, unlike in sendSetAction, which needs at least 1.
    if (info.seq < 0)
        return;
    const QString fault = optionFault(info);
    if (!fault.isEmpty()) {
        qWarning().noquote() << "saveQuestion refused:" << fault;
        // A local refusal uses the code and status of a server refusal, so the receiver handles
        // both in one place.
        CSocketControlImpl::respond(SE_SAVE_QUESTION_ACK, fault, -1);
        return;
    }
    // Two arguments, in this order: the object with the answers, then the seq as a bare integer.
    // submitQuestion uses the same layout.
    sio::message::list args;
    args.push(answersMessage("saveResults", info));
    args.push(integer(info.seq));
    channelframe::ChannelAckDeadlines::instance().send(
        m_impl, "save_question", args, [this](const sio::message::list& ack) { on_save_question_ack(ack); },
        channelframe::failureAs(SE_SAVE_QUESTION_ACK, -1));
}

void CAnswerQuestionSocket::submitQuestion(const AnswerInfo& info)
{
    qDebug() << "submitQuestion" << info.seq << info.results.size();
    if (info.seq < 0)
        return;
    // The server has these answers already (the panel submits again when the question ends):
    // nothing to send, and nothing went wrong.
    if (acceptedAlready(info)) {
        // This return emits no result, even with needAck set; a caller that waits for
        // SE_SUBMIT_QUESTION_ACK gets none for a repeated submission.
        qWarning().noquote() << "submitQuestion not sent: the server accepted these answers of set" << info.seq << "already";
        return;
    }
    const QString fault = optionFault(info);
    if (!fault.isEmpty()) {
        qWarning().noquote() << "submitQuestion refused:" << fault;
        // Without needAck the refusal shows just in the log, in line with the silent sending
        // below.
        if (info.needAck)
            CSocketControlImpl::respond(SE_SUBMIT_QUESTION_ACK, fault, -1);
        return;
    }
    // The core write is posted before the request goes out, so it is queued ahead of the result of
    // that request. questionAnswerIndex receives the seq of the set, not the index of a question,
    // and of several answers just the options of the last are kept. An empty submission leaves
    // both members as they were, but is still sent.
    if (!info.results.isEmpty()) {
        const int seq = info.seq;
        const QStringList options = info.results.last().resultOptions;
        CYqYavCore::instance()->postToCore([seq, options](CYqYavCore& core) {
            core.questionAnswerIndex = seq;
            core.questionSubmittedOptions = options;
        });
    }
    // With needAck the callback carries a copy of info, because the acknowledgement must record
    // which answers were accepted. The silent form records nothing, so acceptedAlready does not
    // recognise its answers and the same submission would be sent again.
    sio::message::list args;
    args.push(answersMessage("submitResults", info));
    args.push(integer(info.seq));
    // Without needAck nobody waits for the answer: it is bounded, but ends silently.
    if (info.needAck)
        channelframe::ChannelAckDeadlines::instance().send(
            m_impl, "submit_question", args, [this, info](const sio::message::list& ack) { on_submit_question_ack(ack, info); },
            channelframe::failureAs(SE_SUBMIT_QUESTION_ACK, -1));
    else
        channelframe::ChannelAckDeadlines::instance().send(
            m_impl, "submit_question", args, [this](const sio::message::list& ack) { on_response_no_process_ack(ack); },
            nullptr);
}

void CAnswerQuestionSocket::sendSetAction(const char* method, const char* event, int seq,
                                          std::function<void(const sio::message::list&)> ack, int failureCode,
                                          int failureStatus)
{
    qDebug() << method << seq;
    // A seq below 1 ends here without a result; neither the callback nor the failure report is
    // used.
    if (seq <= 0)
        return;
    channelframe::ChannelAckDeadlines::instance().send(m_impl, event, sio::message::list(integer(seq)), std::move(ack),
                                                       channelframe::failureAs(failureCode, failureStatus));
}

void CAnswerQuestionSocket::endQuestion(int seq)
{
    // A refusal and a missing answer both reach the receiver as SE_END_QUESTION_ACK with status
    // -1; success has status 0.
    sendSetAction("endQuestion", "end_question", seq, [this](const sio::message::list& ack) { on_end_question_ack(ack); },
                  SE_END_QUESTION_ACK, -1);
}

void CAnswerQuestionSocket::publishQuestionAnswer(int seq)
{
    // Success gives no result of its own, it is just logged; the screen changes through the
    // publish event. Failure arrives as SE_GENERIC_ERROR with status 0, so the receiver must go by
    // the code, not the status. Hiding and clearing work the same way.
    sendSetAction("publishQuestionAnswer", "publish_question_answer", seq,
                  [this](const sio::message::list& ack) { on_publish_question_answer_ack(ack); }, SE_GENERIC_ERROR, 0);
}

void CAnswerQuestionSocket::hideQuestionAnswer(int seq)
{
    sendSetAction("hideQuestionAnswer", "hide_question_answer", seq,
                  [this](const sio::message::list& ack) { on_hide_question_answer_ack(ack); }, SE_GENERIC_ERROR, 0);
}

void CAnswerQuestionSocket::clearQuestion(int seq)
{
    // The questions kept for this set are dropped by on_clear_question_event, not by this request
    // or its acknowledgement.
    sendSetAction("clearQuestion", "clear_question", seq, [this](const sio::message::list& ack) { on_clear_question_ack(ack); },
                  SE_GENERIC_ERROR, 0);
}

void CAnswerQuestionSocket::getQuestionStatistics(int seq, int questionIndex, bool aiLesson)
{
    qDebug() << "getQuestionStatistics" << seq << questionIndex;
    // Only the seq is checked; the question index goes out as given. Both event names are answered
    // through the same acknowledgement handler, so the result does not tell which one was used.
    if (seq < 0)
        return;
    const sio::message::ptr object = sio::object_message::create();
    roomack::set(object, "seq", integer(seq));
    roomack::set(object, "questionIndex", integer(questionIndex));
    channelframe::ChannelAckDeadlines::instance().send(
        m_impl, aiLesson ? "imitation_question_stat" : "question_stat", sio::message::list(object),
        [this](const sio::message::list& ack) { on_question_stat_ack(ack); }, channelframe::failureAs(SE_GENERIC_ERROR, 0));
}

void CAnswerQuestionSocket::getQuestionResultPage(int seq, int questionIndex, const QString& sortType, int pageNum,
                                                  bool aiLesson)
{
    qDebug() << "getQuestionResultPage" << seq << questionIndex << sortType << pageNum;
    // Zero is valid for the seq, the question index and the page number; a negative number or an
    // empty sort type sends nothing.
    if (seq < 0 || questionIndex < 0 || pageNum < 0 || sortType.isEmpty())
        return;
    const sio::message::ptr object = sio::object_message::create();
    roomack::set(object, "seq", integer(seq));
    roomack::set(object, "questionIndex", integer(questionIndex));
    roomack::set(object, "sortType", str(sortType));
    roomack::set(object, "pageNum", integer(pageNum));
    channelframe::ChannelAckDeadlines::instance().send(
        m_impl, aiLesson ? "imitation_question_result_page" : "question_result_page", sio::message::list(object),
        [this](const sio::message::list& ack) { on_question_result_page_ack(ack); },
        channelframe::failureAs(SE_GENERIC_ERROR, 0));
}

// ---- acknowledgements ------------------------------------------------------------------------

void CAnswerQuestionSocket::on_start_question_ack(const sio::message::list& ack) const
{
    bool success = false;
    QString text;
    const sio::message::ptr data = m_impl->parseCommonAck(QStringLiteral("start_question"), ack, success, text);
    if (success) {
        // A success without a seq, or with one below 1, is dropped silently: without a valid seq
        // no later request could name the set.
        if (!has(data, "seq"))
            return;
        const int seq = int32(data, "seq", -1);
        if (seq <= 0)
            return;
        qDebug() << "start question, seq: " << seq;
        // The seq leaves as a signal of the facade, not as a result record like the other
        // acknowledgements.
        CSocketControlImpl::raise([seq](CSocketControl& facade) { Q_EMIT facade.sigGetQuestionSeq(seq); });
        return;
    }
    // A refusal is reported with the server's text when it gives one.
    qDebug().noquote() << "on_start_question_ack error:" << text;
    CSocketControlImpl::respond(SE_GENERIC_ERROR, text, -1);
}

void CAnswerQuestionSocket::on_save_question_ack(const sio::message::list& ack) const
{
    bool success = false;
    QString text;
    m_impl->parseCommonAck(QStringLiteral("save_question"), ack, success, text);
    // One result goes out for success and failure alike; the status tells them apart, 0 or -1, and
    // the text is passed on in both cases.
    CSocketControlImpl::respond(SE_SAVE_QUESTION_ACK, text, success ? 0 : -1);
}

void CAnswerQuestionSocket::on_end_question_ack(const sio::message::list& ack)
{
    bool success = false;
    QString text;
    m_impl->parseCommonAck(QStringLiteral("end_question"), ack, success, text);
    CSocketControlImpl::respond(SE_END_QUESTION_ACK, text, success ? 0 : -1);
}

void CAnswerQuestionSocket::on_submit_question_ack(const sio::message::list& ack, const AnswerInfo& sent)
{
    bool success = false;
    QString text;
    const sio::message::ptr data = m_impl->parseCommonAck(QStringLiteral("submit_question"), ack, success, text);
    // The lock covers just this block and is released before the result goes out, so a receiver
    // that submits again from there does not meet a held mutex.
    if (success && sent.seq >= 0) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Just the latest accepted submission of a set is kept. After A and then B were accepted
        // for question 1, submitting A again differs from the stored B and is sent.
        m_accepted[sent.seq] = answerSet(sent);
        while (m_accepted.size() > keptQuestionSets)
            m_accepted.erase(m_accepted.begin());
    }
    // A success without data still gives a result, with status 0 and the text but no proof list,
    // so the receiver must cope with the missing record.
    if (!success || !data) {
        CSocketControlImpl::respond(SE_SUBMIT_QUESTION_ACK, text, success ? 0 : -1);
        return;
    }
    // A "desc" in the data replaces the text read from the envelope, even when it is empty.
    if (has(data, "desc"))
        text = string(data, "desc");
    // The list is delivered even when it stays empty, as when "questionProofResults" is missing.
    // Elements that are not objects are skipped and the others kept, so the list may be shorter
    // than the array; match entries by index, not by position.
    auto proofs = std::make_unique<QList<AnswerProofResult>>();
    if (const sio::message::ptr items = array(data, "questionProofResults")) {
        for (const sio::message::ptr& element : items->get_vector()) {
            if (!isObject(element))
                continue;
            AnswerProofResult proof;
            proof.index = int32(element, "index");
            proof.correct = boolean(element, "correct");
            proof.awardCoin = int32(element, "awardCoin");
            proofs->append(proof);
        }
    }
    CSocketControlImpl::respond(SE_SUBMIT_QUESTION_ACK, std::move(proofs), text, 0);
}

void CAnswerQuestionSocket::on_response_no_process_ack(const sio::message::list&)
{
}

void CAnswerQuestionSocket::reportSetActionFailure(const char* label, const sio::message::ptr& envelope)
{
    // Status 0 is also what a success elsewhere carries; SE_GENERIC_ERROR is what marks this
    // result as a failure.
    const QString text = roomack::errorText(envelope);
    qDebug().noquote() << label << text;
    CSocketControlImpl::respond(SE_GENERIC_ERROR, text, 0);
}

void CAnswerQuestionSocket::onSetActionAck(const char* name, const char* seqLine, const char* errorLine,
                                           const sio::message::list& ack) const
{
    qDebug() << name;
    const sio::message::ptr first = roomack::firstObject(ack);
    // An acknowledgement without an object is ignored: no log line with a seq and no error result.
    if (!first)
        return;
    if (!boolean(first, "success")) {
        reportSetActionFailure(errorLine, first);
        return;
    }
    const sio::message::ptr data = value(first, "data");
    // The returned seq is used for the log alone, so a missing or odd value does not turn the
    // success into a failure.
    if (isInteger(data))
        qDebug() << seqLine << data->get_int(0);
}

void CAnswerQuestionSocket::on_publish_question_answer_ack(const sio::message::list& ack) const
{
    onSetActionAck("on_publish_question_answer_ack", "on_publish_question_answer_ack seq: ",
                   "on_publish_question_answer_ack error:", ack);
}

void CAnswerQuestionSocket::on_hide_question_answer_ack(const sio::message::list& ack) const
{
    onSetActionAck("on_hide_question_answer_ack", "on_hide_question_answer_ack seq: ", "on_hide_question_answer_ack error:", ack);
}

void CAnswerQuestionSocket::on_clear_question_ack(const sio::message::list& ack) const
{
    onSetActionAck("on_clear_question_ack", "clear_question_ack seq: ", "clear_question_ack error:", ack);
}

void CAnswerQuestionSocket::on_question_stat_ack(const sio::message::list& ack)
{
    qDebug() << "on_question_stat_ack";
    const sio::message::ptr first = roomack::firstObject(ack);
    if (!first)
        return;
    if (!boolean(first, "success")) {
        reportSetActionFailure("on_question_stat_ack error:", first);
        return;
    }
    // The raw pointer is into the message tree that first keeps alive, so first must stay in scope
    // until parsing is done. A success without an object under "data" gives no result.
    const sio::object_message* data = asObject(value(first, "data"));
    if (!data)
        return;
    auto statistics = std::make_unique<QuestionStatistics>();
    parseQuestionStatistics(data, statistics.get());
    // The check has to come before the result, because std::move hands the record away and leaves
    // the pointer null.
    const QString fault = statisticsFault(*statistics);
    if (!fault.isEmpty())
        qWarning().noquote() << "on_question_stat_ack: statistics don't add up:" << fault;
    CSocketControlImpl::respond(SE_QUESTION_STAT_ACK, std::move(statistics));
}

void CAnswerQuestionSocket::on_question_result_page_ack(const sio::message::list& ack)
{
    qDebug() << "on_question_result_page_ack";
    const sio::message::ptr first = roomack::firstObject(ack);
    if (!first)
        return;
    if (!boolean(first, "success")) {
        reportSetActionFailure("on_question_result_page_ack error:", first);
        return;
    }
    // As with the statistics, data borrows from first, and a success without a data object ends
    // without a result.
    const sio::object_message* data = asObject(value(first, "data"));
    if (!data)
        return;
    auto page = std::make_unique<QuestionResultPage>();
    parseQuestionResultPage(data, *page);
    const QString fault = resultPageFault(*page);
    if (!fault.isEmpty())
        qWarning().noquote() << "on_question_result_page_ack: figures don't add up:" << fault;
    CSocketControlImpl::respond(SE_QUESTION_RESULT_PAGE_ACK, std::move(page));
}

// ---- server events ---------------------------------------------------------------------------

void CAnswerQuestionSocket::onQuestionSetEvent(const sio::message::ptr& data, int code)
{
    const sio::object_message* object = asObject(data);
    if (!object)
        return;
    QuestionInfo info;
    parseQuestionInfo(object, &info); // posts the core's questionNormOptions first
    // A set whose seq is -1 is neither remembered nor announced, since answers could not be tied
    // to it.
    if (info.seq == -1)
        return;
    // Remembered before the result is posted, so that an answer given in response to that result
    // is already checked against these questions.
    rememberQuestionSet(info);
    // Sent through the core's queue because parseQuestionInfo has posted questionNormOptions
    // there; a direct result could reach the receiver while the core still held the options of the
    // previous set.
    respondAfterCore(static_cast<SignalEventType>(code), info);
}

void CAnswerQuestionSocket::on_start_question_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    onQuestionSetEvent(data, SE_START_QUESTION_EVENT);
}

void CAnswerQuestionSocket::on_publish_question_answer_event(const std::string&, const sio::message::ptr& data, bool,
                                                             sio::message::list&)
{
    onQuestionSetEvent(data, SE_PUBLISH_QUESTION_ANSWER_EVENT);
}

namespace {

// The statistics of one "submit_question" object, or false when it reports none.
bool pushedStatistics(const sio::message::ptr& object, QuestionStatistics& statistics)
{
    if (!isObject(object))
        return false;
    // Parsing comes before the seq test, so the record may be partly filled when the function
    // returns false; the caller must then discard it. With a valid seq but no "questionStat" the
    // function returns true and the record keeps its defaults.
    if (const sio::object_message* stat = asObject(value(object, "questionStat")))
        CAnswerQuestionSocket::parseQuestionStatistics(stat, &statistics);
    // The seq of the outer object is just a gate: it must be present and at least 1, and it is not
    // copied into the statistics.
    if (!has(object, "seq") || int32(object, "seq") <= 0)
        return false;
    const QString fault = CAnswerQuestionSocket::statisticsFault(statistics);
    if (!fault.isEmpty())
        qWarning().noquote() << "submit_question: statistics don't add up:" << fault;
    return true;
}

} // namespace

void CAnswerQuestionSocket::on_submit_question_event(const std::string&, const sio::message::ptr& data, bool,
                                                     sio::message::list&)
{
    // The record is freed with the pointer when the object reports nothing, and no result goes
    // out.
    auto statistics = std::make_unique<QuestionStatistics>();
    if (pushedStatistics(data, *statistics))
        CSocketControlImpl::respond(SE_SUBMIT_QUESTION_EVENT, std::move(statistics));
}

void CAnswerQuestionSocket::on_submit_question_chunk_event(const std::string&, const sio::message::ptr& data, bool,
                                                           sio::message::list&)
{
    qDebug() << "on_submit_question_chunk_event";
    if (!isArray(data) || data->get_vector().empty())
        return;
    auto list = std::make_unique<QuestionStatisticsList>();
    // Each element stands for one "submit_question" object and is judged alone: of three elements,
    // one with seq 0, the other two are delivered in their order.
    for (const sio::message::ptr& element : data->get_vector()) {
        QuestionStatistics statistics;
        if (pushedStatistics(element, statistics))
            list->items.append(statistics);
    }
    // When no element passed there is no result, so the receiver can count on a list with at least
    // one item.
    if (!list->items.isEmpty())
        CSocketControlImpl::respond(SE_SUBMIT_QUESTION_CHUNK_EVENT, std::move(list));
}

void CAnswerQuestionSocket::onSetNumberEvent(const char* line, const sio::message::ptr& data, int code)
{
    qDebug() << line;
    if (!isInteger(data))
        return;
    const int value = static_cast<int>(data->get_int(0));
    // The payload is a bare integer, passed on as the record. A value of -1 is delivered too, with
    // status -1; 5 or 0 comes with status 0.
    CSocketControlImpl::respond(static_cast<SignalEventType>(code), std::make_unique<int>(value), QString(),
                                value == -1 ? -1 : 0);
}

void CAnswerQuestionSocket::on_end_question_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    // Ending a set leaves its questions and accepted answers in place: the panel submits once more
    // at the end, and that submission still has to be checked and recognised as a repeat.
    onSetNumberEvent("socket event: on_end_question_event", data, SE_END_QUESTION_EVENT);
}

void CAnswerQuestionSocket::on_hide_question_answer_event(const std::string&, const sio::message::ptr& data, bool,
                                                          sio::message::list&)
{
    onSetNumberEvent("socket event: on_hide_question_answer_event", data, SE_HIDE_QUESTION_ANSWER_EVENT);
}

void CAnswerQuestionSocket::on_clear_question_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    if (!isInteger(data))
        return;
    const int64_t seq = data->get_int(0);
    qDebug() << "on_clear_question_event seq: " << seq;
    // The seq is tested at its full 64 bits before it is narrowed to the int key of the map.
    if (seq <= 0)
        return;
    {
        // Once the entry is gone, optionFault no longer judges answers to this set and leaves them
        // to the server. The inner scope frees the mutex before the result is sent.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_setQuestions.remove(static_cast<int>(seq));
    }
    // The result carries no seq, so the receiver learns that a set was cleared but not which one.
    CSocketControlImpl::respond(SE_CLEAR_QUESTION_EVENT);
}

void CAnswerQuestionSocket::on_question_prompt_event(const std::string&, const sio::message::ptr& data, bool, sio::message::list&)
{
    qDebug() << "socket event: on_question_prompt_event";
    if (!has(data, "type"))
        return;
    const QString type = string(data, "type");
    // The type is passed on as the text of the result, without a check against known values; an
    // empty one gives no result.
    if (!type.isEmpty())
        CSocketControlImpl::respond(SE_QUESTION_PROMPT_EVENT, type);
}
