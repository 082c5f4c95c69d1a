#pragma once
// Readers of the answer machine's question records, shared with the current-activity restore.
#include "YqSocketRecords.h"
#include "sio_message.h"

#include <QList>

class CAnswerQuestionSocket
{
public:
    // Append one record per object element of the object's "questionInfos" array; a null object
    // or a value that is not an array adds nothing.
    static void parseQuestionInfo(const sio::object_message* object, QList<YqQuestion>& list);
    static void parseAnswerProofResults(const sio::object_message* object, QList<AnswerProofResult>& list);
    // Set the members whose keys are present.
    static void parseYqQuestion(const sio::object_message* object, YqQuestion& question);
    static void parseAnswerProofResult(const sio::object_message* object, AnswerProofResult& result);
};
