/*
 * Takes the statistics out of a result page, so that a page reply can feed code that expects a
 * QuestionStatistics; the page itself stays unchanged.
 */
#pragma once
// The statistics a result page carries.
#include "AnswerQuestionRecords.h"

inline QuestionStatistics statisticsOfPage(const QuestionResultPage& page)
{
    QuestionStatistics statistics;
    statistics.stuCount = page.stuCount;
    statistics.averCorrectRate = page.averCorrectRate;
    statistics.activeSubmitStuCount = page.activeSubmitStuCount;
    statistics.activeSubmitRate = page.activeSubmitRate;
    statistics.questionStatResults = page.questionStatResults;
    return statistics;
}
