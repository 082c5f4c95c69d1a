/*
 * Declares a rating row that emits a signal without arguments when a star is clicked; the listener
 * reads the result back through curScore and evaluate.
 */
#pragma once
// One rating row: its label, five star buttons (ids 1 to 5) and the word for the chosen score.
#include <QWidget>

class QButtonGroup;
class QHBoxLayout;
class QLabel;

class CStarScoreWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CStarScoreWidget(QWidget* parent);

    void setType(const QString& type);
    void setEvaluate(const QString& evaluate);
    void setScoreRange(int minimum, int maximum);
    void setMinScore(int score) { m_minScore = score; }
    void setMaxScore(int score) { m_maxScore = score; }
    // Stores the number only; the stars and the word follow updateStarState.
    void setCurScore(int score) { m_curScore = score; }
    int curScore() const { return m_curScore; }
    QString evaluate() const;
    QButtonGroup* starGroup() const { return m_group; }
    void updateScoreIconLayout();
    static QString getEvaluate(int score);
    void updateStarState(int score);

signals:
    void sigStarClicked();

private:
    QLabel* m_typeLabel = nullptr;
    QLabel* m_evaluateLabel = nullptr;
    QHBoxLayout* m_starLayout = nullptr;
    QButtonGroup* m_group = nullptr;
    int m_minScore = 1;
    int m_maxScore = 5;
    // 0 means that no star has been chosen yet, as the star ids begin at 1.
    int m_curScore = 0;
};
