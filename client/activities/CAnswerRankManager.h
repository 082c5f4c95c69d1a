#pragma once
// The per-question answer ranking panel over a rectangle. Least form: whether it is open and the
// ranking it was given.
#include "SocketEventRecords.h"

#include <QObject>
#include <QRect>

class QWidget;

class CAnswerRankManager : public QObject
{
    Q_OBJECT
public:
    static CAnswerRankManager* instance();

    void showPkRanker(const AnswerRankInfo& info, const QRect& area, QWidget* parent);
    void closeAnswerRank();
    bool isAnswerRankShown() const { return m_shown; }
    const AnswerRankInfo& rankInfo() const { return m_info; }

private:
    CAnswerRankManager() = default;
    bool m_shown = false;
    AnswerRankInfo m_info;
};
