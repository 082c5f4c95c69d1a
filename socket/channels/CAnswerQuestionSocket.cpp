// Readers of the answer machine's records: questions, answers, graded results, statistics and
// result pages.
#include "CAnswerQuestionSocket.h"

#include "CSocketControlImpl.h"
#include "CYqYavCore.h"

#include "SocketAck.h"

namespace {

using sio::object_message;

// The object elements of the array under @p key, in order.
template <typename Visit>
void eachObjectIn(const object_message* object, const char* key, Visit visit)
{
    // A null object counts as one without elements, so callers can pass their pointer on unchecked
    // and their lists stay as they were.
    if (!object)
        return;
    // The result is used without a null check, so this relies on sioread::at giving a message even
    // when the key is missing. Anything but an array then ends the read without a visit.
    const sio::message::ptr& items = sioread::at(object, key);
    if (items->get_kind() != sio::message::kind_array)
        return;
    for (const sio::message::ptr& element : items->get_vector()) {
        // The kind test is what makes the static_cast valid. Null and non-object elements are
        // skipped silently: an array of object, number, object gives two visits, and the visitor
        // is not told that a position was dropped.
        if (element && element->get_kind() == sio::message::kind_object)
            visit(static_cast<const object_message*>(element.get()));
    }
}

void appendStrings(const object_message* object, const char* key, QStringList& list)
{
    // With no such key the list keeps what it had, and parseArrayString is not called.
    if (object->has(key))
        CSocketControlImpl::parseArrayString(sioread::at(object, key), list);
}

// Every element's text, an element that is not a string giving an empty text.
void appendTexts(const object_message* object, const char* key, QStringList& list)
{
    const sio::message::ptr& items = sioread::at(object, key);
    if (items->get_kind() != sio::message::kind_array)
        return;
    // One text goes in per element, so positions are kept: four elements give four entries even
    // when one of them is a number. eachObjectIn, by contrast, drops what does not fit.
    for (const sio::message::ptr& element : items->get_vector())
        list.append(sioread::toString(element));
}

// Narrows the message's integer to int, with 0 as the fallback given to get_int. It suits figures
// for which 0 is an acceptable default; readIfPresent is for those whose record default must
// survive a missing key.
int intAt(const object_message* object, const char* key)
{
    return static_cast<int>(sioread::at(object, key)->get_int(0));
}

QString textAt(const object_message* object, const char* key)
{
    return sioread::toString(sioread::at(object, key));
}

// Leaves the target alone when the key is absent, so "not given" stays distinct from a sent value:
// completeStuCount keeps its -1 when the key is missing but becomes 0 when 0 is sent.
void readIfPresent(const object_message* object, const char* key, int& target)
{
    if (object->has(key))
        target = intAt(object, key);
}

} // namespace

// ---- questions, answers and graded results -------------------------------------------------

void CAnswerQuestionSocket::parseYqQuestion(const sio::object_message* object, YqQuestion& question)
{
    if (!object)
        return;
    // Fields that the message leaves out keep what the record already holds, so each question
    // needs a fresh record. The list reader below declares one inside its visitor for that reason.
    readIfPresent(object, "index", question.index);
    if (object->has("type"))
        question.type = textAt(object, "type");
    appendStrings(object, "options", question.options);
    appendStrings(object, "normOptions", question.normOptions);
}

void CAnswerQuestionSocket::parseAnswerProofResult(const sio::object_message* object, AnswerProofResult& result)
{
    if (!object)
        return;
    readIfPresent(object, "index", result.index);
    if (object->has("type"))
        result.type = textAt(object, "type");
    appendStrings(object, "options", result.options);
    appendStrings(object, "normOptions", result.normOptions);
    appendStrings(object, "savedOptions", result.savedOptions);
    appendStrings(object, "submittedOptions", result.submittedOptions);
    if (object->has("correct"))
        result.correct = sioread::at(object, "correct")->get_bool(false);
    readIfPresent(object, "awardCoin", result.awardCoin);
}

void CAnswerQuestionSocket::parseQuestionInfo(const sio::object_message* object, QList<YqQuestion>& list)
{
    eachObjectIn(object, "questionInfos", [&list](const object_message* element) {
        YqQuestion question;
        parseYqQuestion(element, question);
        list.append(question);
    });
}

void CAnswerQuestionSocket::parseAnswerProofResults(const sio::object_message* object, QList<AnswerProofResult>& list)
{
    // Graded results sit under the same key as plain questions, so the key does not tell the two
    // apart. The caller has to pick the reader that fits its message.
    eachObjectIn(object, "questionInfos", [&list](const object_message* element) {
        AnswerProofResult result;
        parseAnswerProofResult(element, result);
        list.append(result);
    });
}

// Fills a question set and, as a side effect, hands the last question's normOptions to the core.
// seq, category and questionCount are overwritten even when the message lacks them, while
// questions are appended, so info should arrive with an empty list. questionCount is taken from
// the message and is not compared with the number of questions read.
void CAnswerQuestionSocket::parseQuestionInfo(const sio::object_message* object, QuestionInfo* info)
{
    if (!object || !info)
        return;
    info->seq = intAt(object, "seq");
    info->category = textAt(object, "category");
    info->questionCount = intAt(object, "questionCount");
    // Without a readable question nothing is posted, so the core keeps the options it had.
    bool anyQuestion = false;
    QStringList lastNormOptions;
    eachObjectIn(object, "questionInfos", [&](const object_message* element) {
        YqQuestion question;
        question.index = intAt(element, "index");
        question.type = textAt(element, "type");
        appendStrings(element, "options", question.options);
        appendStrings(element, "normOptions", question.normOptions);
        // Each question overwrites this, so the last one wins: normOptions of A, then B, then C
        // leave C for the core. When the last question has none, an empty list is posted.
        lastNormOptions = question.normOptions;
        anyQuestion = true;
        info->questionInfos.append(question);
    });
    // The answer overlay reads it on the GUI thread; a result posted after this sees it written.
    if (anyQuestion)
        CYqYavCore::instance()->postToCore([lastNormOptions](CYqYavCore& core) { core.questionNormOptions = lastNormOptions; });
}

void CAnswerQuestionSocket::parseStudentAnswer(const sio::object_message* object, QList<AnswerResult>& list)
{
    eachObjectIn(object, "submitResults", [&list](const object_message* element) {
        AnswerResult result;
        readIfPresent(element, "index", result.index);
        if (element->has("correct"))
            result.correct = sioread::at(element, "correct")->get_bool(false);
        appendTexts(element, "resultOptions", result.resultOptions);
        list.append(result);
    });
}

// Does not read username, so a caller that shows the name has to fill it in itself. Missing
// figures keep the defaults of the record.
void CAnswerQuestionSocket::parseStudentAnswers(const sio::object_message* object, StudentAnswerInfo& info)
{
    if (!object)
        return;
    if (object->has("userId"))
        info.userId = textAt(object, "userId");
    readIfPresent(object, "duration", info.duration);
    readIfPresent(object, "submitQuestionCount", info.submitQuestionCount);
    readIfPresent(object, "individualCorrectRate", info.individualCorrectRate);
    if (object->has("submitResults"))
        parseStudentAnswer(object, info.submitResults);
}

// ---- statistics and result pages -------------------------------------------------------------

void CAnswerQuestionSocket::parseAnswerResult(const sio::object_message* object, QuestionStatisticsResult& result)
{
    if (!object)
        return;
    readIfPresent(object, "index", result.index);
    readIfPresent(object, "correctRate", result.correctRate);
    readIfPresent(object, "completeStuCount", result.completeStuCount);
    if (object->has("type"))
        result.type = textAt(object, "type");
    appendStrings(object, "options", result.options);
    appendStrings(object, "normOptions", result.normOptions);
    // Turns an object such as A: 12, B: 3 into the same label-to-count map. A null count is stored
    // as 0, and anything other than an object leaves the histogram as it was.
    const sio::message::ptr& histogram = sioread::at(object, "questionOptionStat");
    if (histogram->get_kind() == sio::message::kind_object) {
        for (const auto& entry : histogram->get_map())
            result.questionOptionStat[sioread::utf8(entry.first)] = entry.second ? static_cast<int>(entry.second->get_int(0)) : 0;
    }
}

void CAnswerQuestionSocket::parseAnswerResults(const sio::object_message* object, QList<QuestionStatisticsResult>& list,
                                               const std::string& key)
{
    eachObjectIn(object, key.c_str(), [&list](const object_message* element) {
        QuestionStatisticsResult result;
        parseAnswerResult(element, result);
        list.append(result);
    });
}

// Gathers per-question results from up to three places in one message, all appended to
// questionStatResults, so statistics should start with an empty list.
void CAnswerQuestionSocket::parseQuestionStatistics(const sio::object_message* object, QuestionStatistics* statistics)
{
    if (!object || !statistics)
        return;
    readIfPresent(object, "stuCount", statistics->stuCount);
    readIfPresent(object, "averCorrectRate", statistics->averCorrectRate);
    readIfPresent(object, "activeSubmitStuCount", statistics->activeSubmitStuCount);
    readIfPresent(object, "activeSubmitRate", statistics->activeSubmitRate);
    if (object->has("questionStatResults"))
        parseAnswerResults(object, statistics->questionStatResults, "questionStatResults");
    // This is a second key for the same list, not an alternative: a message with both keys gives
    // the entries of questionStatResults first and those of questionInfos after them.
    if (object->has("questionInfos"))
        parseAnswerResults(object, statistics->questionStatResults, "questionInfos");
    if (object->has("questionOptionStat")) {
        // A single question's statistics carry its counts and histogram at the top level.
        QuestionStatisticsResult top;
        parseAnswerResult(object, top);
        // The -1 default shows whether a completed count was sent at all. A message with
        // completeStuCount 20 and a histogram adds one result; with the histogram alone it adds
        // none.
        if (top.completeStuCount != -1)
            statistics->questionStatResults.append(top);
    }
}

void CAnswerQuestionSocket::parseStudentResults(const sio::object_message* object, QList<StudentAnswerDetail>& list)
{
    eachObjectIn(object, "questionStuResults", [&list](const object_message* element) {
        StudentAnswerDetail detail;
        // These fields are read without asking has(), so a missing figure takes the fallback of
        // intAt and cannot be told from a sent 0.
        detail.answerInfo.userId = textAt(element, "userId");
        detail.answerInfo.username = textAt(element, "username");
        detail.answerInfo.duration = intAt(element, "duration");
        detail.answerInfo.submitQuestionCount = intAt(element, "submitQuestionCount");
        detail.answerInfo.individualCorrectRate = intAt(element, "individualCorrectRate");
        detail.online = sioread::at(element, "online")->get_bool(false);
        detail.onRTVoice = sioread::at(element, "onRTVoice")->get_bool(false);
        detail.correct = sioread::at(element, "correct")->get_bool(false);
        const sio::message::ptr& position = sioread::at(element, "position");
        // The seat is a nested object that has its own "position" text inside. Without that object
        // the text stays empty and the four coordinates stay 0.
        if (position->get_kind() == sio::message::kind_object) {
            const auto* p = static_cast<const object_message*>(position.get());
            detail.position = textAt(p, "position");
            detail.x = intAt(p, "x");
            detail.y = intAt(p, "y");
            detail.width = intAt(p, "width");
            detail.height = intAt(p, "height");
        }
        appendTexts(element, "resultOptions", detail.resultOptions);
        list.append(detail);
    });
}

void CAnswerQuestionSocket::parseQuestionResultPage(const sio::object_message* object, QuestionResultPage& page)
{
    if (!object)
        return;
    page.stuCount = intAt(object, "stuCount");
    page.currPageNum = intAt(object, "currPageNum");
    page.totalPage = intAt(object, "totalPage");
    readIfPresent(object, "averCorrectRate", page.averCorrectRate);
    readIfPresent(object, "activeSubmitStuCount", page.activeSubmitStuCount);
    readIfPresent(object, "activeSubmitRate", page.activeSubmitRate);
    // Either figure is enough to add the page's single question result. The one that is missing is
    // read through intAt, so a lone correctRate does not leave completeStuCount at -1. index is
    // not read and stays -1, which is the number a fault text for this entry then shows.
    if (object->has("correctRate") || object->has("completeStuCount")) {
        QuestionStatisticsResult result;
        result.correctRate = intAt(object, "correctRate");
        result.completeStuCount = intAt(object, "completeStuCount");
        page.questionStatResults.append(result);
    }
    parseStudentResults(object, page.questionStuResults);
}

// ---- figures that cannot be right ----------------------------------------------------------

namespace {

// Both ends count as valid: 0 and 100 pass, -1 and 101 do not.
bool isRate(int value)
{
    return value >= 0 && value <= 100;
}

// A question's counts against the students counted (0: not given).
QString resultFault(const QuestionStatisticsResult& result, int stuCount)
{
    // -1 is the record's "not given".
    if (result.completeStuCount < -1)
        return QStringLiteral("question %1: negative completed count %2").arg(result.index).arg(result.completeStuCount);
    // A student count of 0 switches this comparison off, because 20 completed of an unknown number
    // is no contradiction. With 30 students, 30 completed passes and 31 is reported.
    if (stuCount > 0 && result.completeStuCount > stuCount)
        return QStringLiteral("question %1: %2 completed of %3 students").arg(result.index).arg(result.completeStuCount).arg(stuCount);
    if (!isRate(result.correctRate))
        return QStringLiteral("question %1: correct rate %2").arg(result.index).arg(result.correctRate);
    for (auto it = result.questionOptionStat.begin(); it != result.questionOptionStat.end(); ++it) {
        if (it.value() < 0)
            return QStringLiteral("question %1: option %2 counted %3 times").arg(result.index).arg(it.key()).arg(it.value());
        // Each option is held against the completed count by itself, and the sum is not checked.
        // With 20 completed, A 15 and B 10 pass although they add up to 25, while A 21 is
        // reported. A completed count of -1 skips the comparison.
        if (result.completeStuCount >= 0 && it.value() > result.completeStuCount)
            return QStringLiteral("question %1: option %2 chosen %3 times by %4 students")
                .arg(result.index)
                .arg(it.key())
                .arg(it.value())
                .arg(result.completeStuCount);
    }
    return QString();
}

// Checks the figures that statistics and result pages have in common and describes the first fault
// found; an empty text means none. Negative counts are ruled out first, so the comparison after it
// works on counts of 0 or more.
QString totalsFault(int stuCount, int averCorrectRate, int activeSubmitStuCount, int activeSubmitRate)
{
    if (stuCount < 0 || activeSubmitStuCount < 0)
        return QStringLiteral("negative student count");
    if (stuCount > 0 && activeSubmitStuCount > stuCount)
        return QStringLiteral("%1 submitted of %2 students").arg(activeSubmitStuCount).arg(stuCount);
    if (!isRate(averCorrectRate) || !isRate(activeSubmitRate))
        return QStringLiteral("rate outside 0..100");
    return QString();
}

} // namespace

// Returns the first fault as text, or an empty text when the figures agree. It only reports: the
// statistics are const, and what to do with a faulty set is left to the caller.
QString CAnswerQuestionSocket::statisticsFault(const QuestionStatistics& statistics)
{
    QString fault = totalsFault(statistics.stuCount, statistics.averCorrectRate, statistics.activeSubmitStuCount,
                                statistics.activeSubmitRate);
    for (const QuestionStatisticsResult& result : statistics.questionStatResults) {
        // Tested before each result, so a fault in the totals or in an earlier question is not
        // overwritten by the empty text of a later good one.
        if (!fault.isEmpty())
            break;
        fault = resultFault(result, statistics.stuCount);
    }
    return fault;
}

QString CAnswerQuestionSocket::resultPageFault(const QuestionResultPage& page)
{
    QString fault = totalsFault(page.stuCount, page.averCorrectRate, page.activeSubmitStuCount, page.activeSubmitRate);
    // A totalPage of 0 sets no upper bound, and page 0 is accepted. Page 3 of 3 passes, while page
    // 4 of 3 gives "page 4 of 3". The page is looked at only when the totals were in order, so
    // their fault is kept.
    if (fault.isEmpty() && (page.currPageNum < 0 || page.totalPage < 0 || (page.totalPage > 0 && page.currPageNum > page.totalPage)))
        fault = QStringLiteral("page %1 of %2").arg(page.currPageNum).arg(page.totalPage);
    for (const QuestionStatisticsResult& result : page.questionStatResults) {
        if (!fault.isEmpty())
            break;
        fault = resultFault(result, page.stuCount);
    }
    for (const StudentAnswerDetail& student : page.questionStuResults) {
        if (!fault.isEmpty())
            break;
        // One text covers all three figures and names the student by userId, since the list
        // position means little once non-object elements have been dropped. online, correct and
        // the coordinates are not checked.
        if (!isRate(student.answerInfo.individualCorrectRate) || student.answerInfo.duration < 0
            || student.answerInfo.submitQuestionCount < 0)
            fault = QStringLiteral("student %1: figures out of range").arg(student.answerInfo.userId);
    }
    return fault;
}
