#pragma once
// The teacher's answer tool: one question or a compound set of 2 to 10, the correct options
// marked in the editors, then "Answer". The window writes the core's running question and asks
// the room to start it; the room's seq hides it and opens the result window through the feature
// hub. In a recording room nothing is sent: sigStartAnswer() goes to the recording-room window,
// which answers as if seq 1 had come. GUI thread only.
#include "Uifeatures.h"

#include <QWidget>

class CIncreaseDecreaseButton;
class CSwitchButton;
class FormCompoundQuestion;
class FormSingleQuestion;
class QPushButton;
class QStackedLayout;

class FormQuestionSetting : public QWidget
{
    Q_OBJECT
public:
    explicit FormQuestionSetting(QWidget* parent = nullptr);

    void updateQuestionType(bool compound);
    void clearHistoryQuestions(const QuestionCategory& category);

    bool isCompoundShown() const;
    FormSingleQuestion* singleEditor() const { return m_single; }
    FormCompoundQuestion* compoundEditor() const { return m_compound; }
    // Null in a recording room.
    CSwitchButton* typeSwitch() const { return m_typeSwitch; }
    CIncreaseDecreaseButton* countButton() const { return m_count; }
    QPushButton* answerButton() const { return m_answer; }

signals:
    void sigStartAnswer();

public slots:
    void updateAnswerButton(bool enable);
    void gotoAnswerResult();
    void showAnswerResult(int seq);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CSwitchButton* m_typeSwitch = nullptr;
    CIncreaseDecreaseButton* m_count = nullptr;
    QStackedLayout* m_pages = nullptr;
    FormSingleQuestion* m_single = nullptr;
    FormCompoundQuestion* m_compound = nullptr;
    QPushButton* m_answer = nullptr;
};
