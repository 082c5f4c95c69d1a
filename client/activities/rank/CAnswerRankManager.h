#pragma once
// Shows each quiz round's group ranking to a student at the courseware's left edge; at most one
// panel at a time, replaced by the next ranking.
#include "CWebViewRectObserver.h"
#include "SocketEventRecords.h"

#include <QPointer>
#include <QRect>

class CAnswerRankPanel;
template <class T>
class CToolControlWidget;
class QWidget;

class CAnswerRankManager : public CWebViewRectObserver
{
public:
    static CAnswerRankManager* instance();
    ~CAnswerRankManager() override;

    // Rankings of fewer than two groups are ignored.
    void showPkRanker(const AnswerRankInfo& info, const QRect& rect, QWidget* parent);
    void closeAnswerRank();
    bool isAnswerRankRunning() const;
    bool isAnswerRankShown() const { return isAnswerRankRunning(); }
    // The last ranking shown.
    const AnswerRankInfo& rankInfo() const { return m_info; }
    CAnswerRankPanel* panel() const;

    void coursewareChangeRect(const QRect& rect) override;

private:
    CAnswerRankManager();
    QPointer<QWidget> m_panel;
    AnswerRankInfo m_info;
};
