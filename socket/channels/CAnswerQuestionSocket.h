#pragma once
// The answer machine: the teacher starts a question set, asks for statistics and result pages
// and ends, publishes, hides or clears the set; students save and submit answers; every client
// follows the server's answer-machine events. One seq ties the requests and events of a set.
//
// Threads: requests run on the caller's thread (the GUI thread), handlers on the network
// thread. Core members are written through CYqYavCore::postToCore, before the result that
// follows them. The only state of the channel is what guards against bad answers (the questions
// of the sets seen and the answers the server accepted), under m_mutex.
#include "AnswerQuestionRecords.h"
#include "ChannelFrame.h"
#include "YqSocketRecords.h"
#include "sio_message.h"
#include "sio_socket.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CSocketControlImpl;

class CAnswerQuestionSocket
{
public:
    explicit CAnswerQuestionSocket(CSocketControlImpl* impl);
    virtual ~CAnswerQuestionSocket();

    void bind_event(std::shared_ptr<sio::socket> socket);
    // The server events of this channel and their handlers, in binding order.
    static const std::vector<channelframe::Binding<CAnswerQuestionSocket>>& eventBindings();

    // Requests; a request whose check fails sends nothing.
    void startQuestion(const QuestionInfo& info);
    void saveQuestion(const AnswerInfo& info);
    void submitQuestion(const AnswerInfo& info);
    void endQuestion(int seq);
    void publishQuestionAnswer(int seq);
    void hideQuestionAnswer(int seq);
    void clearQuestion(int seq);
    // "imitation_question_stat" / "imitation_question_result_page" in an AI lesson.
    void getQuestionStatistics(int seq, int questionIndex, bool aiLesson);
    void getQuestionResultPage(int seq, int questionIndex, const QString& sortType, int pageNum, bool aiLesson);

    // Acknowledgements (network thread).
    void on_start_question_ack(const sio::message::list& ack) const;
    void on_save_question_ack(const sio::message::list& ack) const;
    void on_publish_question_answer_ack(const sio::message::list& ack) const;
    void on_hide_question_answer_ack(const sio::message::list& ack) const;
    void on_clear_question_ack(const sio::message::list& ack) const;
    // @p sent is the submission answered; once accepted, the same answers are not sent again.
    void on_submit_question_ack(const sio::message::list& ack, const AnswerInfo& sent = AnswerInfo());
    void on_end_question_ack(const sio::message::list& ack);
    void on_question_stat_ack(const sio::message::list& ack);
    void on_question_result_page_ack(const sio::message::list& ack);
    void on_response_no_process_ack(const sio::message::list& ack);

    // Server events (network thread): codes 66 and 68 to 78.
    void on_start_question_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_submit_question_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_submit_question_chunk_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_end_question_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_publish_question_answer_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_hide_question_answer_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_clear_question_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);
    void on_question_prompt_event(const std::string& name, const sio::message::ptr& data, bool needAck, sio::message::list& ack);

    // Readers of the question records. None emits a result; a null object leaves the target as it
    // is. The list forms only append.
    // Fills a whole set and hands the last question's "normOptions" to the core's
    // questionNormOptions (through postToCore; not when the set has no question).
    static void parseQuestionInfo(const sio::object_message* object, QuestionInfo* info);
    // Appends one record per object element of the object's "questionInfos" array; a null object
    // or a value that is not an array adds nothing. The core is not touched.
    static void parseQuestionInfo(const sio::object_message* object, QList<YqQuestion>& list);
    static void parseAnswerProofResults(const sio::object_message* object, QList<AnswerProofResult>& list);
    // Set the members whose keys are present.
    static void parseYqQuestion(const sio::object_message* object, YqQuestion& question);
    static void parseAnswerProofResult(const sio::object_message* object, AnswerProofResult& result);
    static void parseStudentAnswers(const sio::object_message* object, StudentAnswerInfo& info);
    // Appends the object elements of "submitResults"; an option that is no string gives "".
    static void parseStudentAnswer(const sio::object_message* object, QList<AnswerResult>& list);

    // Readers of the statistics and result pages.
    static void parseQuestionStatistics(const sio::object_message* object, QuestionStatistics* statistics);
    static void parseAnswerResults(const sio::object_message* object, QList<QuestionStatisticsResult>& list,
                                   const std::string& key);
    static void parseAnswerResult(const sio::object_message* object, QuestionStatisticsResult& result);
    static void parseStudentResults(const sio::object_message* object, QList<StudentAnswerDetail>& list);
    static void parseQuestionResultPage(const sio::object_message* object, QuestionResultPage& page);

    // Why figures cannot be right (a negative count, a rate outside 0..100, more students
    // answering than counted, an option chosen more often than the question was answered), or
    // an empty text when they can. Such figures are still delivered, with a warning line.
    static QString statisticsFault(const QuestionStatistics& statistics);
    static QString resultPageFault(const QuestionResultPage& page);

private:
    // Why these answers cannot be sent: an option their question does not offer (in a set this
    // client was sent); an empty text otherwise (the server judges the rest).
    QString optionFault(const AnswerInfo& info) const;
    // True when the server accepted exactly these answers of the set already.
    bool acceptedAlready(const AnswerInfo& info) const;
    // Keeps the option labels of a set the room announced, for the checks of answers.
    void rememberQuestionSet(const QuestionInfo& info);
    // Reports a refused "publish", "hide", "clear", statistics or result-page request.
    static void reportSetActionFailure(const char* label, const sio::message::ptr& envelope);
    void onSetActionAck(const char* name, const char* seqLine, const char* errorLine, const sio::message::list& ack) const;
    void onQuestionSetEvent(const sio::message::ptr& data, int code);
    static void onSetNumberEvent(const char* line, const sio::message::ptr& data, int code);
    // End, publish, hide or clear: the seq as the one argument, nothing for a seq below 1.
    // Sends a set action; with no answer in time, @p failureCode reports it with @p failureStatus.
    void sendSetAction(const char* method, const char* event, int seq, std::function<void(const sio::message::list&)> ack,
                       int failureCode, int failureStatus);
    static sio::message::ptr answersMessage(const char* key, const AnswerInfo& info);

    CSocketControlImpl* m_impl; // not owned; set once

    mutable std::mutex m_mutex;
    QMap<int, QList<YqQuestion>> m_setQuestions; // seq to the questions the room announced
    QMap<int, QMap<int, QStringList>> m_accepted; // seq to the answers the server accepted
};
