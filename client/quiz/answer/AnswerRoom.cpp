/*
 * Reads the core's running question and sends the result views' requests for it through the
 * socket. The question's seq is taken from the core at the moment of the request, so callers pass
 * just the sub-question index and the paging.
 */
#include "AnswerRoom.h"

#include "CSocketControl.h"
#include "CYqYavCore.h"

namespace answerroom {

// A reference to the core's own record: a change made through it is seen by all who read the core.
CurrentQuestionInfo& currentQuestion()
{
    return CYqYavCore::instance()->currentQuestion;
}

bool isCompound(const CurrentQuestionInfo& question)
{
    // The comparison is case-sensitive, and a category that is neither COMPOUND nor SINGLE fails
    // both tests.
    return question.category == QLatin1String("COMPOUND");
}

bool isSingle(const CurrentQuestionInfo& question)
{
    return question.category == QLatin1String("SINGLE");
}

void requestStatistics(int questionIndex)
{
    CYqYavCore* core = CYqYavCore::instance();
    if (core->isRECRoom())
        return;
    CSocketControl::instance()->getQuestionStatistics(core->currentQuestion.seq, questionIndex, core->isAiLesson());
}

void requestResultPage(int questionIndex, const QString& sortType, int pageNum)
{
    CYqYavCore* core = CYqYavCore::instance();
    if (core->isRECRoom())
        return;
    CSocketControl::instance()->getQuestionResultPage(core->currentQuestion.seq, questionIndex, sortType, pageNum,
                                                      core->isAiLesson());
}

} // namespace answerroom
