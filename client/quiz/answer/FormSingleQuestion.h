#pragma once
// The single-question page of the question setting window: the option letters of one question
// on a grid (five a row), the correct ones checked, and a remove and an add button after the last
// option. 2 to 8 options; a reset gives A to D, none checked. GUI thread only.
#include "YqSocketRecords.h"

#include <QList>
#include <QWidget>

class QGridLayout;
class QPushButton;

class FormSingleQuestion : public QWidget
{
    Q_OBJECT
public:
    explicit FormSingleQuestion(QWidget* parent = nullptr);

    void addItem();
    void removeItem();
    void resetUI();
    void clearHistories() { resetUI(); }
    // The question (index 1), or nothing while it lacks options or a correct option.
    QList<YqQuestion> getQuestionSettings() const;

    QList<QPushButton*> items() const { return m_items; }
    QPushButton* removeButton() const { return m_removeButton; }
    QPushButton* addButton() const { return m_addButton; }

signals:
    void sigCorrectAnswerSet(bool set = true);

public slots:
    void checkCorrectAnswerSet();

private:
    void initItems();
    void initUI();
    void layoutItems();
    void layoutButtons();
    void destroyItems();
    void updateToolButton();
    QPushButton* createItem(int position);

    QGridLayout* m_grid = nullptr;
    QList<QPushButton*> m_items;
    QPushButton* m_removeButton = nullptr;
    QPushButton* m_addButton = nullptr;
};
