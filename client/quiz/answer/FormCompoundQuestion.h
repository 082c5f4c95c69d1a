#pragma once
// The compound page of the question setting window: 2 to 10 question rows, each with its own
// options (MultipleChoiceItem); questions are added and removed at the end. The setting is
// complete while every row has a correct option. GUI thread only.
#include "YqSocketRecords.h"

#include <QList>
#include <QWidget>

class MultipleChoiceItem;
class QListWidget;

class FormCompoundQuestion : public QWidget
{
    Q_OBJECT
public:
    explicit FormCompoundQuestion(QWidget* parent = nullptr);

    // Appends the question numbered row + 1; refused at ten questions.
    void addQuestion(int row);
    void addQuestions(int count);
    void removeLastQuestion();
    void initItems();
    void setCurrentItemNum(int count) { m_questionCount = count; }
    int currentItemNum() const { return m_questionCount; }
    // Back to two questions of A to D, none checked.
    void resetUI();
    void clearHistories() { resetUI(); }
    // One question per row, in list order, also rows without a correct option.
    QList<YqQuestion> getQuestionSettings() const;

    QListWidget* list() const { return m_list; }
    MultipleChoiceItem* row(int position) const;

signals:
    void sigCorrectAnswerSet(bool set = true);

public slots:
    void changeItemNum(bool add);
    void checkCorrectAnswerSet();

private:
    QListWidget* m_list = nullptr;
    int m_questionCount = 0;
};
