#pragma once
// The student's answer sheet for the running question: one question's options at a time, the
// student's choices mirrored into the core's running question, previous and next for a compound
// set, the submit (confirmed for a compound set), the submit when the teacher ends the question,
// and the save when the student leaves. The answer-machine manager shows it; the classroom
// closes it. GUI thread only.
#include "CQuestionSheetPanel.h"
#include "YqSocketRecords.h"

#include <QList>
#include <QPointer>

class CRequestGuard;
class CYqMessageBox;
class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;
class QPushButton;

class CAnswerPanel : public CQuestionSheetPanel
{
    Q_OBJECT
public:
    explicit CAnswerPanel(QWidget* parent = nullptr);

    // Shows question @p number (1 for 0 or less) with the choices the core holds.
    void initAnswerPanel(int number);
    void initAnswerQuestion(int number);
    void gotoPrevQuestion();
    void gotoNextQuestion();
    // Sends the choices when there are any; for the classroom's leaving.
    void saveQuestion();
    void optionChecked(const QString& option, bool checked);
    // The entry of question @p number (index -1 when there is none).
    AnswerResult answerResult(int number) const;
    void updateAnswerProofResult();
    void updateSavedResult();
    void updateButtonStatus();
    void clearQuestionChoices();
    // Whether some question has a chosen option.
    bool hasCheckedAnswer() const;
    void enableSubmitButton();

    QList<AnswerResult> answers() const { return m_answers; }
    QList<QPushButton*> optionButtons() const;
    QPushButton* prevButton() const { return m_prev; }
    QPushButton* nextButton() const { return m_next; }
    QPushButton* submitButton() const { return m_submit; }
    // The open compound confirmation, if any.
    CYqMessageBox* confirmBox() const { return m_confirmBox; }

public slots:
    void submitAnswer();
    void onEndQuestion(int seq);

private:
    void onOptionClicked(QAbstractButton* button);
    // The running set's answers as a submit.
    AnswerInfo submission(bool needResult) const;
    void sendSubmission(bool needResult);

    QList<AnswerResult> m_answers;
    QButtonGroup* m_group = nullptr;
    QHBoxLayout* m_optionBox = nullptr;
    QPushButton* m_prev = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_submit = nullptr;
    CRequestGuard* m_submitGuard = nullptr; // from a submit to its acknowledgement
    QPointer<CYqMessageBox> m_confirmBox;
    // The set whose answers this panel sent and the room has not refused: the end of that set
    // submits nothing more.
    int m_submittedSeq = -1;
};
