#include "CAnswerQuestionSocket.h"

#include "CSocketControlImpl.h"

#include "SocketAck.h"

namespace {

// The object elements of the object's "questionInfos" array, in order.
template <typename Visit>
void eachQuestionObject(const sio::object_message* object, Visit visit)
{
    if (!object)
        return;
    const sio::message::ptr& infos = object->at("questionInfos");
    if (infos->get_kind() != sio::message::kind_array)
        return;
    for (const sio::message::ptr& element : infos->get_vector()) {
        if (element && element->get_kind() == sio::message::kind_object)
            visit(static_cast<const sio::object_message*>(element.get()));
    }
}

void appendStrings(const sio::object_message* object, const char* key, QStringList& list)
{
    if (object->has(key))
        CSocketControlImpl::parseArrayString(object->at(key), list);
}

} // namespace

void CAnswerQuestionSocket::parseYqQuestion(const sio::object_message* object, YqQuestion& question)
{
    if (!object)
        return;
    if (object->has("index"))
        question.index = static_cast<int>(object->at("index")->get_int(0));
    if (object->has("type"))
        question.type = sioread::toString(object->at("type"));
    appendStrings(object, "options", question.options);
    appendStrings(object, "normOptions", question.normOptions);
}

void CAnswerQuestionSocket::parseAnswerProofResult(const sio::object_message* object, AnswerProofResult& result)
{
    if (!object)
        return;
    if (object->has("index"))
        result.index = static_cast<int>(object->at("index")->get_int(0));
    if (object->has("type"))
        result.type = sioread::toString(object->at("type"));
    appendStrings(object, "options", result.options);
    appendStrings(object, "normOptions", result.normOptions);
    appendStrings(object, "savedOptions", result.savedOptions);
    appendStrings(object, "submittedOptions", result.submittedOptions);
    if (object->has("correct"))
        result.correct = object->at("correct")->get_bool(false);
    if (object->has("awardCoin"))
        result.awardCoin = static_cast<int>(object->at("awardCoin")->get_int(0));
}

void CAnswerQuestionSocket::parseQuestionInfo(const sio::object_message* object, QList<YqQuestion>& list)
{
    eachQuestionObject(object, [&list](const sio::object_message* element) {
        YqQuestion question;
        parseYqQuestion(element, question);
        list.append(question);
    });
}

void CAnswerQuestionSocket::parseAnswerProofResults(const sio::object_message* object, QList<AnswerProofResult>& list)
{
    eachQuestionObject(object, [&list](const sio::object_message* element) {
        AnswerProofResult result;
        parseAnswerProofResult(element, result);
        list.append(result);
    });
}
