#pragma once
// One question row of the compound editor: its number, its option letters (the correct ones
// checked) and a delete and an add button; 2 to 8 options, A to D at first. GUI thread only.
#include "YqSocketRecords.h"

#include <QList>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;

class MultipleChoiceItem : public QWidget
{
    Q_OBJECT
public:
    // Question number row + 1.
    explicit MultipleChoiceItem(int row, QWidget* parent = nullptr);

    void addItem();
    // Removes the last option; without @p force not below two options.
    void deleteItem(bool force);
    void deleteItems();
    int choiceCount() const { return m_items.size(); }
    void updateToolButton();
    // Positions outside the row are ignored.
    void updateItemChecked(int position, bool checked);
    bool isChoiceItemAnswerSet() const;
    // Appends the row's options and correct options and sets the type; nothing without options.
    void getQuestionSettings(YqQuestion& question) const;

    int questionNumber() const { return m_number; }
    QList<QPushButton*> items() const { return m_items; }
    QPushButton* deleteButton() const { return m_deleteButton; }
    QPushButton* addButton() const { return m_addButton; }

signals:
    void sigItemChoiceNumChanged();
    void sigCheckAnswerSet();

private:
    void initQuestion();
    void appendItem();
    void removeLastItem();

    int m_number = 1;
    QLabel* m_indexLabel = nullptr;
    QHBoxLayout* m_optionBox = nullptr;
    QList<QPushButton*> m_items;
    QPushButton* m_deleteButton = nullptr;
    QPushButton* m_addButton = nullptr;
};
