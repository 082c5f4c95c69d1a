#pragma once
// Reader of the competitive answer's state record, shared with the current-activity restore.
#include "FeatureRecords.h"
#include "sio_message.h"

class CCompetitiveAnswerSocket
{
public:
    // Sets the members whose keys are present; a null message or record does nothing.
    static void parseCompetitiveAnswerInfo(const sio::object_message* msg, CompetitiveAnswerInfo* info);
};
