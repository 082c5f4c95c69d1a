#pragma once
// The service rating row: one checkable picture button per score; the chosen score and every score
// below it show the chosen score's picture.
#include <QWidget>

class QButtonGroup;
class QHBoxLayout;

class CWorkOrderServiceEvaluate : public QWidget
{
    Q_OBJECT
public:
    explicit CWorkOrderServiceEvaluate(QWidget* parent = nullptr);

    void setScoreRange(int min, int max);
    void setMinScore(int score) { m_minScore = score; }
    void setMaxScore(int score) { m_maxScore = score; }
    void setCurScore(int score) { m_curScore = score; }
    void setScoreEvaluated(int score) { m_evaluatedScore = score; }
    int scoreEvaluated() const { return m_evaluatedScore; }

    void updateScoreIconLayout();
    void updateCheckedState(int score);
    static QString updateProperty(int score);
    void clearAll();

    QButtonGroup* buttonGroup() const { return m_group; }

signals:
    void sigServiceEvaluated(int score);

private:
    int m_minScore = 0;
    int m_maxScore = 5;
    int m_curScore = 0;
    int m_evaluatedScore = -1;
    QHBoxLayout* m_layout = nullptr;
    QButtonGroup* m_group = nullptr;
};
