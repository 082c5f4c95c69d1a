#pragma once
// What the student sees when the teacher publishes the answers: per question whether the own
// answer was right, the coins awarded, the own answer and the correct one, with previous and next
// for a compound set. It reads the core's running question and its proof results. GUI thread only.
#include "CQuestionSheetPanel.h"
#include "YqSocketRecords.h"

#include <QList>

class QLabel;
class QPushButton;

class CPublishPanel : public CQuestionSheetPanel
{
    Q_OBJECT
public:
    explicit CPublishPanel(QWidget* parent = nullptr);

    // Shows question @p number (1 for 0).
    void initPublishPanel(int number);
    void initPublishQuestion(int number);
    void gotoPrevQuestion();
    void gotoNextQuestion();
    // The correct options of the question numbered @p number, joined, or an empty text.
    static QString questionNormalOption(const QList<YqQuestion>& questions, int number);

    QPushButton* prevButton() const { return m_prev; }
    QPushButton* nextButton() const { return m_next; }
    QLabel* resultTip() const { return m_resultTip; }
    QLabel* coinCount() const { return m_coinCount; }
    QLabel* yourAnswer() const { return m_yourAnswer; }
    QLabel* correctAnswer() const { return m_correctAnswer; }

private:
    QPushButton* m_prev = nullptr;
    QPushButton* m_next = nullptr;
    QLabel* m_resultTip = nullptr;
    QLabel* m_coinCount = nullptr;
    QLabel* m_yourAnswer = nullptr;
    QLabel* m_correctAnswer = nullptr;
};
