#pragma once
// The competitive answer: creates, places, updates, jumps and closes the one panel. GUI thread only.
#include "CLimitMovePosWidget.h"
#include "CToolControlWidget.h"
#include "CWebViewRectObserver.h"
#include "FeatureRecords.h"
#include "FormCompetitiveAnswer.h"
#include "Uifeatures.h"

#include <QPointer>
#include <QRect>

class QWidget;

using CCompetitiveAnswerPanel = CToolControlWidget<CLimitMovePosWidget<FormCompetitiveAnswer>>;

class CCompetitiveAnswerManager : public CWebViewRectObserver
{
public:
    // The jump's offsets in pixels; none is zero, so every jump moves both ways.
    static constexpr int kJumpCount = 14;
    static constexpr int randomArr[kJumpCount] = {320, 300, 250, 200, 150, 100, 50,
                                                  -320, -300, -250, -200, -150, -100, -50};
    // Draws before the jump gives up searching and clamps its last target into the limit.
    static constexpr int kJumpDraws = 64;

    static CCompetitiveAnswerManager* instance();
    ~CCompetitiveAnswerManager() override;

    // The record may be null and is copied, not freed.
    void showCompetitiveAnswer(const CompeteStatus& status, CompetitiveAnswerInfo* info, const QRect& area,
                               QWidget* parent);
    void closeCompetitiveAnswer();
    bool isCompetitiveAnswerRunning() const { return !m_panel.isNull(); }
    void updateCompetitiveAnswerLimitRect(const QRect& rect);
    void coursewareChangeRect(const QRect& rect) override;
    void lowerCompetitiveAnswer();
    int generateRandomData() const;
    void moveToRandomPosition();

    CCompetitiveAnswerPanel* panel() const { return m_panel.data(); }

private:
    CCompetitiveAnswerManager();

    QPointer<CCompetitiveAnswerPanel> m_panel;
};
