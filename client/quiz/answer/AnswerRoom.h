#pragma once
// The result window's and its views' requests to the room, each for the core's running question
// and with the AI lesson's imitation flag. A recording room has no room server: nothing is sent
// there. GUI thread only.
#include <QString>

struct CurrentQuestionInfo;

namespace answerroom {

// The sort key the result window and the per-question detail list ask with.
inline QString durationSort()
{
    return QStringLiteral("DURATION");
}

// The core's running question (seq -1 when none).
CurrentQuestionInfo& currentQuestion();
bool isCompound(const CurrentQuestionInfo& question);
bool isSingle(const CurrentQuestionInfo& question);

void requestStatistics(int questionIndex);
void requestResultPage(int questionIndex, const QString& sortType, int pageNum);

// The page a list asks for: its current page, or the first page while no reply has come yet
// (pages count from 1).
inline int pageToRequest(int currentPage)
{
    return currentPage < 1 ? 1 : currentPage;
}

// A rate shown as a percentage, kept within 0 to 100.
inline int shownRate(int rate)
{
    return rate < 0 ? 0 : (rate > 100 ? 100 : rate);
}

} // namespace answerroom
